// Programmer-RAM commands 0x30 to 0x36 and the firmware program 0x53.
// Words in RAM are little-endian: the low byte at the even address.
#include <algorithm>
#include <cstring>
#include <numeric>

#include "emulator/Programmer.h"

namespace emu {
namespace {

// Two-plane devices keep the high bits of each data word in a second plane.
struct PlaneLayout {
  std::uint32_t offset;
  std::uint32_t lowMask, highMask, shift;
};
constexpr PlaneLayout k720{0x1000, 0xFF, 0x01, 8};
constexpr PlaneLayout k4500{0x4000, 0x1F, 0x1F, 5};

bool Needs(const Command& c, std::size_t n, Reply& r) {
  if (c.Size() == n) return true;
  r.Fail(status::kBadParameterCount);
  return false;
}

bool WordAligned(std::uint32_t start, std::uint32_t length, Reply& r) {
  if (start % 2 == 0 && length % 2 == 0) return true;
  r.Fail(status::kMisaligned);
  return false;
}

std::uint16_t WordAt(const std::vector<std::uint8_t>& ram, std::uint32_t a) {
  return static_cast<std::uint16_t>(ram[a] | ram[a + 1] << 8);
}

std::uint32_t ByteSum(const std::uint8_t* begin, const std::uint8_t* end) {
  return std::accumulate(begin, end, std::uint32_t{0});
}

// CRC-16 with the CCITT polynomial 0x1021, most significant bit first,
// starting from the value the host passes.
std::uint16_t Crc16(const std::uint8_t* p, std::size_t n, std::uint16_t crc) {
  for (std::size_t i = 0; i < n; ++i) {
    crc = static_cast<std::uint16_t>(crc ^ p[i] << 8);
    for (int bit = 0; bit < 8; ++bit)
      crc = static_cast<std::uint16_t>(crc & 0x8000 ? crc << 1 ^ 0x1021 : crc << 1);
  }
  return crc;
}

// 0x30: type, start, length, data word -> 32-bit sum (low word, high word).
void RamSum(Programmer& p, const Command& c, Reply& r) {
  if (!Needs(c, 11, r)) return;
  std::uint32_t start = c.Dword(1), length = c.Dword(5);
  const std::vector<std::uint8_t>& ram = p.State().ram;
  if (c.First() > 4) {
    r.Fail(status::kUnknownType);
    return;
  }
  if (!p.CheckRam(start, length, r)) return;
  const std::uint8_t* first = ram.data() + start;
  std::uint32_t sum = 0;
  switch (c.First()) {
    case 0:
      sum = ByteSum(first, first + length);
      break;
    case 1:
      if (!WordAligned(start, length, r)) return;
      for (std::uint32_t a = start; a < start + length; a += 2) sum += WordAt(ram, a);
      break;
    case 2:
    case 3: {
      const PlaneLayout& plane = c.First() == 2 ? k720 : k4500;
      if (start + length > plane.offset || !p.CheckRam(start + plane.offset, length, r)) {
        r.Fail(status::kOutsideRam);
        return;
      }
      for (std::uint32_t a = start; a < start + length; ++a)
        sum += (ram[a] & plane.lowMask) | (ram[a + plane.offset] & plane.highMask) << plane.shift;
      break;
    }
    case 4:
      sum = Crc16(first, length, c.Word(9));
      break;
  }
  r.PutSum32(sum);
}

// 0x31: 00 copy, 01 move (the source bytes outside the destination become
// 0xFF); source, destination, length.
void CopyMove(Programmer& p, const Command& c, Reply& r) {
  if (!Needs(c, 13, r)) return;
  if (c.First() > 1) {
    r.Fail(status::kUnknownType);
    return;
  }
  std::uint32_t source = c.Dword(1), dest = c.Dword(5), length = c.Dword(9);
  if (!p.CheckRam(source, length, r) || !p.CheckRam(dest, length, r)) return;
  std::vector<std::uint8_t>& ram = p.State().ram;
  std::memmove(ram.data() + dest, ram.data() + source, length);
  if (c.First() == 1) {
    for (std::uint32_t a = source; a < source + length; ++a)
      if (a < dest || a >= dest + length) ram[a] = 0xFF;
  }
}

// 0x32: 00 write, 01 read, 03 streamed read; start, length.
void Transfer(Programmer& p, const Command& c, Reply& r) {
  if (!Needs(c, 9, r)) return;
  std::uint8_t type = c.First();
  if (type != 0 && type != 1 && type != 3) {
    r.Fail(status::kUnknownType);
    return;
  }
  std::uint32_t start = c.Dword(1), length = c.Dword(5);
  if (!p.CheckRam(start, length, r)) return;
  DataPhase& phase = r.phase;
  phase.length = length;
  if (type == 0) {
    phase.kind = DataPhase::Kind::kFromHost;
    phase.done = [start](Programmer& pr, const std::vector<std::uint8_t>& bytes, Reply& closing) {
      std::vector<std::uint8_t>& ram = pr.State().ram;
      std::size_t n = std::min<std::size_t>(bytes.size(), ram.size() - start);
      std::copy(bytes.begin(), bytes.begin() + n, ram.begin() + start);
      closing.PutSum32(ByteSum(bytes.data(), bytes.data() + bytes.size()));
    };
    return;
  }
  const std::vector<std::uint8_t>& ram = p.State().ram;
  phase.kind = DataPhase::Kind::kToHost;
  phase.streamed = type == 3;
  phase.bytes.assign(ram.begin() + start, ram.begin() + start + length);
  std::uint32_t sum = ByteSum(phase.bytes.data(), phase.bytes.data() + length);
  phase.done = [sum](Programmer&, const std::vector<std::uint8_t>&, Reply& closing) {
    closing.PutSum32(sum);
  };
  r.silent = phase.streamed;
}

// 0x33: mode 01 clears the whole RAM to 0xFF, mode 00 to 0x00.
void Clear(Programmer& p, const Command& c, Reply& r) {
  if (!Needs(c, 1, r)) return;
  if (c.First() > 1) {
    r.Fail(status::kUnknownType);
    return;
  }
  std::vector<std::uint8_t>& ram = p.State().ram;
  std::fill(ram.begin(), ram.end(), c.First() == 1 ? 0xFF : 0x00);
}

// 0x34 find and 0x35 fill: type (00 byte, 01 word), start, length, data.
bool DataRange(Programmer& p, const Command& c, Reply& r, std::uint32_t& start,
               std::uint32_t& length) {
  if (!Needs(c, 11, r)) return false;
  if (c.First() > 1) {
    r.Fail(status::kUnknownType);
    return false;
  }
  start = c.Dword(1);
  length = c.Dword(5);
  return p.CheckRam(start, length, r) && (c.First() == 0 || WordAligned(start, length, r));
}

void Find(Programmer& p, const Command& c, Reply& r) {
  std::uint32_t start = 0, length = 0;
  if (!DataRange(p, c, r, start, length)) return;
  const std::vector<std::uint8_t>& ram = p.State().ram;
  std::uint16_t data = c.Word(9);
  std::uint32_t step = c.First() == 0 ? 1 : 2;
  for (std::uint32_t a = start; a < start + length; a += step) {
    bool hit = step == 1 ? ram[a] == (data & 0xFF) : WordAt(ram, a) == data;
    if (hit) {
      r.PutDword(a);
      return;
    }
  }
  r.Fail(status::kNotFound);
}

void Fill(Programmer& p, const Command& c, Reply& r) {
  std::uint32_t start = 0, length = 0;
  if (!DataRange(p, c, r, start, length)) return;
  std::vector<std::uint8_t>& ram = p.State().ram;
  std::uint16_t data = c.Word(9);
  for (std::uint32_t a = start; a < start + length; ++a)
    ram[a] = static_cast<std::uint8_t>(c.First() == 0 || a % 2 == 0 ? data : data >> 8);
}

// 0x36: 00; start, length: the two bytes of every word change places.
void Exchange(Programmer& p, const Command& c, Reply& r) {
  if (!Needs(c, 9, r)) return;
  if (c.First() != 0) {
    r.Fail(status::kUnknownType);
    return;
  }
  std::uint32_t start = c.Dword(1), length = c.Dword(5);
  if (!p.CheckRam(start, length, r) || !WordAligned(start, length, r)) return;
  std::vector<std::uint8_t>& ram = p.State().ram;
  for (std::uint32_t a = start; a < start + length; a += 2) std::swap(ram[a], ram[a + 1]);
}

// 0x53: the programmer writes its own firmware from RAM. A version text
// "X.YY.ZZ" at RAM address 0x2A (where the firmware file keeps it) becomes
// the monitor version (firmware program) or the system version (mode 01).
void FirmwareProgram(Programmer& p, const Command& c, Reply& r) {
  if (!Needs(c, 1, r)) return;
  ProgrammerState& s = p.State();
  ++s.firmwarePrograms;
  s.firmwareMode = c.First();
  constexpr std::uint32_t kVersionAt = 0x2A;
  if (s.ram.size() < kVersionAt + 7) return;
  std::string text(s.ram.begin() + kVersionAt, s.ram.begin() + kVersionAt + 7);
  Version v{};
  if (text[1] == '.' && text[4] == '.' && ParseVersion(text, v))
    (c.First() == 1 ? s.systemVersion : s.monitorVersion) = v;
}

}  // namespace

void RegisterRamCommands(Programmer& p) {
  p.Register(0x30, RamSum);
  p.Register(0x31, CopyMove);
  p.Register(0x32, Transfer);
  p.Register(0x33, Clear);
  p.Register(0x34, Find);
  p.Register(0x35, Fill);
  p.Register(0x36, Exchange);
  p.Register(0x53, FirmwareProgram);
}

}  // namespace emu
