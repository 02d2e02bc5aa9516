// Golden texts of the result builders: one command of each kind, their
// error cases, the seconds rule, the data and sum texts.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "link/LogMessage.h"
#include "settings/CurrentSettings.h"
#include "support/FakeLinkHost.h"

namespace {

struct Golden {
  const char* name;
  std::function<void(FakeLinkHost&, CMcuDevice&)> setUp;  // before the device is added
  std::function<void(FakeLinkHost&)> build;
  const char* text;
};

void PrintTo(const Golden& g, std::ostream* os) { *os << g.name; }

CommandParams Range(int area, DWORD start, DWORD end, int seconds) {
  CommandParams p;
  p.area = area;
  p.rangeStart = start;
  p.rangeEnd = end;
  p.blockStart = start + 0x100;
  p.blockEnd = start + 0x1FF;
  p.elapsedSeconds = seconds;
  p.accessUnit = "WORD";
  return p;
}

const auto kNoSetUp = [](FakeLinkHost&, CMcuDevice&) {};

class ResultBuilder : public ::testing::TestWithParam<Golden> {};

TEST_P(ResultBuilder, ComposesTheText) {
  FakeLinkHost host;
  CMcuDevice device;
  GetParam().setUp(host, device);
  host.AddDevice(device);
  theLogMessage.text = "text of the command before";
  GetParam().build(host);
  EXPECT_EQ(theLogMessage.text, GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ResultBuilder,
    ::testing::Values(
        // --- Verify, the richest member ---
        Golden{"VerifyChecksumOfSixteenBits", kNoSetUp,
               [](FakeLinkHost& h) {
                 CommandParams p = Range(0, 0x1000, 0x1FFF, 3);
                 p.dataSum = 0x12345678;
                 theLogMessage.FormatVerify(0, h.info, p, false);
               },
               ">Verify : 3 sec.\n Flash type : NORMAL\n Start address   00001000H\n End   "
               "address   00001FFFH\n Checksum        5678H\n *** finished ***\n"},
        Golden{"VerifyDwordChecksumPerBlock",
               [](FakeLinkHost& h, CMcuDevice&) { h.info.dwordChecksum = 1; },
               [](FakeLinkHost& h) {
                 CommandParams p = Range(0, 0x1000, 0x1FFF, 3);
                 p.dataSum = 0x12345678;
                 theLogMessage.FormatVerify(0, h.info, p, true, 0x8224);
               },
               ">All Block Checksum Verify : 3 sec.\n Flash type : NORMAL\n Start address   "
               "00001100H\n End   address   000011FFH\n Checksum        12345678H\n *** finished "
               "***\n"},
        Golden{"VerifyHighSpeedCrc",
               [](FakeLinkHost& h, CMcuDevice& d) {
                 h.info.hiSpeedVerify = 1;
                 d.hiSpeedVerifyType = 2;
               },
               [](FakeLinkHost& h) {
                 CommandParams p = Range(0, 0x1000, 0x1FFF, 3);
                 p.crcRead = 0xBEEF;
                 theLogMessage.FormatVerify(0, h.info, p, false);
               },
               ">Verify : 3 sec.\n Flash type : NORMAL\n Start address   00001000H\n End   "
               "address   00001FFFH\n CRC sum         BEEFH\n *** finished ***\n"},
        Golden{"VerifyFourBitSumOfTheBootArea",
               [](FakeLinkHost&, CMcuDevice& d) { d.readBoot.fourBitMcuSum = 1; },
               [](FakeLinkHost& h) {
                 CommandParams p = Range(1, 0x1000, 0x1FFF, 3);
                 p.dataSum = 0xABCD;
                 theLogMessage.FormatVerify(0, h.info, p, false);
               },
               ">Verify : 3 sec.\n Flash type : BOOT\n Start address   00001000H\n End   "
               "address   00001FFFH\n Data sum        ABCDH\n"},
        Golden{"VerifyDefectOfByteData",
               [](FakeLinkHost&, CMcuDevice& d) { d.endianMode = 1; },
               [](FakeLinkHost& h) {
                 CommandParams p = Range(0, 0x1000, 0x1FFF, 3);
                 p.accessUnit = "byte";
                 p.defectAddress = 0x1234;
                 p.defectRamData = 0x12;
                 p.defectFlashData = 0x34;
                 theLogMessage.FormatVerify(0x5103, h.info, p, false);
               },
               ">Verify : 3 sec.\n Flash type : NORMAL\n Start address   00001000H\n End   "
               "address   00001FFFH\n Verify defect (03) (address:00001234H, ram:12H, rom:34H)\n"},
        Golden{"VerifySumMismatch",
               [](FakeLinkHost& h, CMcuDevice&) { h.info.sumVerifyValue = 0x1234; },
               [](FakeLinkHost& h) {
                 CommandParams p = Range(0, 0x1000, 0x1FFF, 3);
                 p.dataSum = 0xAB5678;
                 theLogMessage.FormatVerify(0x5E00, h.info, p, false);
               },
               ">Verify : 3 sec.\n Flash type : NORMAL\n Start address   00001000H\n End   "
               "address   00001FFFH\n Checksum is not in agreement.(Set Checksum:1234H, Dev. "
               "Checksum:5678H)\n"},
        Golden{"VerifyCrcMismatch", kNoSetUp,
               [](FakeLinkHost& h) {
                 CommandParams p = Range(0, 0x1000, 0x1FFF, 3);
                 p.crcExpected = 0x1111;
                 p.crcRead = 0x2222;
                 theLogMessage.FormatVerify(0xD100, h.info, p, false, 0x8222);
               },
               ">CRC sum Verify Check : 3 sec.\n Flash type : NORMAL\n Start address   "
               "00001000H\n End   address   00001FFFH\n Verify defect(CRC checksum is "
               "inharmonious. ram:1111H, rom:2222H)\n"},
        Golden{"VerifyReadProtected",
               [](FakeLinkHost& h, CMcuDevice&) { h.info.protectListText = " 00000000H-00000FFFH\n"; },
               [](FakeLinkHost& h) {
                 CommandParams p = Range(0, 0x1000, 0x1FFF, 3);
                 theLogMessage.FormatVerify(0xD000, h.info, p, false);
               },
               ">Verify : 3 sec.\n Flash type : NORMAL\n Start address   00001000H\n End   "
               "address   00001FFFH\n Read protect enabled.\n\n [Protect Block]\n "
               "00000000H-00000FFFH\n\n"},
        Golden{"VerifyGenericBootDeviceError", kNoSetUp,
               [](FakeLinkHost& h) {
                 CommandParams p = Range(0, 0x1000, 0x1FFF, 3);
                 theLogMessage.FormatVerify(0x8061, h.info, p, false);
               },
               ">Verify : 3 sec.\n Flash type : NORMAL\n Start address   00001000H\n End   "
               "address   00001FFFH\n Generic Boot Device Error (61)\n"},

        // --- Program: data texts by access unit and byte order ---
        Golden{"ProgramDefectOfWordsOnABigEndianDevice",
               [](FakeLinkHost&, CMcuDevice& d) { d.endianMode = 1; },
               [](FakeLinkHost& h) {
                 CommandParams p = Range(0, 0x2000, 0x2FFF, 1);
                 p.defectAddress = 0x2010;
                 p.defectRamData = 0x1234;
                 p.defectFlashData = 0xABCD;
                 theLogMessage.FormatProgram(0x5001, h.info, p, false);
               },
               ">Program : 1 sec.\n Flash type : NORMAL\n Start address   00002000H\n End   "
               "address   00002FFFH\n Program defect (01) (address:00002010H, ram:3412H, "
               "rom:CDABH)\n"},
        Golden{"ProgramDefectOfWordsOnALittleEndianDevice", kNoSetUp,
               [](FakeLinkHost& h) {
                 CommandParams p = Range(0, 0x2000, 0x2FFF, 1);
                 p.defectAddress = 0x2010;
                 p.defectRamData = 0x1234;
                 p.defectFlashData = 0xABCD;
                 theLogMessage.FormatProgram(0x5001, h.info, p, false);
               },
               ">Program : 1 sec.\n Flash type : NORMAL\n Start address   00002000H\n End   "
               "address   00002FFFH\n Program defect (01) (address:00002010H, ram:1234H, "
               "rom:ABCDH)\n"},
        Golden{"ProgramGenericBootDefect",
               [](FakeLinkHost&, CMcuDevice& d) { d.endianMode = 1; },
               [](FakeLinkHost& h) {
                 CommandParams p = Range(0, 0x2000, 0x2FFF, 1);
                 p.accessUnit = "BYTE";
                 p.defectAddress = 0x2010;
                 p.defectRamData = 0x5A;
                 p.defectFlashData = 0xFF;
                 theLogMessage.FormatProgram(0x8053, h.info, p, false);
               },
               ">Program : 1 sec.\n Flash type : NORMAL\n Start address   00002000H\n End   "
               "address   00002FFFH\n Program defect (53) (address:00002010H, ram:5AH, rom:FFH)\n"},
        Golden{"ProgramSumMismatchOfThirtyTwoBits",
               [](FakeLinkHost& h, CMcuDevice&) {
                 h.info.dwordChecksum = 1;
                 h.info.sumVerifyValue = 0x1234;
               },
               [](FakeLinkHost& h) {
                 CommandParams p = Range(0, 0x2000, 0x2FFF, 1);
                 p.dataSum = 0xAB5678;
                 theLogMessage.FormatProgram(0x5E00, h.info, p, false);
               },
               ">Program : 1 sec.\n Flash type : NORMAL\n Start address   00002000H\n End   "
               "address   00002FFFH\n Checksum is not in agreement.(Set Checksum:00001234H, Dev. "
               "Checksum:00AB5678H)\n"},
        Golden{"ProgramContactDefect",
               [](FakeLinkHost& h, CMcuDevice&) { h.info.contactDefectCount = 3; },
               [](FakeLinkHost& h) {
                 CommandParams p = Range(0, 0x2000, 0x2FFF, 1);
                 theLogMessage.FormatProgram(0x5F07, h.info, p, false);
               },
               ">Program : 1 sec.\n Flash type : NORMAL\n Start address   00002000H\n End   "
               "address   00002FFFH\n Contact defect error (Total contact defect pin: 3)\n"},

        // --- Read and blank check ---
        Golden{"ReadChecksum", kNoSetUp,
               [](FakeLinkHost& h) {
                 CommandParams p = Range(1, 0x0, 0xFFF, 12);
                 p.dataSum = 0x1FFFE;
                 theLogMessage.FormatRead(0, h.info, p, false);
               },
               ">Read : 12 sec.\n Flash type : BOOT\n Start address   00000000H\n End   address  "
               " 00000FFFH\n Checksum        FFFEH\n *** finished ***\n"},
        Golden{"BlankCheckHighSpeed",
               [](FakeLinkHost& h, CMcuDevice&) { h.info.hiSpeedBlank = 1; },
               [](FakeLinkHost& h) {
                 CommandParams p = Range(0, 0x1000, 0x1FFF, 3);
                 theLogMessage.FormatBlankCheck(0, h.info, p, false);
               },
               ">Hi-Speed Blank : 3 sec.\n Flash type : NORMAL\n Start address   00001000H\n End "
               "  address   00001FFFH\n *** finished ***\n"},
        Golden{"BlankCheckWithBothFlagsHasNoHeader",
               [](FakeLinkHost& h, CMcuDevice&) {
                 h.info.hiSpeedBlank = 1;
                 h.info.allBlockBlank = 1;
               },
               [](FakeLinkHost& h) {
                 CommandParams p = Range(0, 0x1000, 0x1FFF, 3);
                 theLogMessage.FormatBlankCheck(0, h.info, p, false);
               },
               " *** finished ***\n"},
        Golden{"BlankDefectOfAWord", kNoSetUp,
               [](FakeLinkHost& h) {
                 CommandParams p = Range(0, 0x1000, 0x1FFF, 3);
                 p.defectAddress = 0x1002;
                 p.defectFlashData = 0x00FF;
                 theLogMessage.FormatBlankCheck(0x5202, h.info, p, false);
               },
               ">Blank : 3 sec.\n Flash type : NORMAL\n Start address   00001000H\n End   address"
               "   00001FFFH\n Blank defect (02) (address:00001002H, data:00FFH)\n"},
        Golden{"BlankNotBlankGenericBootDevice", kNoSetUp,
               [](FakeLinkHost& h) {
                 CommandParams p = Range(0, 0x1000, 0x1FFF, 3);
                 theLogMessage.FormatBlankCheck(0x8052, h.info, p, false);
               },
               ">Blank : 3 sec.\n Flash type : NORMAL\n Start address   00001000H\n End   address"
               "   00001FFFH\n Blank defect (52) (Not blank MCU)\n"},

        // --- Seconds while the time display is off ---
        Golden{"SecondsAreZeroWhileTheTimeDisplayIsOff",
               [](FakeLinkHost& h, CMcuDevice&) { h.info.timeOn = 0; },
               [](FakeLinkHost& h) {
                 CommandParams p = Range(0, 0x1000, 0x1FFF, 3);
                 theLogMessage.FormatVerify(0, h.info, p, false);
                 EXPECT_EQ(p.elapsedSeconds, 0);
                 theLogMessage.FormatRamClear(0, h.info, 9);
               },
               ">RAM Clear : 0 sec.\n *** finished ***\n"},
        Golden{"DeviceMacroPrintsItsSecondsAlways",
               [](FakeLinkHost& h, CMcuDevice&) { h.info.timeOn = 0; },
               [](FakeLinkHost&) { theLogMessage.FormatDeviceMacro(0, 0x100, 0x1FF, 0, 7); },
               ">Device Macro : 7 sec.\n Flash type : NORMAL\n Start address   00000100H\n End   "
               "address   000001FFH\n *** finished ***\n"},

        // --- Explicit-algorithm forms: four digits, no swap ---
        Golden{"DebugVerifyDefect",
               [](FakeLinkHost&, CMcuDevice& d) { d.endianMode = 1; },
               [](FakeLinkHost& h) {
                 DebugCommandParams p;
                 p.start = 0x100;
                 p.end = 0x1FF;
                 p.ramAddress = 0x8000;
                 p.algorithm = 0x2A;
                 p.elapsedSeconds = 4;
                 p.defectAddress = 0x180;
                 p.defectRamData = 0x12;
                 p.defectFlashData = 0x1234;
                 theLogMessage.FormatDebugVerify(0x5101, h.info, p);
               },
               ">Verify : 4 sec.\n Start address   00000100H\n End   address   000001FFH\n Ram   "
               "address   00008000H\n Read  algorithm 2AH\n Verify defect (01) "
               "(address:00000180H, ram:0012H, rom:1234H)\n"},
        Golden{"DebugProgramSumMismatchInFourDigits",
               [](FakeLinkHost& h, CMcuDevice&) {
                 h.info.dwordChecksum = 1;
                 h.info.sumVerifyValue = 0x55;
               },
               [](FakeLinkHost& h) {
                 DebugCommandParams p;
                 p.dataSum = 0x10066;
                 theLogMessage.FormatDebugProgram(0x5E00, h.info, p);
               },
               ">Program : 0 sec.\n Start address   00000000H\n End   address   00000000H\n Ram   "
               "address   00000000H\n Prog. algorithm 00H\n Checksum is not in agreement.(Set "
               "Checksum:0055H, Dev. Checksum:0066H)\n"},
        Golden{"DebugEraseOfABlock", kNoSetUp,
               [](FakeLinkHost& h) {
                 DebugEraseParams p;
                 p.address = 0xF000;
                 p.algorithm = 3;
                 p.eraseType = 1;
                 p.elapsedSeconds = 2;
                 theLogMessage.FormatDebugErase(0, h.info, p);
               },
               ">Erase : 2 sec.\n Erase address   0000F000H\n Erase algorithm 03H\n Erase Mode    "
               "  Block\n *** finished ***\n"},
        Golden{"DebugBlockSetRead", kNoSetUp,
               [](FakeLinkHost& h) {
                 DebugBitSetParams p;
                 p.address = 0x4000;
                 p.algorithm = 1;
                 p.mode = 0;
                 p.resultStatus = 1;
                 theLogMessage.FormatDebugBlockSet(0, h.info, p);
               },
               ">Block Set : 0 sec.\n Block address   00004000H\n Block algorithm 01H\n Com. Mode "
               "      Read\n Lock bit        Lock\n *** finished ***\n"},

        // --- Erase ---
        Golden{"EraseBlockLists", kNoSetUp,
               [](FakeLinkHost& h) {
                 theLogMessage.FormatEraseBlocks(0, h.info, 0, "Block", "[Erase Block]\n 0\n",
                                                 "[erase error block]\n", 5);
               },
               ">Erase : 5 sec.\n Flash type : NORMAL\n Erase type : Block\n [Erase Block]\n "
               "0\n *** finished ***\n"},
        Golden{"EraseBlockListsWithErrors", kNoSetUp,
               [](FakeLinkHost& h) {
                 theLogMessage.FormatEraseBlocks(0x5300, h.info, 1, "Block", "[Erase Block]\n 0\n",
                                                 "[Erase Error Block]\n 1\n", 5);
               },
               ">Erase : 5 sec.\n Flash type : BOOT\n Erase type : Block\n [Erase Block]\n 0\n "
               "[Erase Error Block]\n 1\n Erase Error (00)\n"},

        // --- Lock bits, B.P. bits ---
        Golden{"BlockSetReadOfAnUnlockedBlock", kNoSetUp,
               [](FakeLinkHost& h) {
                 theLogMessage.FormatBlockSet(0, h.info, 1, 0, "Block 3", 0, 1);
               },
               ">Block Set : 1 sec.\n Flash type : BOOT\n Mode : Read\n Type : Block 3\n Lock bit "
               ": unLock\n *** finished ***\n"},
        Golden{"BpBitSetRead", kNoSetUp,
               [](FakeLinkHost& h) { theLogMessage.FormatBpBitSet(0, h.info, 0, 0x8000, 0, 1, 1); },
               ">B.P. bit Set : 1 sec.\n Flash type       NORMAL\n B.P. bit address 00008000H\n "
               "Type             Read\n BP bit           ON\n *** finished ***\n"},

        // --- Programmer RAM and memory ---
        Golden{"ChecksumOfWords",
               [](FakeLinkHost& h, CMcuDevice&) { h.info.dwordChecksum = 1; },
               [](FakeLinkHost& h) {
                 theLogMessage.FormatChecksum(1, 0, h.info, 0xCAFE, 0, 0xFFFF, 0);
               },
               ">Checksum : 0 sec.\n Mode : WORD\n Start address   00000000H\n End   address   "
               "0000FFFFH\n Checksum        0000CAFEH\n *** finished ***\n\n"},
        Golden{"RamFindOfAWordOnABigEndianDevice",
               [](FakeLinkHost&, CMcuDevice& d) { d.endianMode = 1; },
               [](FakeLinkHost& h) {
                 theLogMessage.FormatRamFind(1, 0, h.info, 0, 0xFF, 0x1234, 0x40, 2);
               },
               ">Find : 2 sec.\n Mode : WORD\n Start address   00000000H\n End   address   "
               "000000FFH\n Data            3412H\n Find address    00000040H\n *** finished "
               "***\n"},
        Golden{"MemoryReadOfAWordOnABigEndianDevice",
               [](FakeLinkHost&, CMcuDevice& d) { d.endianMode = 1; },
               [](FakeLinkHost& h) {
                 theLogMessage.FormatMemoryRead(0, h.info, 0x10, "1234H", 0xFFFF);
               },
               ">Memory Set : 0 sec.\n Mode : WORD\n Address     00000010H\n Data        3412H\n "
               "*** finished ***\n"},
        Golden{"MemoryWriteOfADoubleWord", kNoSetUp,
               [](FakeLinkHost& h) {
                 theLogMessage.FormatMemoryWrite(0, h.info, 0x20, 0xAB, 0xFFFFFFFF);
               },
               ">Memory Set : 0 sec.\n Mode : DWORD\n Address     00000020H\n Data        "
               "000000ABH\n *** finished ***\n"},
        Golden{"MemoryCountOfSixteenBits", kNoSetUp,
               [](FakeLinkHost&) {
                 const DWORD addresses[4] = {0, 1, 2, 3};
                 const BYTE counters[4] = {0xAA, 0xBB, 0x12, 0x34};
                 theLogMessage.FormatMemoryCountSetting(0, 16, 10, addresses, counters);
               },
               ">Memory count setting\n Data length           Counter of 16-bit length\n Count "
               "method          Decimal\n Data address(D31-D24) NONE\n Data address(D23-D16) "
               "NONE\n Data address(D15-D8)  00000002H\n Data address(D7-D0)   00000003H\n "
               "Counter data          NONE-NONE-12H-34H\n *** finished ***\n"},
        Golden{"MemoryCountOfAnotherLength", kNoSetUp,
               [](FakeLinkHost&) {
                 MemoryCountSettings counter;
                 counter.dataLength = 12;
                 counter.method = 7;
                 theLogMessage.FormatMemoryCountSetting(0, counter);
               },
               ">Memory count setting\n Data length           \n Count method          \n Data "
               "address(D31-D24) \n Data address(D23-D16) \n Data address(D15-D8)  \n Data "
               "address(D7-D0)   \n Counter data          ---\n *** finished ***\n"},
        Golden{"UploadInMotorolaS", kNoSetUp,
               [](FakeLinkHost& h) {
                 theLogMessage.FormatUpload(0, h.info, "a.mot", 1, 0, 0x7FF, 1);
               },
               ">UpLoad : 1 sec.\n File name  a.mot\n Hex type : Motorola S format\n Start  "
               "address  00000000H\n End    address  000007FFH\n *** finished ***\n"},
        Golden{"DownloadThatCannotOpenItsFile", kNoSetUp,
               [](FakeLinkHost& h) { theLogMessage.FormatDownload(0x400000, h.info, "a.hex", 0); },
               ">DownLoad : 0 sec.\n File name  a.hex\n Opening of file is failed.\n"},
        Golden{"DumpHasNoHeader", kNoSetUp,
               [](FakeLinkHost&) { theLogMessage.FormatDump(0); }, " *** finished ***\n"},
        Golden{"DumpFailure", kNoSetUp,
               [](FakeLinkHost&) { theLogMessage.FormatDump(0xB100); },
               " Communication did time-out.\n"},
        Golden{"ATextClassReachingTheDefaultRulePrintsItsTextEmpty", kNoSetUp,
               [](FakeLinkHost& h) { theLogMessage.FormatRamClear(0xA000, h.info, 0); },
               ">RAM Clear : 0 sec.\n  was not found.\n"},
        Golden{"OffsetSettingOfTwoPairs", kNoSetUp,
               [](FakeLinkHost&) {
                 theLogMessage.FormatOffsetSetting(0x101, 0, 1, 2, 3, 4, 5, 6, 7, 8, 0);
               },
               ">Offset Setting \n [RAM Offset] \n  First : 00000001H -> 00000002H\n  Second: "
               "00000003H -> 00000004H\n  Offset Dump Vew : OFF\n [MCU Offset] \n  First : "
               "00000005H -> 00000006H\n  Second: 00000007H -> 00000008H\n *** finished ***\n"},

        // --- Boot area, custom commands ---
        Golden{"BootVersion", kNoSetUp,
               [](FakeLinkHost& h) { theLogMessage.FormatBootVersion(0, h.info, "313030", 1); },
               ">Boot Version : 1 sec.\n Version : Ver.1.00\n *** finished ***\n"},
        Golden{"ProtectBitWriteDefect", kNoSetUp,
               [](FakeLinkHost& h) { theLogMessage.FormatProtectBitWrite(0x5001, h.info); },
               ">Protection bit write\nProtect bit write defect."},
        Golden{"ProtectBitWritten", kNoSetUp,
               [](FakeLinkHost& h) { theLogMessage.FormatProtectBitWrite(0, h.info); },
               ">Protection bit write\nRead protect : Enabled\n"},
        Golden{"CustomProgramDefect", kNoSetUp,
               [](FakeLinkHost& h) {
                 theLogMessage.FormatCustomProgram(0x5002, h.info, 0x10, 0x1ABCD, 0);
               },
               ">Custom Program : 0 sec.\n Write address   00000010H\n Write Data      ABCDH\n "
               "Program defect(00)\n"},
        Golden{"SumRead", kNoSetUp,
               [](FakeLinkHost& h) { theLogMessage.FormatSumRead(0, h.info, 0x12345678, 2); },
               ">Sum Read : 2 sec.\n Data sum        5678H\n *** finished ***\n"},

        // --- System commands ---
        Golden{"OutputVoltage", kNoSetUp,
               [](FakeLinkHost& h) { theLogMessage.FormatOutputVoltage(0, h.info, 50, 125); },
               ">Init output voltage \n T_Vdd output : 5.0V\n T_Vpp output : 12.5V\n *** "
               "finished ***\n"},
        Golden{"TargetVdd", kNoSetUp,
               [](FakeLinkHost& h) { theLogMessage.FormatTargetVdd(0, h.info, 4.987, 1); },
               ">T_VDD Input Voltage : 1 sec.\n Voltage : 4.99V\n *** finished ***\n"},
        Golden{"PncOutput",
               [](FakeLinkHost&, CMcuDevice& d) {
                 d.pnc1Label = "(VPP)";
                 d.pnc2Label = "(RESET)";
               },
               [](FakeLinkHost& h) { theLogMessage.FormatPncOutput(0, h.info, 0x0301); },
               ">Init PNC port output \n PNC1 output : H (VPP)\n PNC2 output : L (RESET)\n PNC3 "
               "output : *\n PNC4 output : *\n PNC5 output : *\n ERES output : *\n *** finished "
               "***\n"},
        Golden{"PinContact", kNoSetUp,
               [](FakeLinkHost&) {
                 theLogMessage.FormatPinContact(0, "  D0 : OK\n", "  A0 : NG\n", "");
               },
               ">Pin Contact Info \n [Data] \n  D0 : OK\n [Address] \n  A0 : NG\n [Ext. Address] "
               "\n *** finished ***\n\n"},
        Golden{"Version",
               [](FakeLinkHost& h, CMcuDevice&) {
                 h.info.systemVersion = "1.00.03";
                 h.info.monitorVersion = "1.00.16";
                 h.info.infVersion = "2.10";
                 h.info.tblFileName = "M16C.TBL";
                 h.info.tblVersion = "1.05";
               },
               [](FakeLinkHost& h) { theLogMessage.FormatVersion(0, h.info); },
               ">Version \n [KVZ-S2] \n  System  Version : 1.00.03\n  Monitor Version : 1.00.16\n "
               "[WinKvzS2] \n  WinKvzS2  Version : 1.02.40a\n  KVZS2.INF Version : 2.10\n  M16C.TBL "
               "Version : 1.05\n *** finished ***\n\n"}),
    [](const ::testing::TestParamInfo<Golden>& info) { return std::string(info.param.name); });

// A program defect of an erase is one of its zero write. The status word
// the link is left with after such an erase: the erase walks on the
// emulated programmer and the document's erase.
TEST(EraseBuilder, TurnsAProgramDefectIntoTheZeroDataClass) {
  FakeLinkHost host;
  host.AddDevice();
  theLogMessage.FormatErase(0x5001, host.info, 0, "All", 2);
  EXPECT_EQ(theLogMessage.text,
            ">Erase : 2 sec.\n Flash type : NORMAL\n Erase type : All\n 00h program defect\n");

  theLogMessage.FormatErase(0x5301, host.info, 0, "All", 2);
  EXPECT_EQ(theLogMessage.error, " Erase Error (01)\n");
}

// --- Builders with side effects on the device information ---

struct EntryCase {
  const char* name;
  DWORD status;
  int flags;
  const char* text;
  int idCheckNeeded;
};

class DeviceEntryOnOff : public ::testing::TestWithParam<EntryCase> {};

TEST_P(DeviceEntryOnOff, TextAndPendingIdCheck) {
  FakeLinkHost host;
  CMcuDevice device;
  device.vppOutput = 125;
  host.AddDevice(device);
  host.info.tVddType = 0;
  host.info.measuredVdd = 4.96;
  host.info.idCheckNeeded = 7;
  host.info.contactDefectCount = 2;
  theLogMessage.FormatDeviceEntryOnOff(GetParam().status, host.info, GetParam().flags, 0x1000, 1);
  EXPECT_EQ(theLogMessage.text, GetParam().text);
  EXPECT_EQ(host.info.idCheckNeeded, GetParam().idCheckNeeded);
}


INSTANTIATE_TEST_SUITE_P(
    Cases, DeviceEntryOnOff,
    ::testing::Values(
        EntryCase{"AllAreaErased", 0x06, 0,
                  ">Device entry On \n VCC Voltage    : 5.0V ( Device -> KVZ-S2 ) \n VPP Voltage "
                  "   : 12.5V( KVZ-S2 -> Device ) \n All area erased.\t\n *** finished ***\n",
                  0},
        EntryCase{"IdCheckNecessary", 0x16, 0,
                  ">Device entry On \n VCC Voltage    : 5.0V ( Device -> KVZ-S2 ) \n VPP Voltage "
                  "   : 12.5V( KVZ-S2 -> Device ) \n An ID cord check is necessary.\t\n *** "
                  "finished ***\n",
                  1},
        EntryCase{"OffSucceeded", 0, 1, ">Device entry Off \n *** finished ***\n", 1},
        EntryCase{"IdCollationError", 0x8061, 1, ">Device entry Off \n ID collation error (61)\n",
                  7},
        EntryCase{"ContactDefect", 0x5F00, 1,
                  ">Device entry Off \n Contact defect error (Total contact defect pin: 2)\n", 7}),
    [](const ::testing::TestParamInfo<EntryCase>& info) { return std::string(info.param.name); });

struct VccCase {
  int vddIndex;
  BYTE inOutType;
  int vddOutput;
  BYTE tVddVoltage;
  const char* vcc;
};

class DeviceEntryVcc : public ::testing::TestWithParam<VccCase> {};

TEST_P(DeviceEntryVcc, ResolvesTheOutputVoltage) {
  FakeLinkHost host;
  CMcuDevice device;
  device.vddIndex = GetParam().vddIndex;
  device.vddInOutType = GetParam().inOutType;
  device.vddOutput = GetParam().vddOutput;
  host.AddDevice(device);
  host.info.tVddType = 1;
  host.info.tVddVoltage = GetParam().tVddVoltage;
  theLogMessage.FormatDeviceEntryOnOff(0x0100, host.info, 0);
  EXPECT_EQ(theLogMessage.header, std::string(">Device entry On \n VCC Voltage    : ") +
                                      GetParam().vcc + " \n VPP Voltage    : NONE \n");
}

INSTANTIATE_TEST_SUITE_P(Cases, DeviceEntryVcc,
                         ::testing::Values(VccCase{33, 0, 50, 45, "3.3V( KVZ-S2 -> Device )"},
                                           VccCase{-1, 0, 50, 45, "5.0V( KVZ-S2 -> Device )"},
                                           VccCase{-1, 1, 50, 45, "4.5V( KVZ-S2 -> Device )"},
                                           VccCase{-1, 0, 0, 45, "NONE"}));

TEST(IdCollationBuilder, GenericBootDeviceFlags) {
  FakeLinkHost host;
  CMcuDevice device;
  device.gbdPresent = 1;
  host.AddDevice(device);
  host.info.idCheckNeeded = 1;

  theLogMessage.FormatIdCollation(0x26, host.info, 3);
  EXPECT_EQ(theLogMessage.text,
            ">ID Collation : 3 sec.\n An ID cord matched.\t\n User boot mat Erase is "
            "possible.\t\n *** finished ***\n");
  EXPECT_EQ(host.info.userBootEraseAllowed, 1);
  EXPECT_EQ(host.info.idCheckNeeded, 0);

  theLogMessage.FormatIdCollation(0x06, host.info, 3);
  EXPECT_EQ(theLogMessage.result, " All area erased.\t\n *** finished ***\n");
  EXPECT_EQ(host.info.userBootEraseAllowed, 0);

  theLogMessage.FormatIdCollation(0x01, host.info, 3);
  EXPECT_EQ(theLogMessage.text, ">ID Collation : 3 sec.\n");

  host.info.idCheckNeeded = 1;
  theLogMessage.FormatIdCollation(0x8361, host.info, 3);
  EXPECT_EQ(theLogMessage.error, " ID uncollation error (61)\n");
  EXPECT_EQ(host.info.idCheckNeeded, 1);
}

TEST(EnvironmentBuilder, ListsTheEnvironmentTheGenericBootDeviceAndTheOffsets) {
  FakeLinkHost host;
  CMcuDevice device;
  device.deviceName = "M30620FCA";
  device.clockTiming = 1;
  device.clockTimingHL = 1;
  device.lockType = 1;
  device.gbdPresent = 1;
  device.gbdMainMultiplierPresent = 1;
  host.AddDevice(device);
  CMcuInfo& info = host.info;
  info.unitName = "M16C";
  info.clockTimingBps = 3;
  info.clockTiming = 1;
  info.lockType = 0;
  info.interfaceType = InterfaceType::kRs232c;
  info.comPort = 2;
  info.baudRate = 115200;
  info.gbdClockMode = 0x1A;
  info.gbdClockType = 1;
  info.gbdInputClock = 1843;
  info.gbdMainMultiplierText = "x4";
  const CurrentSettingsRecord saved = CurrentSettings;
  CurrentSettings.ramBaseAddr1 = "00001000";
  CurrentSettings.ramOffsetAddr1 = "NONE";
  CurrentSettings.offsetDumpView = 1;
  CurrentSettings.mcuBaseAddr1 = "FFFF0000";
  CurrentSettings.mcuOffsetAddr1 = "00000010";

  theLogMessage.FormatEnvironment(0, info);
  CurrentSettings = saved;
  EXPECT_EQ(theLogMessage.text,
            ">Environment Setting\n [Use Device]\n  MCU unit        M16C\n  Device type     "
            "M30620FCA\n  Clock timing    1Mbps(Low)\n  Uart Bps        NONE\n  Lock type       "
            "Lock bit effective\n  Mcu clock       NONE\n [Com I/F]\n  Com type        "
            "RS-232C\n  Com port        COM2\n  Com baudrate    115200bps\n\n"
            ">Generic Boot Device Setting\n  Clock Mode                     1A\n  Uart Bps      "
            "                 NONE\n  Clock Type                     Internal Clock\n  Input "
            "Clock                    18.43MHz\n  Main Clock Multiplier          x4\n  "
            "Peripheral Clock Multiplier    NONE\n\n"
            ">Offset Setting \n [RAM Offset] \n  00001000H -> 00000000H\n  Offset Dump View : "
            "ON\n [MCU Offset] \n  FFFF0000H -> 00000010H\n *** finished ***\n");
}

TEST(ResultBuilders, AFailureAfterASuccessLeavesOnlyItsOwnText) {
  FakeLinkHost host;
  host.AddDevice();
  theLogMessage.FormatRamClear(0, host.info, 1);
  theLogMessage.FormatError(0xB600);
  EXPECT_EQ(theLogMessage.text, " The command code of received data is unjust.\n");
  theLogMessage.FormatRamCopy(0xB700, host.info, 0, 1, 2, 0);
  EXPECT_EQ(theLogMessage.result, "");
  EXPECT_EQ(theLogMessage.text,
            ">Copy : 0 sec.\n Start address        00000000H\n End   address        00000001H\n "
            "Destination address  00000002H\n Checksum of received data is unjust.\n");
}

}  // namespace
