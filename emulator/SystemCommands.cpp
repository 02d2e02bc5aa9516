// System command 0x10: output voltages, line speed, clock and lock settings,
// port output, generic-boot-device settings, init clear and the reads of
// unit code, RAM size id, versions, target voltage and pin contacts.
#include <cmath>

#include "emulator/Programmer.h"

namespace emu {
namespace {

// Volts per unit of the target-voltage reading.
constexpr double kVddFactor = 5 * 0.0013098730223264983;

// The command's parameter bytes (sub-command included) must number exactly `n`.
bool Needs(const Command& c, std::size_t n, Reply& r) {
  if (c.Size() == n) return true;
  r.Fail(status::kBadParameterCount);
  return false;
}

// A setting the programmer only keeps: `n` parameter bytes, or at least
// `n` when `orMore` (the generic-boot-device value of 0x11 may be wider).
Handler Keep(std::size_t n, bool orMore = false) {
  return [n, orMore](Programmer& p, const Command& c, Reply& r) {
    if (orMore ? c.Size() < n : c.Size() != n) {
      r.Fail(status::kBadParameterCount);
      return;
    }
    p.State().settings[c.First()] = c.params;
  };
}

void OutputVoltage(Programmer& p, const Command& c, Reply& r) {
  if (c.Size() != 4 && c.Size() != 7) {
    r.Fail(status::kBadParameterCount);
    return;
  }
  ProgrammerState& s = p.State();
  s.outputFlags = c.Byte(1) & 0x03;
  s.vdd = c.Byte(2);
  s.vpp = c.Byte(3);
  s.outputFlags2 = c.Size() == 7 ? c.Byte(4) & 0x03 : 0;
  s.vdd2 = c.Size() == 7 ? c.Byte(5) : 0;
  s.vpp2 = c.Size() == 7 ? c.Byte(6) : 0;
}

void LineSpeed(Programmer& p, const Command& c, Reply& r) {
  if (!Needs(c, 2, r)) return;
  if (c.Byte(1) >= kLineRates.size()) {
    r.Fail(status::kBadValue);
    return;
  }
  p.State().lineRate = kLineRates[c.Byte(1)];
  r.newLineRate = p.State().lineRate;
}

void InitClear(Programmer& p, const Command& c, Reply& r) {
  if (!Needs(c, 1, r)) return;
  ProgrammerState& s = p.State();
  s.outputFlags = s.vdd = s.vpp = 0;
  s.outputFlags2 = s.vdd2 = s.vpp2 = 0;
  s.settings.clear();
  ++s.initClears;
}

void UnitCode(Programmer& p, const Command& c, Reply& r) {
  if (Needs(c, 3, r)) r.PutWord(p.State().unitCode);
}

void RamSizeId(Programmer& p, const Command& c, Reply& r) {
  if (Needs(c, 2, r)) r.PutByte(p.State().ramSizeId);
}

void Versions(Programmer& p, const Command& c, Reply& r) {
  if (!Needs(c, 1, r)) return;
  const Version& v = c.First() == 0x8B ? p.State().monitorVersion : p.State().systemVersion;
  for (std::uint8_t b : v) r.PutByte(b);
}

void TargetVdd(Programmer& p, const Command& c, Reply& r) {
  if (!Needs(c, 1, r)) return;
  const ProgrammerState& s = p.State();
  // With VDD switched on the target sees the output voltage (0.05 V units).
  double volts = (s.outputFlags & 1) ? s.vdd * 0.05 : s.targetVdd * 0.1;
  long reading = std::lround(volts / kVddFactor);
  r.PutWord(static_cast<std::uint16_t>(reading > 0x3FF ? 0x3FF : reading));
}

void PinContact(Programmer& p, const Command& c, Reply& r) {
  if (!Needs(c, 1, r)) return;
  for (std::uint8_t b : p.State().pinStates) r.PutByte(b);
}

}  // namespace

void RegisterSystemCommands(Programmer& p) {
  p.RegisterSystem(0x00, OutputVoltage);
  p.RegisterSystem(0x01, LineSpeed);
  p.RegisterSystem(0x05, Keep(2));
  p.RegisterSystem(0x06, Keep(3));
  p.RegisterSystem(0x07, Keep(2));
  p.RegisterSystem(0x08, Keep(2));
  p.RegisterSystem(0x09, Keep(2));
  p.RegisterSystem(0x0D, Keep(3));
  p.RegisterSystem(0x11, Keep(2, true));
  p.RegisterSystem(0x12, Keep(2));
  p.RegisterSystem(0x13, Keep(8));
  p.RegisterSystem(0x7E, InitClear);
  p.RegisterSystem(0x7F, InitClear);
  p.RegisterSystem(0x82, UnitCode);
  p.RegisterSystem(0x83, RamSizeId);
  p.RegisterSystem(0x8B, Versions);
  p.RegisterSystem(0x8C, Versions);
  p.RegisterSystem(0x8E, TargetVdd);
  p.RegisterSystem(0x8F, PinContact);
}

}  // namespace emu
