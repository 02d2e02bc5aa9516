#include "device/HexFileInfo.h"

#include <cstdint>

#include "device/HexRecords.h"

void CHexFileInfo::Add(DWORD address, DWORD announced, std::string_view data) {
  if (address < lowestAddress) lowestAddress = address;
  byteCount += announced;
  // Only the bytes the line really holds are summed.
  std::size_t present = hexrec::BytesPresent(data);
  if (present > announced) present = announced;
  byteSum = static_cast<BYTE>(byteSum + hexrec::SumBytes(data, present));
}

void CHexFileInfo::ScanIntel(hexrec::LineReader& file, std::string_view line) {
  DWORD base = 0;
  hexrec::IntelLine rec;
  do {
    if (!hexrec::ParseIntelLine(line, rec)) continue;
    switch (rec.type) {
      case 0x00:
      case 0x81:
        Add(base + rec.address, rec.byteCount, rec.data);
        break;
      case 0x02:  // extended segment address: paragraph number
        base = hexrec::HexField(line, 9, 4) << 4;
        break;
      case 0x04:  // extended linear address: upper 16 bits
        base = hexrec::HexField(line, 9, 4) << 16;
        break;
      default:
        break;
    }
  } while (file.Next(line));
}

void CHexFileInfo::ScanMotorola(hexrec::LineReader& file, std::string_view line) {
  hexrec::SRecordLine rec;
  do {
    if (hexrec::ParseSRecordLine(line, rec)) Add(rec.address, rec.dataBytes, rec.data);
  } while (file.Next(line));
}

int CHexFileInfo::Scan(const std::string& path) {
  // Large files: read in blocks rather than line by line through stdio.
  hexrec::LineReader file;
  if (!file.Open(path)) return kScanOpenFailed;
  std::string_view first;
  if (!file.Next(first) || first.empty() || (first[0] != ':' && first[0] != 'S')) return kScanFormatError;
  lowestAddress = 0xFFFFFFFF;
  byteSum = 0;
  byteCount = 0;
  if (first[0] == ':') ScanIntel(file, first);
  else ScanMotorola(file, first);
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
    if (wanted < first || last < kVersionAddress || last < wanted) continue;
    for (; wanted <= last; ++wanted) {
      text.push_back(static_cast<char>(hexrec::DataByte(rec.data, static_cast<std::size_t>(wanted - first))));
      if (text.size() == kVersionLength) return text;
    }
  }
  return "NONE";
}
