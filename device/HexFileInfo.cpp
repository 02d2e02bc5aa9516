/*
 * Scan walks the records of a HEX file once, gathering address range, count and sum in locals, and
 * fills the result members only after the reader has ended without a problem. ReadVersionString
 * works independently of it on an open text file and skips lines that do not parse.
 */
#include "device/HexFileInfo.h"

#include <cstdint>

#include "device/HexRecords.h"

int CHexFileInfo::Scan(const std::string& path) {
  hexrec::HexFileReader file;
  problem = hexrec::HexProblem::kNone;
  problemLine = 0;
  if (!file.Open(path)) {
    problem = file.Problem();
    problemLine = file.Line();
    // Any other problem while opening counts as a format error.
    return problem == hexrec::HexProblem::kOpenFailed ? kScanOpenFailed : kScanFormatError;
  }
  DWORD lowest = 0xFFFFFFFF, count = 0, base = 0;
  std::uint64_t end = 0;  // one past the highest data byte
  BYTE sum = 0;
  hexrec::HexRecord record;
  while (file.Next(record)) {
    if (hexrec::IntelBaseOf(record, base)) continue;
    if (!record.IsData()) continue;
    const DWORD address = (record.intel ? base : 0) + record.address;
    if (address < lowest) lowest = address;
    // In 64 bits, 16 bytes at 0xFFFFFFF0 end at 0x100000000; 32 bits would wrap to 0.
    const std::uint64_t recordEnd = std::uint64_t{address} + record.Count();
    if (recordEnd > end) end = recordEnd;
    count += record.Count();
    sum = static_cast<BYTE>(sum + hexrec::SumBytes(record.data, record.Count()));
  }
  // Next ends the loop both at the end of the file and at a bad record; only Problem tells them
  // apart.
  if (file.Problem() != hexrec::HexProblem::kNone) {
    problem = file.Problem();
    problemLine = file.Line();
    return kScanFormatError;
  }
  lowestAddress = lowest;
  byteSum = sum;
  byteCount = count;
  span = end <= lowest ? 0 : end - lowest;
  return kScanOk;
}

std::string CHexFileInfo::ReadVersionString(platform::TextReader& file) {
  std::uint64_t wanted = kVersionAddress;
  std::string text;
  std::string line;
  hexrec::SRecordLine rec;
  while (file.ReadLine(line)) {
    if (!hexrec::ParseSRecordLine(line, rec)) continue;
    // The bytes the record really holds; 64-bit so that a record at the top
    // of the address space cannot wrap round.
    std::uint64_t present = hexrec::BytesPresent(rec.data);
    if (present > rec.dataBytes) present = rec.dataBytes;
    if (present == 0) continue;
    std::uint64_t first = rec.address;
    std::uint64_t last = first + present - 1;
    // The text may span records, but only in ascending order without a gap: a record for 0xFC0020
    // to 0xFC002F gives six characters, and the seventh must come from one holding 0xFC0030.
    if (wanted < first || last < kVersionAddress || last < wanted) continue;
    for (; wanted <= last; ++wanted) {
      text.push_back(static_cast<char>(hexrec::DataByte(rec.data, static_cast<std::size_t>(wanted - first))));
      if (text.size() == kVersionLength) return text;
    }
  }
  return "NONE";
}
