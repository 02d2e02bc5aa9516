// Device commands of the simulated target: entry 0x80, ID collation 0x85,
// boot read, version and download 0x86 to 0x88, status read 0x89, custom
// program and read 0x8B, 0x8C and the B.P. bits 0x8D.
#include <algorithm>
#include <numeric>

#include "emulator/TargetDevice.h"

namespace emu {
namespace {

bool Needs(const Command& c, std::size_t n, Reply& r) {
  if (c.Size() == n) return true;
  r.Fail(status::kBadParameterCount);
  return false;
}

// Commands whose first byte is the fixed 00.
bool NeedsZeroFirst(const Command& c, std::size_t n, Reply& r) {
  if (!Needs(c, n, r)) return false;
  if (c.First() == 0) return true;
  r.Fail(status::kUnknownType);
  return false;
}

bool Entered(const TargetDevice& t, Reply& r) {
  if (t.Entered()) return true;
  r.Fail(target_status::kNotEntered);
  return false;
}

bool Accessible(const TargetDevice& t, Reply& r) {
  const std::uint16_t s = t.AccessStatus();
  if (s == status::kOk) return true;
  r.Fail(s);
  return false;
}

// 0x80: mode, entry address, algorithm.
void DeviceEntry(Programmer& p, const Command& c, Reply& r) {
  if (!Needs(c, 6, r)) return;
  TargetDevice& t = Target(p);
  if (c.First() & 0x01) {
    t.EntryOff();
    return;
  }
  r.status = t.EntryOn(c.First(), c.Dword(1), c.Byte(5));
}

// 0x85: ID type, ID address, byte count, ID bytes, algorithm, option.
void IdCollation(Programmer& p, const Command& c, Reply& r) {
  if (c.Size() < 9 || c.Size() != 9u + c.Word(5)) {
    r.Fail(status::kBadParameterCount);
    return;
  }
  TargetDevice& t = Target(p);
  if (!Entered(t, r)) return;
  const std::vector<std::uint8_t> id(c.params.begin() + 7, c.params.begin() + 7 + c.Word(5));
  const std::uint16_t s = t.CollateId(c.Dword(1), id, c.Byte(c.Size() - 1));
  if (s >= 0x100) r.Fail(s); else r.status = s;
}

// 0x86: 00, start, RAM address, length, algorithm. The boot area goes into
// programmer RAM; the reply gives start and length, then the 16-bit sum.
void BootRead(Programmer& p, const Command& c, Reply& r) {
  if (!NeedsZeroFirst(c, 14, r)) return;
  TargetDevice& t = Target(p);
  if (!Accessible(t, r)) return;
  const std::uint32_t start = c.Dword(1), ram = c.Dword(5), length = c.Dword(9);
  std::vector<std::uint8_t> bytes;
  if (length == 0 || !t.Read(start, length, bytes)) {
    r.Fail(target_status::kOutsideFlash);
    return;
  }
  if (!p.CheckRam(ram, length, r)) return;
  std::copy(bytes.begin(), bytes.end(), p.State().ram.begin() + ram);
  r.PutDword(start);
  r.PutDword(length);
  r.PutWord(static_cast<std::uint16_t>(std::accumulate(bytes.begin(), bytes.end(), 0u)));
}

// 0x87: 00, algorithm. Three bytes: the characters of the boot version.
void BootVersion(Programmer& p, const Command& c, Reply& r) {
  if (!NeedsZeroFirst(c, 2, r)) return;
  TargetDevice& t = Target(p);
  if (!Entered(t, r)) return;
  const std::string v = (t.bootVersion + "   ").substr(0, 3);
  for (char ch : v) r.PutByte(static_cast<std::uint8_t>(ch));
}

// 0x88: 00, RAM address, byte count, 8-bit sum, algorithm. The program in
// programmer RAM goes to the target when its sum agrees.
void BootDownload(Programmer& p, const Command& c, Reply& r) {
  if (!NeedsZeroFirst(c, 9, r)) return;
  TargetDevice& t = Target(p);
  if (!Entered(t, r)) return;
  const std::uint32_t ram = c.Dword(1), count = c.Word(5);
  if (!p.CheckRam(ram, count, r)) return;
  const auto& mem = p.State().ram;
  const std::vector<std::uint8_t> program(mem.begin() + ram, mem.begin() + ram + count);
  const auto sum = static_cast<std::uint8_t>(std::accumulate(program.begin(), program.end(), 0u));
  if (sum != c.Byte(7)) {
    r.Fail(target_status::kBootSumMismatch);
    return;
  }
  t.bootProgram = program;
  ++t.bootDownloads;
}

// 0x89: 00. The status register (SRD).
void StatusRead(Programmer& p, const Command& c, Reply& r) {
  if (NeedsZeroFirst(c, 1, r)) r.PutWord(Target(p).statusRegister);
}

// 0x8B: 00, address, data word, algorithm.
void CustomProgram(Programmer& p, const Command& c, Reply& r) {
  if (!NeedsZeroFirst(c, 8, r)) return;
  TargetDevice& t = Target(p);
  if (!Accessible(t, r)) return;
  const std::uint32_t address = c.Dword(1);
  if (t.AreaAt(address) && t.Locked(address)) {
    r.Fail(target_status::kLockBitDefect);
    return;
  }
  t.ProgramWord(address, c.Word(5));
}

// 0x8C: 00, address, algorithm. One data word; words in the flash need the
// ID collation, protect words outside it only the entry.
void CustomRead(Programmer& p, const Command& c, Reply& r) {
  if (!NeedsZeroFirst(c, 6, r)) return;
  TargetDevice& t = Target(p);
  const std::uint32_t address = c.Dword(1);
  if (!Entered(t, r)) return;
  if (t.AreaAt(address) && !Accessible(t, r)) return;
  r.PutWord(t.Word(address));
}

// 0x8D: mode (bit 0 write; a write sets the bit on, off with bit 1),
// address, algorithm. One byte: the bit, 01 on, 00 off.
void BpBitSet(Programmer& p, const Command& c, Reply& r) {
  if (!Needs(c, 6, r)) return;
  TargetDevice& t = Target(p);
  if (!Accessible(t, r)) return;
  const std::uint32_t address = c.Dword(1);
  if (!t.AreaAt(address)) {
    r.Fail(target_status::kOutsideFlash);
    return;
  }
  if (c.First() & 0x01) t.SetBp(address, (c.First() & 0x02) == 0);
  r.PutByte(t.BpOn(address) ? 1 : 0);
}

}  // namespace

TargetDevice& Target(Programmer& programmer) { return *programmer.State().target; }

void RegisterDeviceCommands(Programmer& programmer) {
  programmer.State().target = std::make_shared<TargetDevice>(programmer.Options());
  programmer.Register(0x80, DeviceEntry);
  programmer.Register(0x85, IdCollation);
  programmer.Register(0x86, BootRead);
  programmer.Register(0x87, BootVersion);
  programmer.Register(0x88, BootDownload);
  programmer.Register(0x89, StatusRead);
  programmer.Register(0x8B, CustomProgram);
  programmer.Register(0x8C, CustomRead);
  programmer.Register(0x8D, BpBitSet);
}

}  // namespace emu
