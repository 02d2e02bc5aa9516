#include "device/HexRecords.h"

#include <cstring>
#include <utility>

#include "platform/RegularFile.h"
#include "platform/Strings.h"

namespace hexrec {

namespace {

// Digit values, -1 for every other character.
struct HexTable {
  signed char v[256];
  constexpr HexTable() : v() {
    for (int i = 0; i < 256; ++i) v[i] = -1;
    for (int i = 0; i < 10; ++i) v['0' + i] = static_cast<signed char>(i);
    for (int i = 0; i < 6; ++i) {
      v['A' + i] = static_cast<signed char>(10 + i);
      v['a' + i] = static_cast<signed char>(10 + i);
    }
  }
};
constexpr HexTable kHex;

inline int Digit(char c) { return kHex.v[static_cast<unsigned char>(c)]; }

const char kUpper[] = "0123456789ABCDEF";

void AppendHex(std::string& s, DWORD value, int digits) {
  for (int i = digits - 1; i >= 0; --i) s.push_back(kUpper[(value >> (4 * i)) & 0xF]);
}

}  // namespace

DWORD HexField(std::string_view s, std::size_t pos, std::size_t width) {
  if (pos >= s.size()) return 0;
  std::string_view field = s.substr(pos, width);
  // Plain digits (the usual case) read directly; anything else (blanks, a
  // "0x", a stray character) goes through the one reader for its rules.
  DWORD value = 0;
  for (char c : field) {
    int d = Digit(c);
    if (d < 0) return platform::ParseHex32(field);
    value = (value << 4) | static_cast<DWORD>(d);
  }
  return value;
}

BYTE DataByte(std::string_view data, std::size_t i) {
  std::size_t pos = 2 * i;
  if (pos + 1 < data.size()) {
    int hi = Digit(data[pos]), lo = Digit(data[pos + 1]);
    if (hi >= 0 && lo >= 0) return static_cast<BYTE>((hi << 4) | lo);
  }
  return static_cast<BYTE>(HexField(data, pos, 2));
}

BYTE SumBytes(std::string_view data, std::size_t count) {
  const char* p = data.data();
  std::size_t whole = data.size() / 2;
  if (whole > count) whole = count;
  unsigned sum = 0;
  std::size_t i = 0;
  for (; i < whole; ++i) {
    int hi = Digit(p[2 * i]), lo = Digit(p[2 * i + 1]);
    if ((hi | lo) < 0) break;
    sum += static_cast<unsigned>((hi << 4) | lo);
  }
  for (; i < count; ++i) sum += DataByte(data, i);  // anything unusual: the general rule
  return static_cast<BYTE>(sum);
}

bool ParseIntelLine(std::string_view line, IntelLine& out) {
  if (line.size() < 11) return false;
  out.byteCount = HexField(line, 1, 2);
  out.address = HexField(line, 3, 4);
  out.type = HexField(line, 7, 2);
  out.data = line.substr(9, 2 * static_cast<std::size_t>(out.byteCount));
  return true;
}

bool ParseSRecordLine(std::string_view line, SRecordLine& out) {
  if (line.size() < 10) return false;
  std::size_t addressDigits;
  DWORD overhead;
  switch (line[1]) {
    case '1': addressDigits = 4; overhead = 3; break;
    case '2': addressDigits = 6; overhead = 4; break;
    case '3': addressDigits = 8; overhead = 5; break;
    default: return false;
  }
  out.kind = line[1];
  out.count = HexField(line, 2, 2);
  out.address = HexField(line, 4, addressDigits);
  out.dataBytes = out.count > overhead ? out.count - overhead : 0;
  std::size_t dataPos = 4 + addressDigits;
  out.data = dataPos < line.size() ? line.substr(dataPos, 2 * static_cast<std::size_t>(out.dataBytes))
                                   : std::string_view();
  return true;
}

void AppendIntelRecord(std::string& s, BYTE type, WORD address, const BYTE* data,
                       std::size_t count) {
  s.push_back(':');
  BYTE sum = static_cast<BYTE>(count + (address >> 8) + (address & 0xFF) + type);
  AppendHex(s, static_cast<DWORD>(count & 0xFF), 2);
  AppendHex(s, address, 4);
  AppendHex(s, type, 2);
  for (std::size_t i = 0; i < count; ++i) {
    AppendHex(s, data[i], 2);
    sum = static_cast<BYTE>(sum + data[i]);
  }
  AppendHex(s, static_cast<BYTE>(0x100 - sum), 2);
}

void AppendSRecord(std::string& s, char kind, DWORD address, const BYTE* data, std::size_t count) {
  int addressBytes = 2;
  if (kind == '2' || kind == '8') addressBytes = 3;
  if (kind == '3' || kind == '7') addressBytes = 4;
  s.push_back('S');
  s.push_back(kind);
  DWORD length = static_cast<DWORD>(addressBytes + count + 1);
  BYTE sum = static_cast<BYTE>(length);
  AppendHex(s, length & 0xFF, 2);
  AppendHex(s, address, 2 * addressBytes);
  for (int i = 0; i < addressBytes; ++i) sum = static_cast<BYTE>(sum + ((address >> (8 * i)) & 0xFF));
  for (std::size_t i = 0; i < count; ++i) {
    AppendHex(s, data[i], 2);
    sum = static_cast<BYTE>(sum + data[i]);
  }
  AppendHex(s, static_cast<BYTE>(~sum), 2);
}

std::string IntelRecord(BYTE type, WORD address, const BYTE* data, std::size_t count) {
  std::string s;
  s.reserve(11 + 2 * count);
  AppendIntelRecord(s, type, address, data, count);
  return s;
}

std::string SRecord(char kind, DWORD address, const BYTE* data, std::size_t count) {
  std::string s;
  s.reserve(14 + 2 * count);
  AppendSRecord(s, kind, address, data, count);
  return s;
}

namespace {
constexpr std::size_t kBlock = 256 * 1024;
}  // namespace

bool LineReader::Open(const std::string& path) {
  Close();
  file_ = platform::OpenRegularFileStream(path);
  if (!file_) return false;
  if (capacity_ < kBlock) {
    buffer_.reset(new char[kBlock]);
    capacity_ = kBlock;
  }
  begin_ = end_ = 0;
  eof_ = false;
  return true;
}

void LineReader::Close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

bool LineReader::Next(std::string_view& line) {
  if (!file_) return false;
  for (;;) {
    const char* base = buffer_.get();
    if (anyLineEnd_) {
      const char* p = base + begin_;
      const char* stop = base + end_;
      while (p != stop && *p != '\n' && *p != '\r') ++p;
      // A CR as the last byte read may be the first half of CR LF.
      if (p != stop && !(*p == '\r' && p + 1 == stop && !eof_)) {
        const std::size_t at = static_cast<std::size_t>(p - base);
        line = std::string_view(base + begin_, at - begin_);
        begin_ = at + 1;
        if (*p == '\r' && begin_ < end_ && base[begin_] == '\n') ++begin_;
        return true;
      }
    } else if (const void* lf = std::memchr(base + begin_, '\n', end_ - begin_)) {
      std::size_t at = static_cast<std::size_t>(static_cast<const char*>(lf) - base);
      line = std::string_view(base + begin_, at - begin_);
      begin_ = at + 1;
      break;
    }
    if (eof_) {
      if (begin_ == end_) return false;
      line = std::string_view(base + begin_, end_ - begin_);
      begin_ = end_;
      if (anyLineEnd_ && !line.empty() && line.back() == '\r') line.remove_suffix(1);
      return true;
    }
    // Keep the unfinished line at the front; a line longer than the buffer
    // makes it grow.
    std::memmove(buffer_.get(), base + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
    if (end_ == capacity_) {
      std::unique_ptr<char[]> bigger(new char[capacity_ * 2]);
      std::memcpy(bigger.get(), buffer_.get(), end_);
      buffer_ = std::move(bigger);
      capacity_ *= 2;
    }
    std::size_t n = std::fread(buffer_.get() + end_, 1, capacity_ - end_, file_);
    if (n == 0) eof_ = true;
    end_ += n;
  }
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return true;
}

// ---- Checked records ----

namespace {

bool IsLineBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }
constexpr char kEndOfFileMark = 0x1A;

// Value of the two digits at `pos` (both known to be digits).
inline unsigned PairAt(std::string_view s, std::size_t pos) {
  return static_cast<unsigned>(Digit(s[pos]) << 4 | Digit(s[pos + 1]));
}

// Address bytes of the S record types '0' to '9'; 0 for S4, which does not exist.
constexpr std::size_t kSAddressBytes[10] = {2, 2, 3, 4, 0, 2, 3, 4, 3, 2};

}  // namespace

std::string HexProblemText(HexProblem problem) {
  switch (problem) {
    case HexProblem::kNone: return "no fault";
    case HexProblem::kOpenFailed: return "the file cannot be opened";
    case HexProblem::kNoRecord: return "the first line is not a record";
    case HexProblem::kNotARecord: return "the line is not a record";
    case HexProblem::kTooShort: return "the record is too short";
    case HexProblem::kNotHex: return "a character is not a hexadecimal digit";
    case HexProblem::kBadType: return "the record type is unknown";
    case HexProblem::kBadCount: return "the byte count does not match the record";
    case HexProblem::kBadChecksum: return "the checksum is wrong";
    case HexProblem::kAfterEndMark: return "a line follows the end-of-file mark";
  }
  return "";
}

HexProblem ParseHexRecord(std::string_view line, bool intel, HexRecord& out) {
  out.intel = intel;
  if (line.empty() || line[0] != (intel ? ':' : 'S')) return HexProblem::kNotARecord;
  std::size_t digitsAt = 1;
  std::size_t addressBytes = 2;
  if (!intel) {
    if (line.size() < 2) return HexProblem::kTooShort;
    const char t = line[1];
    if (t < '0' || t > '9' || t == '4') return HexProblem::kBadType;
    out.type = static_cast<DWORD>(t - '0');
    addressBytes = kSAddressBytes[out.type];
    digitsAt = 2;
  }
  for (std::size_t i = digitsAt; i < line.size(); ++i)
    if (Digit(line[i]) < 0) return HexProblem::kNotHex;
  // Smallest record: count, address (and Intel type), checksum.
  const std::size_t smallest = digitsAt + 2 * (1 + addressBytes + (intel ? 1 : 0) + 1);
  if (line.size() < smallest) return HexProblem::kTooShort;
  const unsigned count = PairAt(line, digitsAt);
  unsigned sum = 0;
  if (intel) {
    if (line.size() != 11 + 2 * static_cast<std::size_t>(count)) return HexProblem::kBadCount;
    for (std::size_t i = 1; i < line.size(); i += 2) sum += PairAt(line, i);
    if ((sum & 0xFF) != 0) return HexProblem::kBadChecksum;
    out.address = PairAt(line, 3) << 8 | PairAt(line, 5);
    out.type = PairAt(line, 7);
    if ((out.type == 0x02 || out.type == 0x04 || out.type == 0xFF) && count != 2)
      return HexProblem::kBadCount;  // a base record carries exactly one 16-bit value
    out.data = line.substr(9, 2 * static_cast<std::size_t>(count));
    return HexProblem::kNone;
  }
  if (line.size() != 4 + 2 * static_cast<std::size_t>(count) || count < addressBytes + 1)
    return HexProblem::kBadCount;
  for (std::size_t i = 2; i + 2 < line.size(); i += 2) sum += PairAt(line, i);
  if (((~sum) & 0xFF) != PairAt(line, line.size() - 2)) return HexProblem::kBadChecksum;
  DWORD address = 0;
  for (std::size_t i = 0; i < addressBytes; ++i) address = address << 8 | PairAt(line, 4 + 2 * i);
  out.address = address;
  const std::size_t dataAt = 4 + 2 * addressBytes;
  out.data = line.substr(dataAt, line.size() - 2 - dataAt);
  return HexProblem::kNone;
}

bool IntelBaseOf(const HexRecord& record, DWORD& base) {
  if (!record.intel || record.Count() < 2) return false;
  const DWORD value = PairAt(record.data, 0) << 8 | PairAt(record.data, 2);
  switch (record.type) {
    case 0x02: base = value << 4; return true;   // extended segment address
    case 0x04:                                   // extended linear address
    case 0xFF: base = value << 16; return true;  // the programmer's own base record
    default: return false;
  }
}

bool HexFileReader::Open(const std::string& path) {
  problem_ = HexProblem::kNone;
  line_ = 0;
  endMark_ = false;
  if (!lines_.Open(path)) return Fail_(HexProblem::kOpenFailed);
  if (!lines_.Next(first_) || first_.empty() || (first_[0] != ':' && first_[0] != 'S')) {
    line_ = 1;
    return Fail_(HexProblem::kNoRecord);
  }
  intel_ = first_[0] == ':';
  pendingFirst_ = true;
  return true;
}

bool HexFileReader::Fail_(HexProblem problem) {
  problem_ = problem;
  lines_.Close();
  return false;
}

bool HexFileReader::Next(HexRecord& record) {
  if (problem_ != HexProblem::kNone) return false;
  for (;;) {
    std::string_view line;
    if (pendingFirst_) {
      line = first_;
      pendingFirst_ = false;
    } else if (!lines_.Next(line)) {
      return false;
    }
    ++line_;
    while (!line.empty() && IsLineBlank(line.back())) line.remove_suffix(1);
    if (!line.empty() && line.back() == kEndOfFileMark && !endMark_) {
      // The mark ends the text; the line before it is read as usual.
      endMark_ = true;
      line.remove_suffix(1);
      while (!line.empty() && IsLineBlank(line.back())) line.remove_suffix(1);
    } else if (endMark_ && !line.empty()) {
      return Fail_(HexProblem::kAfterEndMark);
    }
    if (line.empty()) continue;
    const HexProblem problem = ParseHexRecord(line, intel_, record);
    if (problem != HexProblem::kNone) return Fail_(problem);
    return true;
  }
}

}  // namespace hexrec
