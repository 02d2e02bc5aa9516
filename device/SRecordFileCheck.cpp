#include "device/SRecordFileCheck.h"

#include "device/HexRecords.h"
#include "platform/Strings.h"

namespace hexrec {

namespace {

bool IsTrailingBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// Address bytes of each record type ('0' to '9'); 0 for S4, which does not exist.
constexpr std::size_t kAddressBytes[10] = {2, 2, 3, 4, 0, 2, 3, 4, 3, 2};

}  // namespace

bool SRecordChecker::Line(std::string_view line) {
  if (!result_) return false;
  ++lines_;
  while (!line.empty() && IsTrailingBlank(line.back())) line.remove_suffix(1);
  if (line.empty()) return true;

  auto refuse = [this](SRecordFileCheck::Problem problem) {
    result_.problem = problem;
    result_.line = lines_;
    return false;
  };
  if (ended_) return refuse(SRecordFileCheck::kAfterEnd);
  if (line[0] != 'S') return refuse(SRecordFileCheck::kNotARecord);
  if (line.size() < 2 || line[1] < '0' || line[1] > '9' || line[1] == '4')
    return refuse(SRecordFileCheck::kBadType);
  const int type = line[1] - '0';
  const std::string_view digits = line.substr(2);
  for (char c : digits) {
    if (platform::HexValue(c) < 0) return refuse(SRecordFileCheck::kNotHex);
  }
  const std::size_t addressBytes = kAddressBytes[type];
  // Count, address, checksum.
  if (digits.size() % 2 != 0 || digits.size() / 2 < addressBytes + 2)
    return refuse(SRecordFileCheck::kBadLength);

  const std::size_t bytes = digits.size() / 2;
  auto byteAt = [&digits](std::size_t i) {
    return static_cast<unsigned>(platform::HexValue(digits[2 * i]) * 16 + platform::HexValue(digits[2 * i + 1]));
  };
  if (byteAt(0) != bytes - 1) return refuse(SRecordFileCheck::kBadCount);
  unsigned sum = 0;
  for (std::size_t i = 0; i + 1 < bytes; ++i) sum += byteAt(i);
  if (((~sum) & 0xFF) != byteAt(bytes - 1)) return refuse(SRecordFileCheck::kBadChecksum);

  if (type >= 1 && type <= 3) {
    ++result_.dataRecords;
  } else if (type == 5 || type == 6) {
    std::size_t announced = 0;
    for (std::size_t i = 1; i <= addressBytes; ++i) announced = announced * 256 + byteAt(i);
    if (announced != result_.dataRecords) return refuse(SRecordFileCheck::kBadRecordCount);
  } else if (type >= 7) {
    ended_ = true;
  }
  return true;
}

SRecordFileCheck SRecordChecker::Finish() const {
  SRecordFileCheck result = result_;
  if (!result) return result;
  if (result.dataRecords == 0) result.problem = SRecordFileCheck::kNoData;
  else if (!ended_) result.problem = SRecordFileCheck::kNoEnd;
  return result;
}

SRecordFileCheck CheckSRecordLines(const std::vector<std::string>& lines) {
  SRecordChecker checker;
  for (const std::string& line : lines) {
    if (!checker.Line(line)) break;
  }
  return checker.Finish();
}

SRecordFileCheck CheckSRecordFile(const std::string& path) {
  LineReader file;
  if (!file.Open(path)) {
    SRecordFileCheck result;
    result.problem = SRecordFileCheck::kOpenFailed;
    return result;
  }
  SRecordChecker checker;
  std::string_view line;
  while (file.Next(line)) {
    if (!checker.Line(line)) break;
  }
  return checker.Finish();
}

std::string SRecordProblemText(SRecordFileCheck::Problem problem) {
  switch (problem) {
    case SRecordFileCheck::kOk: return "no fault";
    case SRecordFileCheck::kOpenFailed: return "the file cannot be opened";
    case SRecordFileCheck::kNotARecord: return "the line is not an S-record";
    case SRecordFileCheck::kBadType: return "the record type is unknown";
    case SRecordFileCheck::kNotHex: return "a character is not a hexadecimal digit";
    case SRecordFileCheck::kBadLength: return "the record is too short or has an odd length";
    case SRecordFileCheck::kBadCount: return "the byte count does not match the record";
    case SRecordFileCheck::kBadChecksum: return "the checksum is wrong";
    case SRecordFileCheck::kBadRecordCount: return "the record count does not match";
    case SRecordFileCheck::kNoData: return "the file holds no data record";
    case SRecordFileCheck::kNoEnd: return "the end record is missing";
    case SRecordFileCheck::kAfterEnd: return "a record follows the end record";
  }
  return "";
}

}  // namespace hexrec
