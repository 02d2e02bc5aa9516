// The whole-file S-record check and the record field readers on arbitrary
// input: the file check, the same lines through the line checker, and every
// line through the Intel and S-record parsers.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "device/HexRecords.h"
#include "device/SRecordFileCheck.h"
#include "fuzz/FuzzFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzzfile::Write("fuzz.mot", data, size);
  const hexrec::SRecordFileCheck check = hexrec::CheckSRecordFile(path);
  hexrec::SRecordProblemText(check.problem);

  hexrec::LineReader reader;
  if (!reader.Open(path)) return 0;
  hexrec::SRecordChecker checker;
  bool checking = true;
  std::string_view line;
  while (reader.Next(line)) {
    if (checking) checking = checker.Line(line);
    hexrec::SRecordLine record;
    if (hexrec::ParseSRecordLine(line, record)) {
      const std::size_t present = hexrec::BytesPresent(record.data);
      for (std::size_t i = 0; i < present; ++i) hexrec::DataByte(record.data, i);
      hexrec::SumBytes(record.data, present < record.dataBytes ? present : record.dataBytes);
    }
    hexrec::IntelLine intel;
    if (hexrec::ParseIntelLine(line, intel)) {
      const std::size_t present = hexrec::BytesPresent(intel.data);
      hexrec::SumBytes(intel.data, present < intel.byteCount ? present : intel.byteCount);
    }
    hexrec::HexField(line, line.size() / 2, 8);
  }
  checker.Finish();
  return 0;
}
