// The environment setting file: its exact format, the key look-up, and a
// file written, read back and applied by the document.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "link/LinkStatus.h"
#include "operations/EnvironmentFile.h"
#include "operations/Offsets.h"
#include "platform/TextFile.h"
#include "DocumentTestBed.h"
#include "support/FileSizeLimit.h"

namespace {

using doc_test::EmulatedProgrammer;
using doc_test::ReadBytes;
using doc_test::StartedDocument;
using doc_test::TestFiles;
using doc_test::WriteBytes;

// A working copy as the Environment Setting dialog leaves it.
CMcuInfo WorkingCopy() {
  CMcuInfo info;
  CMcuDevice device;
  device.deviceName = "KF8A100";
  // The field widths and number bases of the file differ from key to key, and the values here are
  // chosen to show it: this one is written with eight hexadecimal digits, 0000FFDF.
  device.idCodeAddress = 0xFFDF;
  device.gbdDeviceCode = 0x4B38;
  info.devices.push_back(device);
  info.selectedDevice = 0;
  info.mcuUnitCode = 1;
  info.clockTimingBps = 4;
  info.clockTiming = 1;
  // Written as 2F, without leading zeros, while the GBD rate 0x60 further down becomes 0060.
  info.uartBps = 0x2F;
  info.lockType = 1;
  info.mcuClock = 1;
  // With 0 the code is ASCII text whose blanks and "=" belong to it. With 1 it is hexadecimal, and
  // the reader trims it and ends it at a further "=".
  info.idInputFormat = 0;
  info.idCode = " A=B= ";  // blanks at its ends and "=" inside
  info.defaultIdCode = 1;
  info.idAutoCheck = 1;
  info.tVddType = 1;
  // Decimal 33 here is 0021 in the file, as the voltage is written in hexadecimal.
  info.tVddVoltage = 33;
  info.gbdClockMode = 2;
  info.gbdUartBps = 0x60;
  info.gbdClockType = 1;
  // The one number checked here that is written in decimal with leading zeros, 01000; read as
  // hexadecimal it would come back as 4096.
  info.gbdInputClock = 1000;
  info.gbdMultiplierNumber = 2;
  info.gbdMainMultiplier = 3;
  info.gbdPeripheralMultiplier = 4;
  return info;
}

EnvOffsetBlock Offsets() {
  // Each address is followed by its own offset, first both RAM pairs and then both MCU pairs, with
  // the dump view flag last. The block keeps the texts as they are, so they already have their
  // eight digits.
  return {"00001000", "00008000", "00002000", "00009000",
          "00010000", "00000100", "00020000", "00000200", 1};
}

TEST(EnvironmentFileFormat, WritesTheFourBlocksAndTheOffsetBlockWithCrLf) {
  TestFiles files;
  CMcuInfo info = WorkingCopy();
  const std::string path = files.Temp("env.kvi");
  std::string error;
  ASSERT_TRUE(WriteEnvironmentFile(info, path, error)) << error;
  EXPECT_EQ(info.envFilePath, path);
  // The first write leaves the file without its offsets and notes that in this flag;
  // AppendOffsetBlock clears it. The two calls have to come in this order and with the same path.
  EXPECT_EQ(info.offsetBlockPending, 1);
  ASSERT_TRUE(AppendOffsetBlock(info, path, Offsets(), error)) << error;
  EXPECT_EQ(info.offsetBlockPending, 0);

  // The whole file is compared byte by byte, so a changed order, digit count or line end fails
  // here. Key spellings such as "Offset Dump Vew" are part of the format and have to stay as they
  // are.
  EXPECT_EQ(ReadBytes(path),
            "[KVZ-S2 Environment File]\r\n"
            "Mcu Unit Code=0001\r\n"
            "Device Name=KF8A100\r\n"
            "Clock Timing Bps=4\r\n"
            "Clock Timing=1\r\n"
            "Uart Bps=2F\r\n"
            "Lock Type=1\r\n"
            "Mcu Clock=1\r\n"
            "Secret Address=0000FFDF\r\n"
            "Secret Input Type=0\r\n"
            "Secret Code= A=B= \r\n"
            "Secret Default ID Code Type=1\r\n"
            "Auto ID check=1\r\n"
            "T_VDD Output Type=1\r\n"
            "T_VDD Output Voltage=0021\r\n"
            "GBD Device Code=00004B38\r\n"
            "GBD Clock Mode=2\r\n"
            "GBD Uart Bps=0060\r\n"
            "GBD Clock Type=1\r\n"
            "GBD Input Clock=01000\r\n"
            "GBD Multiplier Number=2\r\n"
            "GBD Main Multiplier=3\r\n"
            "GBD Peripheral Multiplier=4\r\n"
            "RAM addr1=00001000\r\n"
            "RAM offset1=00008000\r\n"
            "RAM addr2=00002000\r\n"
            "RAM offset2=00009000\r\n"
            "MCU addr1=00010000\r\n"
            "MCU offset1=00000100\r\n"
            "MCU addr2=00020000\r\n"
            "MCU offset2=00000200\r\n"
            "Offset Dump Vew=1\r\n");
}

TEST(EnvironmentFileFormat, FailedWritesSetNoPendingBlock) {
  TestFiles files;
  CMcuInfo info = WorkingCopy();
  std::string error;
  EXPECT_FALSE(WriteEnvironmentFile(info, "", error));
  // An empty path fails without an error text, while a file that cannot be opened has one; the
  // text is what tells the two apart.
  EXPECT_TRUE(error.empty());
  EXPECT_FALSE(WriteEnvironmentFile(info, files.Temp("no/such/folder/env.kvi"), error));
  EXPECT_FALSE(error.empty());
  // If the flag were set after a failure, an offset block would be expected for a file that was
  // never written.
  EXPECT_EQ(info.offsetBlockPending, 0);
}

TEST(EnvironmentFileFormat, AWriteFailingHalfWayLeavesTheOldFile) {
  TestFiles files;
  CMcuInfo info = WorkingCopy();
  const std::string path = files.Temp("env.kvi");
  const std::string old = "[KVZ-S2 Environment File]\r\nMcu Unit Code=0001\r\n";
  WriteBytes(path, old);
  std::string error;
  {
    // The limit is 8 bytes more than the old file and far less than the new text, so the write
    // starts and then breaks off. It holds to the end of this block, and the old file is read
    // after that.
    platform_test::FileSizeLimit limit(old.size() + 8);
    EXPECT_FALSE(WriteEnvironmentFile(info, path, error));
    EXPECT_FALSE(error.empty());
    // Adding the offset block to the old file also needs more than the 8 bytes left, so it fails
    // as well.
    EXPECT_FALSE(AppendOffsetBlock(info, path, Offsets(), error));
    EXPECT_FALSE(error.empty());
  }
  // Not a byte may differ, so a write cannot empty or overwrite the old file before the new text
  // is complete.
  EXPECT_EQ(ReadBytes(path), old);
  EXPECT_EQ(info.offsetBlockPending, 0);
}

TEST(EnvironmentFileFormat, ANewFileWithAnIdCodeIsForItsOwnerOnly) {
  TestFiles files;
  CMcuInfo info = WorkingCopy();
  // With a fixed mask the expected modes do not depend on the environment: an ordinary new file
  // gets 0666 without 022, which is 0644.
  const mode_t umaskBefore = ::umask(022);
  auto modeOf = [](const std::string& path) {
    struct stat st{};
    // A failed stat gives 07777, which equals none of the expected modes, so a missing file cannot
    // pass for a right one.
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 07777;
  };
  std::string error;
  const std::string secret = files.Temp("secret.kvi");
  ASSERT_TRUE(WriteEnvironmentFile(info, secret, error)) << error;
  EXPECT_EQ(modeOf(secret), 0600u);
  ASSERT_TRUE(AppendOffsetBlock(info, secret, Offsets(), error)) << error;
  // The file holds the ID code, so adding the offset block must not widen its permissions either.
  EXPECT_EQ(modeOf(secret), 0600u);

  // Without an ID code the file holds nothing that has to be kept private, and the usual mode
  // applies.
  info.idCode.clear();
  const std::string open = files.Temp("open.kvi");
  ASSERT_TRUE(WriteEnvironmentFile(info, open, error)) << error;
  EXPECT_EQ(modeOf(open), 0644u);
  // A file that existed keeps the permissions its owner gave it.
  ::chmod(open.c_str(), 0640);
  info.idCode = "1234";
  ASSERT_TRUE(WriteEnvironmentFile(info, open, error)) << error;
  // The code now goes into a file that already exists: 0640 stays and is not narrowed to 0600.
  EXPECT_EQ(modeOf(open), 0640u);
  ::umask(umaskBefore);
}

TEST(EnvironmentFileFormat, KeyLookUp) {
  // The lines carry what hand editing brings in: other letter case, blanks around key and value,
  // an empty line, a key given twice and a second "=" in a value.
  const EnvironmentFileText file({"[kvz-s2 environment FILE]  ", "", "  Device Name = KF8A100  ",
                                  "device name=second", "Secret Code=  x = y  ",
                                  "Clock Timing Bps=9"});
  EXPECT_TRUE(file.HasHeader());
  struct Case {
    const char* key;
    std::string value;
    // Everything after the first "=", blanks included. An ASCII ID code needs this form, because
    // Value trims the text and stops at the next "=".
    std::string raw;
  } cases[] = {
      {"DEVICE NAME", "KF8A100", " KF8A100  "},  // first line wins, case-blind key
      {"Secret Code", "x", "  x = y  "},          // a further "=" ends the value, not the raw text
      {"Mcu Unit Code", "NONE", "NONE"},          // absent
      {"[KVZ-S2 Environment File]", "NONE", "NONE"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(file.Value(c.key), c.value) << c.key;
    EXPECT_EQ(file.RawValue(c.key), c.raw) << c.key;
  }
  EXPECT_FALSE(EnvironmentFileText({}).HasHeader());
  // A right key is not enough; without the header line the text is not taken for an environment
  // file.
  EXPECT_FALSE(EnvironmentFileText({"Mcu Unit Code=0001"}).HasHeader());
}

TEST(Offsets, ShownToRamToShownIsTheIdentity) {
  struct Pair {
    DWORD shown, ram;
  } pairs[] = {{0x0000, 0x8000}, {0x8000, 0x0000}, {0x0, 0xFFFFFFF0}, {0x12345670, 0x12345670}};
  for (const Pair& p : pairs) {
    // One difference serves for both directions. The pairs include a shown address above its RAM,
    // one below it, one equal to it and one close to the 32-bit limit.
    const int difference = RamOffsetDifference(p.ram, p.shown);
    EXPECT_EQ(ShownToRam(p.shown, difference), p.ram);
    // Addresses outside the pair are tried too, with both ends of the 32-bit range, so the way
    // there and back has to hold where the sum wraps around.
    for (DWORD shown : {0u, 0x10u, p.shown, 0xFFFFFFFFu})
      EXPECT_EQ(RamToShown(ShownToRam(shown, difference), difference), shown);
    const int mcu = McuOffsetDifference(p.ram, p.shown);
    EXPECT_EQ(McuToRam(p.shown, mcu), p.ram);
    EXPECT_EQ(RamToMcu(p.ram, mcu), p.shown);
  }
}

// ---- The document's reader, against the emulated programmer ----

class EnvironmentLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    // The emulated programmer has to run before the serial port is opened and the unit is checked,
    // since both need it at the other end.
    ASSERT_TRUE(emulator.Start());
    ASSERT_TRUE(started.loaded);
    ASSERT_TRUE(started.OpenSerial());
    // The unit's table is loaded, as after the start-up connect.
    ASSERT_TRUE(started.doc.CheckMcuUnit(false));
  }

  // Takes the information by value, because writing a file sets its path and its pending flag in
  // the object given. The checks are EXPECT and not ASSERT, as ASSERT can only be used in a
  // function that returns void.
  std::string Write(CMcuInfo info, bool withOffsets) {
    const std::string path = files.Temp("env.kvi");
    std::string error;
    EXPECT_TRUE(WriteEnvironmentFile(info, path, error)) << error;
    if (withOffsets) {
      EXPECT_TRUE(AppendOffsetBlock(info, path, Offsets(), error)) << error;
    }
    return path;
  }

  TestFiles files;
  EmulatedProgrammer emulator;
  StartedDocument started;
  // A reference into the member above, so it has to stay declared after it.
  CWinKVZDoc& doc = started.doc;
};

TEST_F(EnvironmentLoad, AFileWrittenIsReadBackEqualAndApplied) {
  const std::string path = Write(WorkingCopy(), true);
  ASSERT_TRUE(doc.LoadEnvironmentFile(path)) << theLogMessage.text;

  // Read back: the settings in force hold what was written.
  EXPECT_EQ(CurrentSettings.deviceType, "KF8A100");
  EXPECT_EQ(CurrentSettings.clockTimingBps, 4);  // within the device's maximum
  EXPECT_EQ(CurrentSettings.uartBps, 0x2F);
  EXPECT_EQ(CurrentSettings.idCode, " A=B= ");
  EXPECT_EQ(CurrentSettings.idStartAddr, "0000FFDF");
  EXPECT_EQ(CurrentSettings.gbdInputClock, 1000);  // decimal
  EXPECT_EQ(CurrentSettings.gbdUartBps, 0x60);     // hexadecimal
  EXPECT_EQ(CurrentSettings.ramOffsetAddr1, "00008000");
  EXPECT_EQ(CurrentSettings.offsetDumpView, 1);

  // Applied: the device information of the document.
  const CMcuInfo& info = doc.m_mcuInfo;
  EXPECT_EQ(info.GetDeviceName(info.selectedDevice), "KF8A100");
  EXPECT_EQ(info.idCode, " A=B= ");
  EXPECT_EQ(info.clockTiming, 1);
  EXPECT_EQ(info.lockType, 1);
  // "RAM addr1" 00001000 is the RAM that "RAM offset1" 00008000 stands for.
  EXPECT_EQ(ShownToRam(0x8000, info.ramOffsetDiff1), 0x1000u);
  EXPECT_EQ(ShownToRam(0x9000, info.ramOffsetDiff2), 0x2000u);
  EXPECT_EQ(McuToRam(0x100, info.mcuOffsetDiff1), 0x10000u);
  EXPECT_EQ(info.offsetDumpView, 1);
  EXPECT_EQ(info.settingDone, 1);

  // Saved for the device, and the views told.
  EXPECT_EQ(files.Profile("F8-UNIT", "Device Type"), "KF8A100");
  EXPECT_EQ(files.Profile("F8-UNIT KF8A100", "Ram Offset Addr1"), "00008000");
  // The map file went into RAM, then the setting changed.
  EXPECT_EQ(started.ui.hints, (std::vector<int>{HINT_RAM_CHANGED, HINT_SETTING_CHANGED}));
  // The environment text of the initial setting reaches the log.
  EXPECT_NE(started.ui.logText.find("KF8A100"), std::string::npos);
  EXPECT_EQ(doc.GetStatus(), 0u);
}

TEST_F(EnvironmentLoad, WithoutOffsetBlockTheOffsetsReadAsNone) {
  CMcuInfo info = WorkingCopy();
  info.clockTimingBps = 9;  // above the device's maximum
  ASSERT_TRUE(doc.LoadEnvironmentFile(Write(info, false))) << theLogMessage.text;
  // The look-up gives NONE for a missing key, and that text is kept in the settings. Applied, it
  // counts as no offset, which is the difference 0 checked next.
  EXPECT_EQ(CurrentSettings.ramBaseAddr1, "NONE");
  EXPECT_EQ(CurrentSettings.mcuOffsetAddr2, "NONE");
  EXPECT_EQ(doc.m_mcuInfo.ramOffsetDiff1, 0);
  EXPECT_EQ(doc.m_mcuInfo.offsetDumpView, 0);
  // A rate that is too high does not fail the load; 9 is lowered to the device's maximum.
  EXPECT_EQ(CurrentSettings.clockTimingBps, doc.m_mcuInfo.GetMaxClockSpeed(doc.m_mcuInfo.selectedDevice));
}

// Lines edited by hand: a hexadecimal ID code with blanks around "=" is
// trimmed (an ASCII one keeps them), and a "Dword Check Sum" line stands
// over the profile's value; a file without one sets the option off.
TEST_F(EnvironmentLoad, HandEditedSecretCodeAndDwordCheckSumLinesAreHonoured) {
  struct Case {
    const char* name;
    int inputType;
    const char* codeLine;
    const char* dwordLine;  // nullptr: no such line
    int profileDword;       // the profile's value before the load
    const char* code;
    int dword;
  };
  const Case cases[] = {
      {"hex code, dword on", 1, "Secret Code =  0102030405060708  ", "Dword Check Sum = 1", 0,
       "0102030405060708", 1},
      {"ascii code, no dword line", 0, "Secret Code= AB C ", nullptr, 1, " AB C ", 0},
  };
  const std::string unit = doc.m_mcuInfo.GetMcuUnitName();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMcuInfo info = WorkingCopy();
    info.idInputFormat = c.inputType;
    // The blocks come as text with bare line feeds, so one line can be exchanged before the file
    // is written.
    std::string text = FormatEnvironmentBlocks(info);
    const std::size_t at = text.find("Secret Code=");
    // Replaces from the key up to the line feed but not the line feed itself, so the following key
    // keeps its own line.
    text.replace(at, text.find('\n', at) - at, c.codeLine);
    if (c.dwordLine) text += std::string(c.dwordLine) + "\n";
    const std::string path = files.Temp("hand.kvi");
    WriteBytes(path, text);
    CurrentSettings.dwordCheckSum = c.profileDword;
    // The profile is given the opposite of what the load must produce, 0 where 1 is expected and 1
    // where 0 is, so a profile value that wins over the file is noticed.
    SaveDwordChecksumSettings(unit, "KF8A100");

    ASSERT_TRUE(doc.LoadEnvironmentFile(path)) << theLogMessage.text;
    EXPECT_EQ(CurrentSettings.idCode, c.code);
    EXPECT_EQ(doc.m_mcuInfo.idCode, c.code);
    EXPECT_EQ(CurrentSettings.dwordCheckSum, c.dword);
    EXPECT_EQ(doc.m_mcuInfo.dwordChecksum, c.dword);
    // The value from the load also replaces the one saved for the device; otherwise the profile
    // would bring the old one back.
    EXPECT_EQ(files.Profile(unit + " KF8A100", "Dword Check Sum"), std::to_string(c.dword));
  }
}

// Stored files carry text after a further "=" on some lines: the value
// ends there, so the unit and the device are found and the numbers read.
TEST_F(EnvironmentLoad, AFurtherEqualsSignEndsTheValue) {
  CMcuInfo info = WorkingCopy();
  // The code has to be hexadecimal here: an ASCII code would keep "0123=4567" whole, as "=" may be
  // part of it.
  info.idInputFormat = 1;
  std::string text = FormatEnvironmentBlocks(info) + FormatOffsetBlock(Offsets());
  for (const auto& [line, extended] : std::vector<std::pair<std::string, std::string>>{
           {"Mcu Unit Code=0001", "Mcu Unit Code = 0001=0002"},
           {"Device Name=KF8A100", "Device Name=KF8A100 =KF8B200"},
           {"Lock Type=1", "Lock Type=1=0"},
           {"Secret Code= A=B= ", "Secret Code=0123=4567"},
           {"RAM addr1=00001000", "RAM addr1=00001000=00002000"}}) {
    // The line feed is part of the search, so the text matches only up to the end of a line. It is
    // not counted in the length replaced and stays in place.
    const std::size_t at = text.find(line + "\n");
    // If the written format changes, the test stops here instead of loading a file without the
    // extended line.
    ASSERT_NE(at, std::string::npos) << line;
    text.replace(at, line.size(), extended);
  }
  const std::string path = files.Temp("stored.kvi");
  WriteBytes(path, text);
  ASSERT_TRUE(doc.LoadEnvironmentFile(path)) << theLogMessage.text;
  EXPECT_EQ(CurrentSettings.deviceType, "KF8A100");
  EXPECT_EQ(CurrentSettings.lockType, 1);
  EXPECT_EQ(CurrentSettings.idCode, "0123");
  EXPECT_EQ(CurrentSettings.ramBaseAddr1, "00001000");
  EXPECT_EQ(doc.m_mcuInfo.lockType, 1);
}

TEST_F(EnvironmentLoad, BadFilesFailWithAStatusAndTheirText) {
  CMcuInfo otherUnit = WorkingCopy();
  // The emulated unit answers to code 1, as the good files show, so code 2 is a valid number for
  // the wrong unit.
  otherUnit.mcuUnitCode = 2;
  CMcuInfo unknownDevice = WorkingCopy();
  unknownDevice.devices[0].deviceName = "NO-SUCH";
  const std::string good = Write(WorkingCopy(), true);
  // Used for the header case, which takes all but the first line: apart from the header that file
  // is complete, so nothing else can be the reason for the failure.
  std::string goodText = ReadBytes(good);

  struct Case {
    const char* name;
    std::string bytes;  // empty: the file does not exist
    // The status left after the failure. A missing file, a malformed one and an unknown device
    // differ here, and the other unit ends with 0, so success has to be judged by the return value
    // and not by the status.
    DWORD status;
    std::string text;
  } cases[] = {
      {"missing", "", 0xA000, " " + files.Temp("case.kvi") + " was not found.\n"},
      {"empty", "\r\n", 0xC00500, " It is unjust environment setting file\n"},
      {"header", "[Other]\r\n" + goodText.substr(goodText.find('\n') + 1), 0xC00500,
       " It is unjust environment setting file\n"},
      {"no unit", "[KVZ-S2 Environment File]\r\nDevice Name=KF8B200\r\n", 0xC00500,
       " It is unjust environment setting file\n"},
      // The status word of the unit-code read: the programmer's mismatch code
      // would read as a script error and be logged again by the script window.
      {"other unit", FormatEnvironmentBlocks(otherUnit), 0,
       " The unit code is not corresponding.\n"},
      {"no device", "[KVZ-S2 Environment File]\r\nMcu Unit Code=0001\r\n", 0xC00500,
       " It is unjust environment setting file\n"},
      {"unknown device", FormatEnvironmentBlocks(unknownDevice), 0xA200,
       "MCU is not found in a table or data is unjust.\n"},
  };
  for (const Case& c : cases) {
    const std::string path = files.Temp("case.kvi");
    // All cases use one path, so the file of the case before has to go, or a case without bytes
    // would find it.
    std::remove(path.c_str());
    if (!c.bytes.empty()) WriteBytes(path, c.bytes);
    started.ui.logText.clear();
    // A value no file contains, so the check at the end of the loop shows whether a failed load
    // touched the settings.
    CurrentSettings.deviceType = "before";
    EXPECT_FALSE(doc.LoadEnvironmentFile(path)) << c.name;
    EXPECT_EQ(doc.GetStatus(), c.status) << c.name;
    EXPECT_EQ(theLogMessage.error, c.text) << c.name;
    // The text is logged once with one more line feed; the log was emptied before the load, so a
    // second copy would fail here.
    EXPECT_EQ(started.ui.logText, c.text + "\n") << c.name;
    EXPECT_EQ(CurrentSettings.deviceType, "before") << c.name;  // nothing applied
  }
  // None of the failed loads may tell the views of a change, as RAM and settings are still as they
  // were.
  EXPECT_TRUE(started.ui.hints.empty());
}

}  // namespace
