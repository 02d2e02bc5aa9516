// System command 0x10: output voltages, line speed, clock and lock settings,
// port output, generic-boot-device settings, init clear, and the reads of
// unit code, RAM-size id, versions and target voltage.
#include <string>

#include "device/McuInfo.h"
#include "link/LinkCommon.h"
#include "link/LinkHost.h"
#include "link/LogMessage.h"
#include "link/ProgrammerLink.h"
#include "platform/Clock.h"
#include "platform/Format.h"

namespace {

using link_detail::Failed;
using link_detail::Receive;
using link_detail::SecondsSince;

// The line format that ChangeBaudRate hands to the port together with the new rate.
constexpr BYTE kDataBits = 8;
constexpr BYTE kNoParity = 0;
constexpr BYTE kTwoStopBits = 2;

bool FitsByte(DWORD value) { return value <= 0xFF; }
bool FitsWord(DWORD value) { return value <= 0xFFFF; }
// A voltage in tenths that fits its field once doubled.
// A voltage the programmer can set: its doubled value fits a byte (compared
// without doubling, so that no value overflows).
bool FitsVoltage(int tenths) { return tenths >= 0 && tenths <= 0xFF / 2; }
// The packet field counts half tenths: 5.0 V comes as 50 and goes out as 100. FitsVoltage has to
// run first, because the cast turns a negative value into a huge one; its top value of 127 gives
// 254.
DWORD Doubled(int tenths) { return static_cast<DWORD>(tenths) * 2; }
// Bit 0 switches vdd and bit 1 vpp, and a voltage of 0 leaves its bit clear: 50 and 0 give 1, two
// nonzero voltages give 3.
DWORD OnFlags(int vdd, int vpp) { return (vdd != 0 ? 1u : 0u) | (vpp != 0 ? 2u : 0u); }

// Nothing sent: a value that does not fit its field.
bool Refused(CProgrammerLink& link, DWORD status = kStatusDataTooWide) {
  // Set before the call of Failed, which is given the link alone and no status.
  link.m_status = status;
  return Failed(link);
}

// One setting without reply data or result text.
template <typename Send>
bool Setting(CProgrammerLink& link, DWORD timeout, Send send) {
  // The packet comes as a callable so that it goes out after the time-out is set. Passed as a
  // finished result, it would already have been sent before this line.
  link.SetTimeouts(0, 0, timeout, 0, 0);
  return Receive(link, send()) || Failed(link);
}

// The version text of the three reply bytes at 11, 13 and 15.
bool ReadVersionText(CProgrammerLink& link, std::string& text) {
  // Each field is two hexadecimal digits, one byte of the version.
  DWORD b[3] = {};
  if (!link.GetReplyField(11, 2, b[0]) || !link.GetReplyField(13, 2, b[1]) ||
      !link.GetReplyField(15, 2, b[2]))
    return false;
  // The bytes 0x01, 0x02 and 0x10 become 1.02.10. The text is written only when all three fields
  // were read.
  text = platform::Format("%01X.%02X.%02X", {b[0], b[1], b[2]});
  return true;
}

}  // namespace

bool CProgrammerLink::LineSpeedIndex(DWORD rate, BYTE& index) {
  // The position in kLineRates is what the programmer is sent, so the order of that table is part
  // of the protocol. An unknown rate leaves index unchanged.
  for (BYTE i = 0; i < 8; ++i) {
    if (kLineRates[i] == rate) {
      index = i;
      return true;
    }
  }
  return false;
}

BYTE CProgrammerLink::ClockTimingCode(DWORD index) {
  static constexpr BYTE kCodes[6] = {0x49, 0x24, 0x0E, 0x07, 0x04, 0x03};
  // Only the low byte of the index counts: 0x102 is taken as 2 and gives 0x0E.
  const DWORD i = index & 0xFF;
  // An index of 6 or more gives code 0x00 instead of reading past the table.
  return i < 6 ? kCodes[i] : 0x00;
}

// ---- Output voltages ----

bool CProgrammerLink::SetOutputVoltage(int vdd, int vpp, bool log) {
  SetTimeouts(0, 0, kTimeoutSystem, 0, 0);
  // Stays false when a voltage is refused, so a value that was never sent cannot count as set.
  bool ok = false;
  // Tested before the doubling in the packet's arguments; a negative voltage or one above 127
  // sends nothing.
  if (!FitsVoltage(vdd) || !FitsVoltage(vpp))
    m_status = kStatusDataTooWide;
  else
    ok = Receive(*this, PacketOutputVoltage(OnFlags(vdd, vpp), Doubled(vdd), Doubled(vpp)));
  // With log the text is written for success and failure alike; without it only a failure is
  // reported.
  if (log)
    theLogMessage.FormatOutputVoltage(m_status, Info(), static_cast<unsigned>(vdd),
                                      static_cast<unsigned>(vpp));
  else if (!ok)
    Failed(*this);
  return ok;
}

bool CProgrammerLink::SetOutputVoltageExt(int vdd, int vpp, int vdd2, int vpp2, bool log) {
  SetTimeouts(0, 0, kTimeoutSystem, 0, 0);
  bool ok = false;
  // One voltage that does not fit refuses all four, so the outputs are never set in part.
  if (!FitsVoltage(vdd) || !FitsVoltage(vpp) || !FitsVoltage(vdd2) || !FitsVoltage(vpp2))
    m_status = kStatusDataTooWide;
  else
    ok = Receive(*this, PacketOutputVoltageExt(OnFlags(vdd, vpp), Doubled(vdd), Doubled(vpp),
                                               OnFlags(vdd2, vpp2), Doubled(vdd2),
                                               Doubled(vpp2)));
  // The text names the first pair of voltages; the second pair appears only in the packet.
  if (log)
    theLogMessage.FormatOutputVoltage(m_status, Info(), static_cast<unsigned>(vdd),
                                      static_cast<unsigned>(vpp));
  else if (!ok)
    Failed(*this);
  return ok;
}

// ---- Line speed ----

bool CProgrammerLink::ChangeBaudRate(DWORD rate) {
  BYTE index = 0;
  // Looked up before anything is sent, so an unknown rate leaves both sides at the old speed.
  if (!LineSpeedIndex(rate, index)) return Refused(*this);
  SetTimeouts(0, 0, kTimeoutBaudRate, 0, 0);
  // The command still goes out at the old speed. Its reply is left unread until the port has been
  // switched.
  if (!PacketSystemByte(kSubBaudRate, index)) return Failed(*this);
  // The programmer answers at the new speed: give it time to switch, then
  // follow it.
  platform::Sleep(kLineSwitchWaitMs);
  // Has to come before the reply is read, as the programmer's answer is already at the new speed.
  if (!Port().SetState(rate, kDataBits, kNoParity, kTwoStopBits)) {
    Transport().CloseExchange();  // nothing else will end this exchange
    m_status = kStatusSetupFailed;
    return Failed(*this);
  }
  // The frame went out above, so true stands where the other commands pass the result of sending.
  return Receive(*this, true) || Failed(*this);
}

// ---- Settings of the device entry and the generic boot device ----

bool CProgrammerLink::SetLockType(DWORD lockType) {
  if (!FitsByte(lockType)) return Refused(*this);
  return Setting(*this, kTimeoutSystem, [&] { return PacketLockType(lockType); });
}

bool CProgrammerLink::SetClockTiming(DWORD index, DWORD value) {
  // An index outside the table still sends a setting, with code 0x00.
  return SetClockTimingCode(ClockTimingCode(index), value);
}

bool CProgrammerLink::SetClockTimingCode(DWORD code, DWORD value) {
  // The code is tested as well as the value, because callers can pass their own code here without
  // going through the table.
  if (!FitsByte(code) || !FitsByte(value)) return Refused(*this);
  return Setting(*this, kTimeoutSystem, [&] { return PacketClockTiming(code, value); });
}

bool CProgrammerLink::SetSystemParam07(DWORD value) {
  if (!FitsByte(value)) return Refused(*this);
  return Setting(*this, kTimeoutSystem, [&] { return PacketSystemParam07(value); });
}

bool CProgrammerLink::SetMcuClock(DWORD value) {
  if (!FitsByte(value)) return Refused(*this);
  return Setting(*this, kTimeoutSystem, [&] { return PacketMcuClock(value); });
}

bool CProgrammerLink::SetSystemParam09(DWORD value) {
  if (!FitsByte(value)) return Refused(*this);
  return Setting(*this, kTimeoutSystem, [&] { return PacketSystemParam09(value); });
}

bool CProgrammerLink::SetPncOutput(DWORD outputWord, bool log) {
  SetTimeouts(0, 0, kTimeoutSystem, 0, 0);
  bool ok = false;
  // The output word has 16 bits; a wider one is refused, and with log the text still shows it.
  if (!FitsWord(outputWord))
    m_status = kStatusDataTooWide;
  else
    ok = Receive(*this, PacketSystemWord(kSubPortOutput, outputWord));
  if (log)
    theLogMessage.FormatPncOutput(m_status, Info(), outputWord);
  else if (!ok)
    Failed(*this);
  return ok;
}

bool CProgrammerLink::SetGbdParam11(DWORD value) {
  return Setting(*this, kTimeoutSystem, [&] { return PacketGbdParam11(value); });
}

bool CProgrammerLink::SetGbdParam12(DWORD value) {
  if (!FitsByte(value)) return Refused(*this);
  return Setting(*this, kTimeoutSystem, [&] { return PacketGbdParam12(value); });
}

bool CProgrammerLink::SetGbdParam13(DWORD word1, int mode, DWORD word2, DWORD b1, DWORD b2,
                                    DWORD b3) {
  constexpr DWORD kModeBit = 0x8000;
  // The second word may use 15 bits only, since bit 15 carries the mode.
  if (!FitsWord(word1) || word2 >= kModeBit || !FitsByte(b1) || !FitsByte(b2) || !FitsByte(b3))
    return Refused(*this);
  // Mode 1 sets bit 15, so 0x0123 goes out as 0x8123; other modes leave the bit clear.
  const DWORD second = mode == 1 ? word2 | kModeBit : word2;
  return Setting(*this, kTimeoutSystem,
                 [&] { return PacketGbdParam13(word1, second, b1, b2, b3); });
}

bool CProgrammerLink::InitClear(DWORD sub) {
  // The argument becomes the subcommand itself, so anything but these two is refused; otherwise a
  // caller could trigger a different system command.
  if (sub != kSubInitClear7E && sub != kSubInitClear7F) return Refused(*this);
  return Setting(*this, kTimeoutSystem, [&] { return PacketSystemCommand(sub); });
}

// ---- Reads ----

bool CProgrammerLink::ReadUnitCode(WORD& code) {
  SetTimeouts(0, 0, kTimeoutSystem, 0, 0);
  DWORD value = 0;
  // Sending, reply and field all have to succeed before the caller's code is written.
  if (!Receive(*this, PacketReadUnitCode()) || !GetReplyField(11, 4, value)) return Failed(*this);
  // Four hexadecimal digits fit a WORD, so the cast loses nothing.
  code = static_cast<WORD>(value);
  return true;
}

bool CProgrammerLink::ReadRamSizeId(BYTE& id) {
  SetTimeouts(0, 0, kTimeoutSystem, 0, 0);
  DWORD value = 0;
  // The size id is a single byte, the two digits at 11.
  if (!Receive(*this, PacketReadRamSizeId()) || !GetReplyField(11, 2, value)) return Failed(*this);
  id = static_cast<BYTE>(value);
  return true;
}

bool CProgrammerLink::ReadMonitorVersion() {
  SetTimeouts(0, 0, kTimeoutVersion, 0, 0);
  std::string text;
  if (!Receive(*this, PacketReadMonitorVersion()) || !ReadVersionText(*this, text))
    return Failed(*this);
  // Stored only after the whole version was read; a failed read keeps the earlier text.
  Info().monitorVersion = text;
  return true;
}

bool CProgrammerLink::ReadSystemVersion() {
  SetTimeouts(0, 0, kTimeoutVersion, 0, 0);
  std::string text;
  if (!Receive(*this, PacketReadSystemVersion()) || !ReadVersionText(*this, text))
    return Failed(*this);
  Info().systemVersion = text;
  return true;
}

bool CProgrammerLink::ReadVersions() {
  // The second read is skipped when the first fails. The failing read has reported itself, so no
  // version text is written then.
  if (!ReadSystemVersion() || !ReadMonitorVersion()) return false;
  theLogMessage.FormatVersion(m_status, Info());
  return IsStatusSuccess(m_status);
}

bool CProgrammerLink::ReadTargetVdd(double& volts) {
  SetTimeouts(0, 0, kTimeoutSystem, 0, 0);
  const std::int64_t started = platform::Seconds();
  DWORD reading = 0;
  // Shown in the text as 0.0 when the reading fails, while the caller's volts keep their old
  // value.
  double measured = 0.0;
  if (Receive(*this, PacketReadTargetVdd()) && GetReplyField(11, 4, reading)) {
    // The reply gives a raw count; the factor turns it into volts.
    measured = reading * kTargetVddFactor;
    volts = measured;
  }
  theLogMessage.FormatTargetVdd(m_status, Info(), measured, SecondsSince(started));
  return IsStatusSuccess(m_status);
}
