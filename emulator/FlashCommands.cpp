// The flash commands of the target: erase 0x81, read into RAM, sum read,
// blank check and verify 0x82, program and zero write 0x83, lock bits 0x84
// and the CRC 0x8E. Flash behaves as flash: an erase sets a block to 0xFF,
// programming only clears bits, so a 0 cannot be programmed back to 1 and
// the program's verify fails there. Stuck bits of the options read as
// their level whatever was erased or programmed.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "emulator/Programmer.h"
#include "emulator/TargetDevice.h"
#include "platform/Strings.h"

namespace emu {
namespace {

constexpr std::uint8_t kCmdErase = 0x81;
constexpr std::uint8_t kCmdFlashRead = 0x82;
constexpr std::uint8_t kCmdProgram = 0x83;
constexpr std::uint8_t kCmdBlockSet = 0x84;
constexpr std::uint8_t kCmdCrc = 0x8E;

constexpr std::uint8_t kEraseAddress = 0x00;  // the block at one address
constexpr std::uint8_t kEraseBlock = 0x01;
constexpr std::uint8_t kEraseQzRom = 0x11;
constexpr std::uint8_t kReadToRam = 0x00;
constexpr std::uint8_t kSumRead = 0x01;
constexpr std::uint8_t kBlankFirst = 0x10;  // 0x10 .. 0x1F: the blank check types
constexpr std::uint8_t kBlankLast = 0x1F;
constexpr std::uint8_t kVerify = 0x20;
constexpr std::uint8_t kProgram = 0x00;
constexpr std::uint8_t kZeroWrite = 0x80;
constexpr std::uint8_t kLockRead = 0x00;
constexpr std::uint8_t kLockWrite = 0x01;

constexpr std::uint32_t kGbdOpen = 0x800000FF;
constexpr std::uint32_t kGbdClose = 0x000000FF;

// Defect statuses (class and detail 1).
constexpr std::uint16_t kProgramDefect = 0x5001;
constexpr std::uint16_t kVerifyDefect = 0x5101;
constexpr std::uint16_t kBlankDefect = 0x5201;
constexpr std::uint16_t kEraseError = 0x5301;
constexpr std::uint16_t kGbdEraseError = 0x8051;

constexpr std::size_t kEraseParams = 10;  // type, address, algorithm, length
constexpr std::size_t kFlashParams = 18;  // type, start, RAM, length, algorithm, map
constexpr std::size_t kBlockSetParams = 6;
constexpr std::size_t kCrcParams = 10;

struct Range {
  std::uint32_t first = 0;
  std::uint32_t last = 0;
};

bool Needs(const Command& c, std::size_t n, Reply& r) {
  if (c.Size() == n) return true;
  r.Fail(status::kBadParameterCount);
  return false;
}

// The target must be entered (and its ID collated) before its flash is used.
bool Accessible(TargetDevice& t, Reply& r) {
  if (const std::uint16_t s = t.AccessStatus()) {
    r.Fail(s);
    return false;
  }
  return true;
}

// first .. first + length - 1 inside the flash areas (length not 0).
bool InFlash(const TargetDevice& t, std::uint32_t first, std::uint32_t length, Reply& r) {
  if (length == 0 || first + (length - 1) < first || !t.Covers(first, first + (length - 1))) {
    r.Fail(target_status::kOutsideFlash);
    return false;
  }
  return true;
}

// A cell as it reads: stuck bits show their level.
std::uint8_t Cell(const TargetDevice& t, std::uint32_t address) {
  std::uint8_t value = t.Byte(address);
  for (const StuckBit& s : t.Options().stuckBits) {
    if (s.address != address) continue;
    const std::uint8_t mask = static_cast<std::uint8_t>(1u << (s.bit & 7));
    value = static_cast<std::uint8_t>(s.level ? value | mask : value & ~mask);
  }
  return value;
}

std::vector<std::uint8_t> Cells(const TargetDevice& t, std::uint32_t first, std::uint32_t length) {
  std::vector<std::uint8_t> out(length);
  for (std::uint32_t i = 0; i < length; ++i) out[i] = Cell(t, first + i);
  return out;
}

std::uint32_t Sum(const std::vector<std::uint8_t>& bytes) {
  std::uint32_t sum = 0;
  for (std::uint8_t b : bytes) sum += b;
  return sum;
}

// The reply data of 0x82 and 0x83: defect address, RAM data, flash data (the
// byte at the defect address), then the 32-bit sum as low word, high word.
void PutFlashData(Reply& r, std::uint32_t sum, std::uint32_t address = 0, std::uint8_t ram = 0,
                  std::uint8_t flash = 0) {
  r.PutDword(address);
  r.PutWord(ram);
  r.PutWord(flash);
  r.PutSum32(sum);
}

// A defect reply: the status with its data bytes.
void Defect(Reply& r, std::uint16_t status, std::uint32_t address, std::uint8_t ram,
            std::uint8_t flash) {
  r = Reply();
  r.status = status;
  PutFlashData(r, 0, address, ram, flash);
}

// Lock bits count unless the last lock type setting (0x10/05) made them
// ineffective.
bool LocksEffective(Programmer& p) {
  const auto& settings = p.State().settings;
  const auto it = settings.find(0x05);
  return it == settings.end() || it->second.size() < 2 || it->second[1] == 0;
}

// The lock blocks that first .. last touches.
std::vector<std::uint32_t> LockBlocksIn(const TargetDevice& t, const Range& range) {
  std::vector<std::uint32_t> blocks;
  const std::uint32_t firstBlock = t.LockBlockOf(range.first);
  if (firstBlock != 0xFFFFFFFF) blocks.push_back(firstBlock);
  for (const CLockBlock& b : t.LockBlocks())
    if (b.address > range.first && b.address <= range.last &&
        std::find(blocks.begin(), blocks.end(), b.address) == blocks.end())
      blocks.push_back(b.address);
  return blocks;
}

bool AnyLocked(const TargetDevice& t, const Range& range) {
  for (std::uint32_t block : LockBlocksIn(t, range))
    if (t.Locked(block)) return true;
  return false;
}

// Every flash area of the area kind: BOOT for 1, every other for 0.
void AllOfArea(const TargetDevice& t, int area, std::vector<Range>& out) {
  for (const FlashArea& a : t.Areas())
    if ((a.code == kAreaBoot) == (area == 1)) out.push_back({a.start, a.end});
}

bool Take(std::vector<Range>& out, std::uint32_t first, std::uint32_t last) {
  out.push_back({first, last});
  return true;
}

// The block that an erase of one address names: the block-erase entry of
// that erase address, else the one whose block holds it, else the block
// range that holds it, else the whole flash area that holds it.
bool BlockAt(const TargetDevice& t, std::uint32_t address, std::vector<Range>& out) {
  const auto& blocks = t.EraseBlocks();
  for (const CEraseBlock& b : blocks)
    if (b.kind == ERASEKIND_BLOCK && b.address == address) return Take(out, b.start, b.end);
  for (const CEraseBlock& b : blocks)
    if (b.kind == ERASEKIND_BLOCK && b.start <= address && address <= b.end)
      return Take(out, b.start, b.end);
  for (const CEraseBlock& b : blocks)
    if (b.kind == ERASEKIND_BLOCK_RANGE && b.rangeStart <= address && address <= b.rangeEnd)
      return Take(out, b.rangeStart, b.rangeEnd);
  for (const FlashArea& a : t.Areas())
    if (a.Contains(address)) return Take(out, a.start, a.end);
  return false;
}

// What an erase packet erases.
bool EraseRanges(const TargetDevice& t, std::uint8_t type, std::uint32_t address,
                 std::uint32_t length, std::vector<Range>& out) {
  if (length != 0) {
    if (address + (length - 1) < address) return false;
    return Take(out, address, address + (length - 1));
  }
  switch (type) {
    case kEraseAddress: {
      // The all erase first: a block that starts at the all erase's
      // address does not make it a block erase.
      for (const CEraseBlock& b : t.EraseBlocks())
        if (b.kind == ERASEKIND_ALL && b.address == address) {
          AllOfArea(t, b.area, out);
          return true;
        }
      for (const CEraseBlock& b : t.EraseBlocks())
        if (b.kind == ERASEKIND_BLOCK && b.address == address)
          return Take(out, b.start, b.end);
      return BlockAt(t, address, out);
    }
    case kEraseBlock:
    case kEraseQzRom:
      return BlockAt(t, address, out);
    default: {  // any other type: the all erase of the area that holds the address
      const FlashArea* a = t.AreaAt(address);
      if (!a) return false;
      AllOfArea(t, a->code == kAreaBoot ? 1 : 0, out);
      return true;
    }
  }
}

// 0x81: type, address, algorithm, length.
void EraseCommand(Programmer& p, const Command& c, Reply& r) {
  if (!Needs(c, kEraseParams, r)) return;
  TargetDevice& t = Target(p);
  if (!Accessible(t, r)) return;
  const std::uint8_t type = c.First();
  const std::uint32_t address = c.Dword(1), length = c.Dword(6);
  const bool gbd = t.Device().gbdPresent != 0;
  // A generic boot device brackets its erases with two packets.
  if (gbd && type == kEraseBlock && length == 0 && (address == kGbdOpen || address == kGbdClose))
    return;
  std::vector<Range> ranges;
  if (!EraseRanges(t, type, address, length, ranges) || ranges.empty()) {
    r.Fail(target_status::kOutsideFlash);
    return;
  }
  const bool locks = LocksEffective(p);
  for (const Range& range : ranges)
    if (locks && AnyLocked(t, range)) {
      r.Fail(gbd ? kGbdEraseError : kEraseError);
      return;
    }
  bool erased = false;
  for (const Range& range : ranges) {
    erased = t.Erase(range.first, range.last) || erased;
    // Erasing with the lock bits ineffective clears them.
    if (!locks)
      for (std::uint32_t block : LockBlocksIn(t, range)) t.SetLocked(block, false);
  }
  if (!erased) r.Fail(target_status::kOutsideFlash);
}

// 0x82: type, start, RAM address, length, algorithm, map address (not used).
void FlashReadCommand(Programmer& p, const Command& c, Reply& r) {
  if (!Needs(c, kFlashParams, r)) return;
  TargetDevice& t = Target(p);
  const std::uint8_t type = c.First();
  const std::uint32_t start = c.Dword(1), ram = c.Dword(5), length = c.Dword(9);
  const bool blank = type >= kBlankFirst && type <= kBlankLast;
  if (type != kReadToRam && type != kSumRead && type != kVerify && !blank) {
    r.Fail(status::kUnknownType);
    return;
  }
  if (!Accessible(t, r) || !InFlash(t, start, length, r)) return;
  if ((type == kReadToRam || type == kVerify) && !p.CheckRam(ram, length, r)) return;
  const std::vector<std::uint8_t> flash = Cells(t, start, length);
  std::vector<std::uint8_t>& memory = p.State().ram;
  if (blank) {
    for (std::uint32_t i = 0; i < length; ++i)
      if (flash[i] != kBlank) return Defect(r, kBlankDefect, start + i, 0, flash[i]);
    PutFlashData(r, 0);
    return;
  }
  if (type == kVerify) {
    for (std::uint32_t i = 0; i < length; ++i)
      if (flash[i] != memory[ram + i])
        return Defect(r, kVerifyDefect, start + i, memory[ram + i], flash[i]);
  }
  if (type == kReadToRam) std::copy(flash.begin(), flash.end(), memory.begin() + ram);
  PutFlashData(r, Sum(flash));
}

// 0x83: type, start, RAM address, length, algorithm, map address (not used).
void ProgramCommand(Programmer& p, const Command& c, Reply& r) {
  if (!Needs(c, kFlashParams, r)) return;
  TargetDevice& t = Target(p);
  const std::uint8_t type = c.First();
  const std::uint32_t start = c.Dword(1), ram = c.Dword(5), length = c.Dword(9);
  if (type != kProgram && type != kZeroWrite) {
    r.Fail(status::kUnknownType);
    return;
  }
  if (!Accessible(t, r) || !InFlash(t, start, length, r)) return;
  std::vector<std::uint8_t> data(length, 0x00);  // a zero write takes no RAM
  if (type == kProgram) {
    if (!p.CheckRam(ram, length, r)) return;
    const std::vector<std::uint8_t>& memory = p.State().ram;
    std::copy(memory.begin() + ram, memory.begin() + ram + length, data.begin());
  }
  if (LocksEffective(p) && AnyLocked(t, {start, start + (length - 1)})) {
    r.Fail(target_status::kLockBitDefect);
    return;
  }
  t.Program(start, data);
  // The program's own verify: a bit that had to go from 0 to 1 (or a stuck
  // bit) is a defect at the first such cell.
  for (std::uint32_t i = 0; i < length; ++i) {
    const std::uint8_t now = Cell(t, start + i);
    if (now != data[i]) return Defect(r, kProgramDefect, start + i, data[i], now);
  }
  PutFlashData(r, Sum(data));
}

// 0x84: mode (0 read, 1 lock), block address, algorithm. The reply gives the
// lock state, 1 locked, 0 unlocked.
void BlockSetCommand(Programmer& p, const Command& c, Reply& r) {
  if (!Needs(c, kBlockSetParams, r)) return;
  TargetDevice& t = Target(p);
  const std::uint8_t mode = c.First();
  const std::uint32_t address = c.Dword(1);
  if (mode != kLockRead && mode != kLockWrite) {
    r.Fail(status::kUnknownType);
    return;
  }
  if (!Accessible(t, r)) return;
  const auto& blocks = t.LockBlocks();
  if (std::none_of(blocks.begin(), blocks.end(),
                   [&](const CLockBlock& b) { return b.address == address; })) {
    r.Fail(target_status::kOutsideFlash);
    return;
  }
  if (mode == kLockWrite) t.SetLocked(address, true);
  r.PutByte(t.Locked(address) ? 1 : 0);
}

// CRC-16, polynomial 0x1021, most significant bit first, from 0xFFFF: the
// programmer-RAM CRC (0x30 type 4) from the data word 0xFFFF gives the same.
std::uint16_t Crc16(const std::vector<std::uint8_t>& bytes) {
  std::uint16_t crc = 0xFFFF;
  for (std::uint8_t b : bytes) {
    crc = static_cast<std::uint16_t>(crc ^ b << 8);
    for (int bit = 0; bit < 8; ++bit)
      crc = static_cast<std::uint16_t>(crc & 0x8000 ? crc << 1 ^ 0x1021 : crc << 1);
  }
  return crc;
}

// 0x8E: 00, start, length, algorithm.
void CrcCommand(Programmer& p, const Command& c, Reply& r) {
  if (!Needs(c, kCrcParams, r)) return;
  TargetDevice& t = Target(p);
  if (c.First() != 0) {
    r.Fail(status::kUnknownType);
    return;
  }
  const std::uint32_t start = c.Dword(1), length = c.Dword(5);
  if (!Accessible(t, r) || !InFlash(t, start, length, r)) return;
  r.PutWord(Crc16(Cells(t, start, length)));
}

}  // namespace

void RegisterFlashCommands(Programmer& programmer) {
  programmer.Register(kCmdErase, EraseCommand);
  programmer.Register(kCmdFlashRead, FlashReadCommand);
  programmer.Register(kCmdProgram, ProgramCommand);
  programmer.Register(kCmdBlockSet, BlockSetCommand);
  programmer.Register(kCmdCrc, CrcCommand);
}

bool ParseStuckBits(std::string_view value, std::vector<StuckBit>& bits, std::string& error) {
  std::vector<StuckBit> parsed;
  std::size_t at = 0;
  while (at <= value.size()) {
    std::size_t comma = value.find(',', at);
    if (comma == std::string_view::npos) comma = value.size();
    const std::string_view item = value.substr(at, comma - at);
    const std::size_t c1 = item.find(':');
    const std::size_t c2 = c1 == std::string_view::npos ? c1 : item.find(':', c1 + 1);
    std::uint32_t address = 0, bit = 0, level = 0;
    if (c2 == std::string_view::npos ||
        !platform::ParseHex32Strict(item.substr(0, c1), address) ||
        !platform::ParseDec32Strict(item.substr(c1 + 1, c2 - c1 - 1), bit) || bit > 7 ||
        !platform::ParseDec32Strict(item.substr(c2 + 1), level) || level > 1) {
      error = "stuck-bit wants ADDRESS:BIT:LEVEL (bit 0-7, level 0 or 1): " + std::string(item);
      return false;
    }
    parsed.push_back({address, static_cast<std::uint8_t>(bit), level == 1});
    at = comma + 1;
  }
  bits = std::move(parsed);
  return true;
}

}  // namespace emu
