// The result builders: one member of CLogMessage per logged command. Each
// empties the four texts, formats the header of its code, then either the
// error message of the status (status above 0xFF) or the completion text,
// and composes the log text.
#include <string>

#include "device/DeviceText.h"
#include "device/McuInfo.h"
#include "link/LinkCommon.h"
#include "link/LogMessage.h"
#include "platform/Format.h"
#include "platform/ProgramVersion.h"
#include "platform/Strings.h"
#include "settings/CurrentSettings.h"

namespace {

using Arg = platform::FormatArg;
using platform::Format;


CMcuDevice SelectedDevice(const CMcuInfo& info) { return info.GetDevice(info.selectedDevice); }

bool Failed(DWORD status) { return !IsStatusSuccess(status); }

// Elapsed seconds as the headers show them: 0 while the time display is off.
int Shown(const CMcuInfo& info, int seconds) { return info.timeOn ? seconds : 0; }
// Same for a record: its elapsed seconds are cleared while the display is off.
int ShownOfRecord(const CMcuInfo& info, int& seconds) {
  if (!info.timeOn) seconds = 0;
  return seconds;
}

std::string HeaderText(DWORD code, std::initializer_list<Arg> args = {}) {
  std::string format;
  GetLogHeaderFormat(format, code);
  return Format(format, args);
}

std::string ResultText(DWORD code, std::initializer_list<Arg> args = {}) {
  std::string format;
  GetLogResultFormat(format, code);
  return Format(format, args);
}

// The message of an error class (or of a whole generic-boot-device code)
// with the values its caller gives.
std::string ClassText(DWORD errorClass, std::initializer_list<Arg> args) {
  std::string format;
  GetErrorMessageFormat(format, errorClass);
  return Format(format, args);
}

// A 32-bit sum: all eight digits with the DWORD-checksum flag, else the low
// 16 bits in four.
std::string SumText(const CMcuInfo& info, DWORD sum) {
  return info.dwordChecksum ? Format("%08X", {sum}) : Format("%04X", {sum & 0xFFFF});
}

// A data word of the target: two digits for a BYTE access unit, else four,
// with its bytes swapped on a BIG-endian device.
std::string DataText(const std::string& accessUnit, const CMcuDevice& device, WORD word) {
  if (platform::EqualsNoCase(accessUnit, "BYTE")) return Format("%02X", {word});
  return Format("%04X", {device.endianMode == 1 ? SwapBytes16(word) : word});
}

std::string ReadWrite(int mode) { return mode == 1 ? "Write" : "Read"; }

// E1: the contact-defect pin count instead of the detail.
std::string ContactDefectText(const CMcuInfo& info) {
  return ClassText(0x5F, {info.contactDefectCount});
}

// The error text of a failure: the contact-defect text for class 0x5F, else
// the text of the status.
std::string FailureText(DWORD status, const CMcuInfo& info) {
  return HasStatusClass(status, kStatusContactDefects) ? ContactDefectText(info)
                                                       : ErrorTextOfStatus(status);
}

// E2: the list of read-protected ranges.
std::string ReadProtectText(const CMcuInfo& info) {
  return ClassText(0xD0, {info.GetProtectListText()});
}

// E5: the expected sum against the data sum.
std::string SumMismatchText(const CMcuInfo& info, DWORD dataSum) {
  DWORD expected = static_cast<DWORD>(info.sumVerifyValue);
  if (info.dwordChecksum)
    return ClassText(0x5E, {Format("%08X", {expected}), Format("%08X", {dataSum})});
  return ClassText(0x5E, {Format("%04X", {expected}), Format("%04X", {dataSum & 0xFFFF})});
}

// The completion text of a read-type sum: " Data sum" for a 4-bit MCU sum,
// else the completion text of the code.
std::string SumResult(const CMcuInfo& info, bool fourBitSum, DWORD code, DWORD sum) {
  if (fourBitSum) return Format(" Data sum        %sH\n", {SumText(info, sum)});
  return ResultText(code, {SumText(info, sum)});
}

bool ReadFourBitSum(const CMcuDevice& device, int area) {
  return (area == 0 ? device.readNormal.fourBitMcuSum : device.readBoot.fourBitMcuSum) != 0;
}
bool ProgramFourBitSum(const CMcuDevice& device, int area) {
  return (area == 0 ? device.programNormal.fourBitMcuSum : device.programBoot.fourBitMcuSum) != 0;
}

// The access mask of a memory read or write as a mode word.
std::string MemoryModeText(DWORD mask) {
  switch (mask) {
    case 0xFF: case 0x1FF: case 0x3FF: return "BYTE";
    case 0xFFFF: return "WORD";
    case 0xFFFFFFFF: return "DWORD";
    default: return "";
  }
}

// The data of a RAM find or fill: a byte, or a word (bytes swapped for BIG).
std::string RamDataText(const CMcuInfo& info, int mode, DWORD data) {
  if (mode != 1) return Format("%02XH", {data});
  WORD word = static_cast<WORD>(data);
  if (SelectedDevice(info).endianMode == 1) word = SwapBytes16(word);
  return Format("%04XH", {word});
}

std::string TenthsVoltText(int tenths) {
  if (tenths == 0) return "NONE";
  return Format("%sV%s", {TenthsToText(tenths), "( KVZ-S2 -> Device )"});
}

}  // namespace

std::string GetRamBaseAddr1() { return CurrentSettings.ramBaseAddr1; }
std::string GetRamOffsetAddr1() { return CurrentSettings.ramOffsetAddr1; }
std::string GetMcuBaseAddr1() { return CurrentSettings.mcuBaseAddr1; }
std::string GetMcuOffsetAddr1() { return CurrentSettings.mcuOffsetAddr1; }

// ---------------------------------------------------------------------------
// Environment and offsets

void CLogMessage::FormatEnvironment(DWORD status, const CMcuInfo& info) {
  Clear();
  const int selected = info.selectedDevice;
  const CMcuDevice device = info.GetDevice(selected);

  std::string clockTiming = "NONE";
  if (device.clockTiming) {
    clockTiming = ClockTimingToText(info.clockTimingBps);
    if (device.clockTimingHL)
      clockTiming = Format(info.clockTiming == 0 ? "%s(High)" : "%s(Low)", {clockTiming});
  }
  std::string uartBps = device.clockAtmMode ? AsyncBpsCodeToText(info.uartBps) : "NONE";
  std::string lockType = "NONE";
  if (device.lockType) lockType = info.lockType == 0 ? "Lock bit effective" : "Lock bit ineffective";
  std::string mcuClock = "NONE";
  if (device.mcuClock) mcuClock = info.mcuClock == 1 ? "Xin(1/1)" : "Xin(1/2)";
  bool serial = info.interfaceType == InterfaceType::kRs232c;
  header = HeaderText(0x10, {info.GetMcuUnitName(), info.GetDeviceName(selected), clockTiming,
                             uartBps, lockType, mcuClock, serial ? "RS-232C" : "USB",
                             serial ? Format("COM%d", {info.comPort}) : std::string("NONE"),
                             serial ? Format("%dbps", {info.baudRate}) : std::string("NONE")});

  if (device.gbdPresent) {
    header += HeaderText(
        0x11, {Format("%X", {info.gbdClockMode}),
               device.gbdClockAtmMode ? GbdBpsToText(info.gbdUartBps) : std::string("NONE"),
               info.gbdClockType == 1 ? "Internal Clock" : "External Clock",
               InputClockToText(static_cast<WORD>(info.gbdInputClock)),
               device.gbdMainMultiplierPresent ? info.GetGbdMainMultiplierText() : "NONE",
               device.gbdPeripheralMultiplierPresent ? info.GetGbdPeripheralMultiplierText()
                                                     : "NONE"});
  }

  header += HeaderText(0x100, {platform::ParseHex32(GetRamBaseAddr1()),
                               platform::ParseHex32(GetRamOffsetAddr1()),
                               CurrentSettings.offsetDumpView == 0 ? "OFF" : "ON",
                               platform::ParseHex32(GetMcuBaseAddr1()),
                               platform::ParseHex32(GetMcuOffsetAddr1())});

  if (Failed(status)) error = ErrorTextOfStatus(status);
  else result = ResultText(0x10);
  Compose();
}

void CLogMessage::FormatOffsetSetting(DWORD code, DWORD status, DWORD ramBase1, DWORD ramOffset1,
                                      DWORD ramBase2, DWORD ramOffset2, DWORD mcuBase1,
                                      DWORD mcuOffset1, DWORD mcuBase2, DWORD mcuOffset2,
                                      int dumpView) {
  Clear();
  const char* view = dumpView ? "ON" : "OFF";
  if (code == 0x101)
    header = HeaderText(code, {ramBase1, ramOffset1, ramBase2, ramOffset2, view, mcuBase1,
                               mcuOffset1, mcuBase2, mcuOffset2});
  else
    header = HeaderText(code, {ramBase1, ramOffset1, view, mcuBase1, mcuOffset1});
  if (Failed(status)) error = ErrorTextOfStatus(status);
  else result = ResultText(0x100);
  Compose();
}

// ---------------------------------------------------------------------------
// Programmer RAM

void CLogMessage::FormatChecksum(int mode, DWORD status, const CMcuInfo& info, DWORD sum,
                                 DWORD start, DWORD end, int seconds) {
  Clear();
  const char* modeText = mode == 1   ? "WORD"
                         : mode == 2 ? "720 series"
                         : mode == 3 ? "4500 series"
                         : mode == 4 ? "CRC"
                                     : "BYTE";
  header = HeaderText(0x30, {Shown(info, seconds), modeText, start, end});
  if (Failed(status)) error = ErrorTextOfStatus(status);
  else result = ResultText(0x30, {SumText(info, sum)});
  Compose();
}

void CLogMessage::FormatRamCopy(DWORD status, const CMcuInfo& info, DWORD start, DWORD end,
                                DWORD destination, int seconds) {
  Clear();
  header = HeaderText(0x3100, {Shown(info, seconds), start, end, destination});
  if (Failed(status)) error = ErrorTextOfStatus(status);
  else result = ResultText(0x3100);
  Compose();
}

void CLogMessage::FormatRamMove(DWORD status, const CMcuInfo& info, DWORD start, DWORD end,
                                DWORD destination, int seconds) {
  Clear();
  header = HeaderText(0x3101, {Shown(info, seconds), start, end, destination});
  if (Failed(status)) error = ErrorTextOfStatus(status);
  else result = ResultText(0x3101);
  Compose();
}

void CLogMessage::FormatRamClear(DWORD status, const CMcuInfo& info, int seconds) {
  Clear();
  header = HeaderText(0x33, {Shown(info, seconds)});
  if (Failed(status)) error = ErrorTextOfStatus(status);
  else result = ResultText(0x33);
  Compose();
}

void CLogMessage::FormatRamFind(int mode, DWORD status, const CMcuInfo& info, DWORD start,
                                DWORD end, DWORD data, DWORD foundAddress, int seconds) {
  Clear();
  header = HeaderText(0x34, {Shown(info, seconds), mode == 1 ? "WORD" : "BYTE", start, end,
                             RamDataText(info, mode, data)});
  if (Failed(status)) error = ErrorTextOfStatus(status);
  else result = ResultText(0x34, {foundAddress});
  Compose();
}

void CLogMessage::FormatRamFill(int mode, DWORD status, const CMcuInfo& info, DWORD start,
                                DWORD end, DWORD data, int seconds) {
  Clear();
  header = HeaderText(0x35, {Shown(info, seconds), mode == 1 ? "WORD" : "BYTE", start, end,
                             RamDataText(info, mode, data)});
  if (Failed(status)) error = ErrorTextOfStatus(status);
  else result = ResultText(0x35);
  Compose();
}

void CLogMessage::FormatMemoryRead(DWORD status, const CMcuInfo& info, DWORD address,
                                   const std::string& dataText, DWORD mask, int seconds) {
  Clear();
  std::string data = dataText;
  std::size_t digits = 0;
  DWORD value = platform::ParseHex32(dataText, &digits);
  if (mask == 0xFFFF && digits > 0 && SelectedDevice(info).endianMode == 1)
    data = Format("%04XH", {SwapBytes16(static_cast<WORD>(value))});
  header = HeaderText(0xB000, {Shown(info, seconds), MemoryModeText(mask), address, data});
  if (Failed(status)) error = ErrorTextOfStatus(status);
  else result = ResultText(0xB000);
  Compose();
}

void CLogMessage::FormatMemoryWrite(DWORD status, const CMcuInfo& info, DWORD address, DWORD data,
                                    DWORD mask, int seconds) {
  Clear();
  std::string mode = MemoryModeText(mask);
  std::string dataText = mode == "BYTE"    ? Format("%02XH", {data})
                         : mode == "WORD"  ? Format("%04XH", {data})
                         : mode == "DWORD" ? Format("%08XH", {data})
                                           : std::string();
  header = HeaderText(0xB000, {Shown(info, seconds), mode, address, dataText});
  if (Failed(status)) error = ErrorTextOfStatus(status);
  else result = ResultText(0xB000);
  Compose();
}

void CLogMessage::FormatMemoryCountSetting(DWORD status, int dataLength, int countMethod,
                                           const DWORD addresses[4], const BYTE counters[4]) {
  Clear();
  // Bytes in use, counted from D7-D0 upwards; index 0 is D31-D24.
  int used = dataLength == 8 ? 1 : dataLength == 16 ? 2 : dataLength == 24 ? 3 : dataLength == 32 ? 4 : 0;
  std::string lengthText;
  std::string address[4];
  std::string counter[4];
  if (used > 0) {
    lengthText = Format("Counter of %d-bit length", {dataLength});
    for (int i = 0; i < 4; ++i) {
      bool inUse = i >= 4 - used;
      address[i] = inUse ? Format("%08XH", {addresses[i]}) : "NONE";
      counter[i] = inUse ? Format("%02XH", {counters[i]}) : "NONE";
    }
  }
  const char* method = countMethod == 0 ? "NONE" : countMethod == 10 ? "Decimal" : countMethod == 16 ? "Hex" : "";
  header = HeaderText(0xB018, {lengthText, method, address[0], address[1], address[2], address[3],
                               counter[0], counter[1], counter[2], counter[3]});
  if (Failed(status)) error = ErrorTextOfStatus(status);
  else result = ResultText(0xB018);
  Compose();
}

void CLogMessage::FormatMemoryCountSetting(DWORD status, const MemoryCountSettings& counter) {
  const DWORD addresses[4] = {counter.addressD31_24, counter.addressD23_16, counter.addressD15_8,
                              counter.addressD7_0};
  const BYTE counters[4] = {counter.dataD31_24, counter.dataD23_16, counter.dataD15_8,
                            counter.dataD7_0};
  FormatMemoryCountSetting(status, counter.dataLength, counter.method, addresses, counters);
}

void CLogMessage::FormatRamExchange(DWORD status, const CMcuInfo& info, DWORD start, DWORD end,
                                    int seconds) {
  Clear();
  header = HeaderText(0x3600, {Shown(info, seconds), start, end});
  if (Failed(status)) error = ErrorTextOfStatus(status);
  else result = ResultText(0x3600);
  Compose();
}

void CLogMessage::FormatDump(DWORD status) {
  Clear();
  if (Failed(status)) error = ErrorTextOfStatus(status);
  else result = ResultText(0xB003);
  text = Failed(status) ? error : result;
}

void CLogMessage::FormatDownload(DWORD status, const CMcuInfo& info, const std::string& fileName,
                                 int seconds) {
  Clear();
  header = HeaderText(0x3200, {Shown(info, seconds), fileName});
  if (Failed(status)) error = ErrorTextOfStatus(status);
  else result = ResultText(0x3200);
  Compose();
}

void CLogMessage::FormatUpload(DWORD status, const CMcuInfo& info, const std::string& fileName,
                               int hexType, DWORD start, DWORD end, int seconds) {
  Clear();
  header = HeaderText(
      0x3201, {Shown(info, seconds), fileName,
               hexType == 1 ? "Motorola S format" : "Intel expansion HEX format", start, end});
  if (Failed(status)) error = ErrorTextOfStatus(status);
  else result = ResultText(0x3201);
  Compose();
}

void CLogMessage::FormatFirmwareProgram(DWORD status, const CMcuInfo& info, int mode, int seconds) {
  Clear();
  header = HeaderText(0x5300, {Shown(info, seconds), mode == 1 ? "SYSTEM" : "F/W"});
  if (Failed(status)) error = ErrorTextOfStatus(status);
  else result = ResultText(0x5300);
  Compose();
}

// ---------------------------------------------------------------------------
// Device entry and ID collation

void CLogMessage::FormatDeviceEntry(DWORD status, const CMcuInfo& info, int flags,
                                    DWORD entryAddress, DWORD algorithm) {
  Clear();
  header = HeaderText(0x80, {(flags & 1) ? "off" : "on", entryAddress, algorithm});
  if (!Failed(status)) result = ResultText(0x80);
  else error = FailureText(status, info);
  Compose();
}

void CLogMessage::FormatDeviceEntryOnOff(DWORD status, CMcuInfo& info, int flags, DWORD, DWORD) {
  Clear();
  if (flags & 1) {
    header = HeaderText(0x8002);
  } else {
    const CMcuDevice device = SelectedDevice(info);
    std::string vcc;
    if (info.tVddType == 0) {
      vcc = Format("%1.1fV %s", {info.measuredVdd, "( Device -> KVZ-S2 )"});
    } else {
      int tenths = device.vddIndex != -1        ? device.vddIndex
                   : device.vddInOutType == 0   ? device.vddOutput
                   : info.tVddType == 1         ? static_cast<int>(info.tVddVoltage)
                                                : -1;
      vcc = TenthsVoltText(tenths);
    }
    std::string vpp = TenthsVoltText(device.vppIndex != -1 ? device.vppIndex : device.vppOutput);
    header = HeaderText(0x8001, {vcc, vpp});
  }

  if (!Failed(status)) {
    if (status == 0x06) {
      result = ResultText(0x06);
      info.idCheckNeeded = 0;
    } else {
      result = ResultText(status == 0x16 ? 0x16 : 0x80);
      info.idCheckNeeded = 1;
    }
  } else if (HasStatusClass(status, kStatusContactDefects)) {
    error = ContactDefectText(info);
  } else if (status == kStatusIdCollationError) {
    error = ClassText(0x8061, {0x61});
  } else {
    error = ErrorTextOfStatus(status);
  }
  Compose();
}

void CLogMessage::FormatIdCollation(DWORD status, CMcuInfo& info, int seconds) {
  Clear();
  header = HeaderText(0x85, {Shown(info, seconds)});
  if (!Failed(status)) {
    if (!SelectedDevice(info).gbdPresent) {
      result = ResultText(0x85);
    } else if (status == 0x06) {
      result = ResultText(0x06);
      info.userBootEraseAllowed = 0;
    } else if (status == 0x26) {
      result = ResultText(0x26);
      info.userBootEraseAllowed = 1;
    }
    info.idCheckNeeded = 0;
  } else if (status == kStatusIdCollationError) {
    error = ClassText(0x8061, {0x61});
  } else {
    error = ErrorTextOfStatus(status);
  }
  Compose();
}

// ---------------------------------------------------------------------------
// Erase

void CLogMessage::FormatErase(DWORD status, const CMcuInfo& info, int area,
                              const std::string& description, int seconds) {
  Clear();
  header = HeaderText(0x81, {Shown(info, seconds), GetAreaName(area), description});
  if (!Failed(status)) {
    result = ResultText(0x81);
  } else if (HasStatusClass(status, kStatusContactDefects)) {
    error = ContactDefectText(info);
  } else if (HasStatusClass(status, kStatusProgramDefect)) {
    // A program defect of the erase's zero write is an "00h program defect".
    error = ClassText(0x5D, {0});
  } else if (HasStatusClass(status, kStatusReadProtection)) {
    error = ReadProtectText(info);
  } else {
    error = ErrorTextOfStatus(status);
  }
  Compose();
}

void CLogMessage::FormatDebugErase(DWORD status, const CMcuInfo& info, DebugEraseParams& params) {
  Clear();
  header = HeaderText(0xB107, {ShownOfRecord(info, params.elapsedSeconds), params.address,
                               params.algorithm, params.eraseType == 1 ? "Block" : "All"});
  if (!Failed(status)) result = ResultText(0xB107);
  else error = FailureText(status, info);
  Compose();
}

void CLogMessage::FormatEraseBlocks(DWORD status, const CMcuInfo& info, int area,
                                    const std::string& description, const std::string& erasedBlocks,
                                    const std::string& errorBlocks, int seconds) {
  Clear();
  std::string list;
  if (platform::EqualsNoCase(erasedBlocks, "[Erase Block]\n"))
    list = errorBlocks;
  else if (platform::EqualsNoCase(errorBlocks, "[Erase Error Block]\n"))
    list = erasedBlocks;
  else
    list = erasedBlocks + " " + errorBlocks;
  header = HeaderText(0x81FF, {Shown(info, seconds), GetAreaName(area), description, list});
  if (Failed(status)) error = ErrorTextOfStatus(status);
  else result = ResultText(0x81FF);
  Compose();
}

// ---------------------------------------------------------------------------
// Read, blank check, verify, program

void CLogMessage::FormatRead(DWORD status, const CMcuInfo& info, CommandParams& params,
                             bool blockForm) {
  Clear();
  const CMcuDevice device = SelectedDevice(info);
  header = HeaderText(0x8200, {ShownOfRecord(info, params.elapsedSeconds), GetAreaName(params.area),
                               blockForm ? params.blockStart : params.rangeStart,
                               blockForm ? params.blockEnd : params.rangeEnd});
  if (!Failed(status))
    result = SumResult(info, ReadFourBitSum(device, params.area), 0x8200, params.dataSum);
  else if (HasStatusClass(status, kStatusContactDefects)) error = ContactDefectText(info);
  else if (HasStatusClass(status, kStatusReadProtection)) error = ReadProtectText(info);
  else error = ErrorTextOfStatus(status);
  Compose();
}

void CLogMessage::FormatBlankCheck(DWORD status, const CMcuInfo& info, CommandParams& params,
                                   bool blockForm) {
  Clear();
  const CMcuDevice device = SelectedDevice(info);
  DWORD code = 0;  // both high-speed and all-block: no header
  if (!info.hiSpeedBlank && !info.allBlockBlank) code = 0x8210;
  else if (info.hiSpeedBlank && !info.allBlockBlank) code = 0x8211;
  else if (!info.hiSpeedBlank && info.allBlockBlank) code = 0x8212;
  int seconds = ShownOfRecord(info, params.elapsedSeconds);
  if (code != 0)
    header = HeaderText(code, {seconds, GetAreaName(params.area),
                               blockForm ? params.blockStart : params.rangeStart,
                               blockForm ? params.blockEnd : params.rangeEnd});
  if (!Failed(status)) {
    result = ResultText(0x8210);
  } else if (HasStatusClass(status, kStatusBlankDefect)) {
    error = ClassText(0x52, {StatusDetail(status), params.defectAddress,
                             DataText(params.accessUnit, device, params.defectFlashData)});
  } else if (HasStatusClass(status, kStatusContactDefects)) {
    error = ContactDefectText(info);
  } else if (status == kStatusBootBlankDefect) {
    error = ClassText(0x8052, {0x52});
  } else if (HasStatusClass(status, kStatusReadProtection)) {
    error = ReadProtectText(info);
  } else {
    error = ErrorTextOfStatus(status);
  }
  Compose();
}

void CLogMessage::FormatVerify(DWORD status, const CMcuInfo& info, CommandParams& params,
                               bool blockForm, DWORD code) {
  Clear();
  const CMcuDevice device = SelectedDevice(info);
  header = HeaderText(code, {ShownOfRecord(info, params.elapsedSeconds), GetAreaName(params.area),
                             blockForm ? params.blockStart : params.rangeStart,
                             blockForm ? params.blockEnd : params.rangeEnd});
  if (!Failed(status)) {
    if (info.hiSpeedVerify) {
      switch (device.hiSpeedVerifyType) {
        case 2:
          result = Format(" CRC sum         %sH\n *** finished ***\n",
                          {Format("%04X", {params.crcRead})});
          break;
        case 3:
          result = Format(" 1's conmplement of sum   %sH\n *** finished ***\n",
                          {Format("%04X", {params.complementSumExpected})});
          break;
        default:
          result = Format(" Checksum        %sH\n *** finished ***\n",
                          {SumText(info, params.checksumRead)});
          break;
      }
    } else {
      result = SumResult(info, ReadFourBitSum(device, params.area), 0x8220, params.dataSum);
    }
  } else {
    switch (StatusClass(status)) {
      case StatusClass(kStatusVerifyDefect):
        error = ClassText(0x51, {StatusDetail(status), params.defectAddress,
                                 DataText(params.accessUnit, device, params.defectRamData),
                                 DataText(params.accessUnit, device, params.defectFlashData)});
        break;
      case StatusClass(kStatusSumMismatch): error = SumMismatchText(info, params.dataSum); break;
      case StatusClass(kStatusContactDefects): error = ContactDefectText(info); break;
      case StatusClass(kStatusReadProtection): error = ReadProtectText(info); break;
      case StatusClass(kStatusCrcMismatch):
        error = ClassText(0xD1, {params.crcExpected, params.crcRead});
        break;
      case StatusClass(kStatusChecksumMismatch):
        error = ClassText(0xD2, {params.checksumExpected, params.checksumRead});
        break;
      case StatusClass(kStatusComplementSumMismatch):
        error = ClassText(0xD3, {params.complementSumExpected, params.complementSumRead});
        break;
      default: error = ErrorTextOfStatus(status); break;  // 0x80 among them
    }
  }
  Compose();
}

void CLogMessage::FormatProgram(DWORD status, const CMcuInfo& info, CommandParams& params,
                                bool blockForm) {
  Clear();
  const CMcuDevice device = SelectedDevice(info);
  header = HeaderText(0x83, {ShownOfRecord(info, params.elapsedSeconds), GetAreaName(params.area),
                             blockForm ? params.blockStart : params.rangeStart,
                             blockForm ? params.blockEnd : params.rangeEnd});
  auto defect = [&](DWORD errorClass, DWORD detail) {
    return ClassText(errorClass, {detail, params.defectAddress,
                                  DataText(params.accessUnit, device, params.defectRamData),
                                  DataText(params.accessUnit, device, params.defectFlashData)});
  };
  if (!Failed(status))
    result = SumResult(info, ProgramFourBitSum(device, params.area), 0x83, params.dataSum);
  else if (HasStatusClass(status, kStatusProgramDefect)) error = defect(0x50, StatusDetail(status));
  else if (HasStatusClass(status, kStatusSumMismatch))
    error = SumMismatchText(info, params.dataSum);
  else if (HasStatusClass(status, kStatusContactDefects)) error = ContactDefectText(info);
  else if (status == kStatusBootProgramDefect) error = defect(0x8053, 0x53);
  else if (HasStatusClass(status, kStatusReadProtection)) error = ReadProtectText(info);
  else error = ErrorTextOfStatus(status);
  Compose();
}

// The explicit-algorithm forms print their data words with four digits and
// no swap.
void CLogMessage::FormatDebugRead(DWORD status, const CMcuInfo& info, DebugCommandParams& params) {
  Clear();
  header = HeaderText(0xB108, {ShownOfRecord(info, params.elapsedSeconds), params.start,
                               params.end, params.ramAddress, params.algorithm});
  if (!Failed(status)) result = ResultText(0xB108, {SumText(info, params.dataSum)});
  else error = FailureText(status, info);
  Compose();
}

void CLogMessage::FormatDebugBlankCheck(DWORD status, const CMcuInfo& info,
                                        DebugCommandParams& params) {
  Clear();
  header = HeaderText(0xB109, {ShownOfRecord(info, params.elapsedSeconds), params.start,
                               params.end, params.ramAddress, params.algorithm});
  if (!Failed(status))
    result = ResultText(0xB109);
  else if (HasStatusClass(status, kStatusBlankDefect))
    error = ClassText(0x52, {StatusDetail(status), params.defectAddress,
                             Format("%04X", {params.defectFlashData})});
  else
    error = FailureText(status, info);
  Compose();
}

void CLogMessage::FormatDebugVerify(DWORD status, const CMcuInfo& info,
                                    DebugCommandParams& params) {
  Clear();
  header = HeaderText(0xB10A, {ShownOfRecord(info, params.elapsedSeconds), params.start,
                               params.end, params.ramAddress, params.algorithm});
  if (!Failed(status))
    result = ResultText(0xB10A, {SumText(info, params.dataSum)});
  else if (HasStatusClass(status, kStatusVerifyDefect))
    error = ClassText(
        0x51, {StatusDetail(status), params.defectAddress, Format("%04X", {params.defectRamData}),
               Format("%04X", {params.defectFlashData})});
  else
    error = FailureText(status, info);
  Compose();
}

void CLogMessage::FormatDebugProgram(DWORD status, const CMcuInfo& info,
                                     DebugCommandParams& params) {
  Clear();
  header = HeaderText(0xB10B, {ShownOfRecord(info, params.elapsedSeconds), params.start,
                               params.end, params.ramAddress, params.algorithm});
  if (!Failed(status))
    result = ResultText(0xB10B, {SumText(info, params.dataSum)});
  else if (status > 0x5FFF)
    error = ErrorTextOfStatus(status);
  else if (HasStatusClass(status, kStatusProgramDefect))
    error = ClassText(
        0x50, {StatusDetail(status), params.defectAddress, Format("%04X", {params.defectRamData}),
               Format("%04X", {params.defectFlashData})});
  else if (HasStatusClass(status, kStatusSumMismatch))
    error = ClassText(0x5E, {Format("%04X", {static_cast<DWORD>(info.sumVerifyValue)}),
                             Format("%04X", {params.dataSum & 0xFFFF})});
  else
    error = FailureText(status, info);
  Compose();
}

void CLogMessage::FormatDeviceMacro(DWORD status, DWORD start, DWORD end, int area, int seconds) {
  Clear();
  header = HeaderText(0xFFFF, {seconds, GetAreaName(area), start, end});
  if (Failed(status)) error = ErrorTextOfStatus(status);
  else result = ResultText(0xFFFF);
  Compose();
}

// ---------------------------------------------------------------------------
// Lock bits and B.P. bits

void CLogMessage::FormatBlockSet(DWORD status, const CMcuInfo& info, int area, int mode,
                                 const std::string& typeText, DWORD lockStatus, int seconds) {
  Clear();
  header = HeaderText(0x84, {Shown(info, seconds), GetAreaName(area), ReadWrite(mode), typeText});
  if (!Failed(status))
    result = mode == 1 ? ResultText(0x84) : ResultText(0x8400, {lockStatus ? "Lock" : "unLock"});
  else
    error = FailureText(status, info);
  Compose();
}

void CLogMessage::FormatDebugBlockSet(DWORD status, const CMcuInfo& info,
                                      DebugBitSetParams& params) {
  Clear();
  header = HeaderText(0xB10C, {ShownOfRecord(info, params.elapsedSeconds), params.address,
                               params.algorithm, ReadWrite(params.mode)});
  if (!Failed(status)) {
    if (params.mode != 1)
      result = Format(" Lock bit        %s\n", {params.resultStatus ? "Lock" : "unLock"});
    result += ResultText(0xB10C);
  } else {
    error = FailureText(status, info);
  }
  Compose();
}

void CLogMessage::FormatBpBitSet(DWORD status, const CMcuInfo& info, int area, DWORD address,
                                 int mode, DWORD bpStatus, int seconds) {
  Clear();
  header = HeaderText(0x8D, {Shown(info, seconds), GetAreaName(area), address, ReadWrite(mode)});
  if (!Failed(status))
    result = mode == 1 ? ResultText(0x8D) : ResultText(0x8D00, {bpStatus ? "ON" : "OFF"});
  else
    error = FailureText(status, info);
  Compose();
}

void CLogMessage::FormatDebugBpBitSet(DWORD status, const CMcuInfo& info,
                                      DebugBitSetParams& params) {
  Clear();
  header = HeaderText(0xB10D, {ShownOfRecord(info, params.elapsedSeconds), params.address,
                               params.algorithm, ReadWrite(params.mode)});
  if (!Failed(status)) {
    if (params.mode != 1)
      result = Format(" BP bit          %s\n", {params.resultStatus ? "ON" : "OFF"});
    result += ResultText(0xB10D);
  } else {
    error = FailureText(status, info);
  }
  Compose();
}

void CLogMessage::FormatBpProtectSet(DWORD status, const CMcuInfo& info, int seconds) {
  Clear();
  header = HeaderText(0x8D8D, {Shown(info, seconds)});
  if (!Failed(status)) result = ResultText(0x8D8D);
  else error = FailureText(status, info);
  Compose();
}

// ---------------------------------------------------------------------------
// Boot area, status, checksums and custom commands

void CLogMessage::FormatBootRead(DWORD status, const CMcuInfo& info, DWORD start, DWORD end,
                                 DWORD checksum, int seconds) {
  Clear();
  header = HeaderText(0x86, {Shown(info, seconds), start, end});
  if (Failed(status)) error = ErrorTextOfStatus(status);
  else result = ResultText(0x86, {checksum});
  Compose();
}

void CLogMessage::FormatBootDownload(DWORD status, const CMcuInfo& info,
                                     const std::string& fileName, DWORD ramAddress, int seconds) {
  Clear();
  header = HeaderText(0x88, {Shown(info, seconds), fileName, ramAddress});
  if (Failed(status)) error = ErrorTextOfStatus(status);
  else result = ResultText(0x88);
  Compose();
}

void CLogMessage::FormatBootVersion(DWORD status, const CMcuInfo& info,
                                    const std::string& versionText, int seconds) {
  Clear();
  header = HeaderText(0x87, {Shown(info, seconds)});
  if (Failed(status)) {
    error = ErrorTextOfStatus(status);
  } else {
    // Six hexadecimal digits: three pairs, each the code of one character.
    BYTE characters[3] = {0, 0, 0};
    for (std::size_t i = 0; i < 3 && 2 * i < versionText.size(); ++i)
      characters[i] = static_cast<BYTE>(platform::ParseHex32(versionText.substr(2 * i, 2)));
    result = ResultText(0x87, {characters[0], characters[1], characters[2]});
  }
  Compose();
}

void CLogMessage::FormatStatusRead(DWORD status, const CMcuInfo& info, DWORD srd, int seconds) {
  Clear();
  header = HeaderText(0x89, {Shown(info, seconds)});
  if (Failed(status)) error = ErrorTextOfStatus(status);
  else result = ResultText(0x89, {srd});
  Compose();
}

void CLogMessage::FormatProtectBitWrite(DWORD status, const CMcuInfo& info) {
  Clear();
  header = HeaderText(0xB012);
  if (!Failed(status)) result = ResultText(0xB012);
  else if (HasStatusClass(status, kStatusProgramDefect)) error = "Protect bit write defect.";
  else if (HasStatusClass(status, kStatusReadProtection)) error = ReadProtectText(info);
  else error = ErrorTextOfStatus(status);
  Compose();
}

void CLogMessage::FormatChecksumRead(DWORD status, const CMcuInfo& info, DWORD sum, int seconds) {
  Clear();
  header = HeaderText(0xB014, {Shown(info, seconds)});
  if (Failed(status)) error = ErrorTextOfStatus(status);
  else result = ResultText(0xB014, {sum & 0xFFFF});
  Compose();
}

void CLogMessage::FormatChecksumProgram(DWORD status, const CMcuInfo& info, DWORD start, DWORD end,
                                        DWORD sum, int seconds) {
  Clear();
  header = HeaderText(0xB015, {Shown(info, seconds), start, end});
  if (!Failed(status)) result = ResultText(0xB015, {sum & 0xFFFF});
  else if (HasStatusClass(status, kStatusProgramDefect)) error = " Program defect(00)\n";
  else error = ErrorTextOfStatus(status);
  Compose();
}

void CLogMessage::FormatSumRead(DWORD status, const CMcuInfo& info, DWORD sum, int seconds) {
  Clear();
  header = HeaderText(0xB01C, {Shown(info, seconds)});
  if (Failed(status)) error = ErrorTextOfStatus(status);
  else result = ResultText(0xB01C, {SumText(info, sum)});
  Compose();
}

void CLogMessage::FormatCustomProgram(DWORD status, const CMcuInfo& info, DWORD address, DWORD data,
                                      int seconds) {
  Clear();
  header = HeaderText(0x8B, {Shown(info, seconds), address, data & 0xFFFF});
  if (!Failed(status)) result = ResultText(0x8B);
  else if (HasStatusClass(status, kStatusProgramDefect)) error = " Program defect(00)\n";
  else error = ErrorTextOfStatus(status);
  Compose();
}

void CLogMessage::FormatCustomRead(DWORD status, const CMcuInfo& info, DWORD address, DWORD data,
                                   int seconds) {
  Clear();
  header = HeaderText(0x8C, {Shown(info, seconds), address});
  if (Failed(status)) error = ErrorTextOfStatus(status);
  else result = ResultText(0x8C, {data & 0xFFFF});
  Compose();
}

void CLogMessage::FormatCrcSumRead(DWORD status, const CMcuInfo& info, DWORD crc, DWORD start,
                                   DWORD end, int seconds) {
  Clear();
  header = HeaderText(0x8E, {Shown(info, seconds), start, end});
  if (Failed(status)) error = ErrorTextOfStatus(status);
  else result = ResultText(0x8E, {crc & 0xFFFF});
  Compose();
}

// ---------------------------------------------------------------------------
// System commands

void CLogMessage::FormatTResetOutput(DWORD status) {
  Clear();
  header = HeaderText(0xFFFE);
  if (Failed(status)) error = ErrorTextOfStatus(status);
  else result = ResultText(0xFFFE);
  Compose();
}

void CLogMessage::FormatVersion(DWORD status, const CMcuInfo& info) {
  Clear();
  header = HeaderText(0x108B);
  if (Failed(status))
    error = ErrorTextOfStatus(status);
  else
    result = ResultText(0x108B, {info.GetSystemVersion(), info.GetMonitorVersion(),
                                 platform::kProgramVersion, info.GetInfVersion(),
                                 info.GetTableFileName(), info.GetTableVersion()});
  Compose();
}

void CLogMessage::FormatTargetVdd(DWORD status, const CMcuInfo& info, double volts, int seconds) {
  Clear();
  header = HeaderText(0x108E, {Shown(info, seconds)});
  if (Failed(status)) error = ErrorTextOfStatus(status);
  else result = ResultText(0x108E, {volts});
  Compose();
}

void CLogMessage::FormatPinContact(DWORD status, const std::string& dataPins,
                                   const std::string& addressPins,
                                   const std::string& extAddressPins) {
  Clear();
  header = HeaderText(0x108F);
  if (Failed(status)) error = ErrorTextOfStatus(status);
  else result = ResultText(0x108F, {dataPins, addressPins, extAddressPins});
  Compose();
}

void CLogMessage::FormatOutputVoltage(DWORD status, const CMcuInfo& info, unsigned vdd,
                                      unsigned vpp) {
  Clear();
  header = HeaderText(0x1000, {vdd * 0.1, vpp * 0.1});
  if (!Failed(status)) result = ResultText(0x1000);
  else error = FailureText(status, info);
  Compose();
}

void CLogMessage::FormatPncOutput(DWORD status, const CMcuInfo& info, DWORD outputWord) {
  Clear();
  const int selected = info.selectedDevice;
  const std::string labels[6] = {info.GetPnc1Label(selected), info.GetPnc2Label(selected),
                                 info.GetPnc3Label(selected), info.GetPnc4Label(selected),
                                 info.GetPnc5Label(selected), info.GetEresLabel(selected)};
  std::string port[6];
  for (int i = 0; i < 6; ++i) {
    if (!(outputWord & (1u << (8 + i)))) port[i] = "*";
    else port[i] = ((outputWord & (1u << i)) ? "H " : "L ") + labels[i];
  }
  header = HeaderText(0x100D, {port[0], port[1], port[2], port[3], port[4], port[5]});
  if (!Failed(status)) result = ResultText(0x100D);
  else error = FailureText(status, info);
  Compose();
}
