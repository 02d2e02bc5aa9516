#include "ui/StatusTexts.h"

#include "device/DeviceText.h"
#include "platform/Format.h"

using platform::Format;

namespace {

constexpr char kNone[] = "NONE";
constexpr char kNormalAddress[] = "Normal Address";
constexpr char kToDevice[] = "( KVZ-S2 -> Device )";

std::string RangeText(DWORD start, DWORD end) { return Format("%08XH - %08XH", {start, end}); }

// Tenths of a volt supplied by the programmer; 0 is "NONE".
std::string SuppliedVoltage(int tenths) {
  if (tenths == 0) return kNone;
  return Format("%sV%s", {TenthsToText(tenths), kToDevice});
}

}  // namespace

std::string McuStatusTexts::Text(int id) const {
  using namespace mcuview;
  switch (id) {
    case UnitName: return unitName;
    case DeviceType: return deviceType;
    case FirstAreaLabel: return firstAreaLabel;
    case FirstArea: return firstArea;
    case SecondAreaLabel: return secondAreaLabel;
    case SecondArea: return secondArea;
    case BootArea: return bootArea;
    case ClockTiming: return clockTiming;
    case UartBps: return uartBps;
    case LockType: return lockType;
    case McuClock: return mcuClock;
    case Vcc: return vcc;
    case Vpp: return vpp;
    default: return {};
  }
}

McuStatusTexts BuildMcuStatus(const CMcuInfo& info) {
  const int d = info.selectedDevice;
  McuStatusTexts t;
  t.unitName = info.GetMcuUnitName();
  t.deviceType = info.GetDeviceName(d);

  const std::string romType = info.GetRomType(d);
  auto has = [&romType](const char* part) { return romType.find(part) != std::string::npos; };
  t.firstAreaLabel = t.secondAreaLabel = kNormalAddress;
  t.firstArea = t.secondArea = kNone;
  if (has("NORMAL")) {
    if (has("OSD")) {
      t.firstAreaLabel = "OSD Address";
      t.firstArea = RangeText(info.GetOsdStart(d), info.GetOsdEnd(d));
      t.secondArea = RangeText(info.GetNormalStart(d), info.GetNormalEnd(d));
    } else {
      t.firstArea = RangeText(info.GetNormalStart(d), info.GetNormalEnd(d));
      if (has("NORMAL2")) t.secondArea = RangeText(info.GetNormal2Start(d), info.GetNormal2End(d));
    }
  }
  t.bootArea = has("BOOT") ? RangeText(info.GetBootStart(d), info.GetBootEnd(d)) : kNone;

  t.clockTiming = kNone;
  if (info.HasClockTiming(d)) {
    t.clockTiming = ClockTimingToText(info.clockTimingBps);
    if (info.HasClockTimingHL(d))
      t.clockTiming = Format(info.clockTiming != 0 ? "%s(Low)" : "%s(High)", {t.clockTiming});
  }

  if (info.HasClockAtmMode(d)) t.uartBps = AsyncBpsCodeToText(info.uartBps);
  else if (info.HasGenericBootDevice(d)) t.uartBps = GbdBpsToText(info.gbdUartBps);
  else t.uartBps = kNone;

  if (info.GetLockType(d) == 0) t.lockType = kNone;
  else t.lockType = info.lockType != 0 ? "Lock bit ineffective" : "Lock bit effective";

  if (!info.HasMcuClock(d)) t.mcuClock = kNone;
  else t.mcuClock = info.mcuClock == 1 ? "Xin(1/1)" : "Xin(1/2)";

  if (info.tVddType == 0) {
    t.vcc = Format("%1.1fV %s", {info.measuredVdd, "( Device -> KVZ-S2 )"});
  } else {
    int vdd = info.GetVddIndex(d);
    if (vdd == -1) {
      // A device that allows a T_VDD choice takes the chosen voltage; with
      // any other output type than 1 it shows its own "VDD output".
      vdd = info.GetVddInOutType(d) != 0 && info.tVddType == 1 ? info.tVddVoltage
                                                                : info.GetVddOutput(d);
    }
    t.vcc = SuppliedVoltage(vdd);
  }
  int vpp = info.GetVppIndex(d);
  if (vpp == -1) vpp = info.GetVppOutput(d);
  t.vpp = SuppliedVoltage(vpp);
  return t;
}

std::string SerialStatusTexts::Text(int id) const {
  using namespace serialview;
  switch (id) {
    case ComType: return comType;
    case ComPort: return comPort;
    case Baudrate: return baudrate;
    case ByteSize: return byteSize;
    case Parity: return parity;
    case StopBits: return stopBits;
    default: return {};
  }
}

SerialStatusTexts BuildSerialStatus(bool rs232c, bool portOpen, DWORD port, DWORD baudRate) {
  SerialStatusTexts t{rs232c ? "RS-232C" : "USB", kNone, kNone, kNone, kNone, kNone};
  if (rs232c && portOpen) {
    t.comPort = Format("COM%d", {port});
    t.baudrate = Format("%dbps", {baudRate});
    t.byteSize = "8bit";
    t.parity = "None";
    t.stopBits = "2bit";
  }
  return t;
}
