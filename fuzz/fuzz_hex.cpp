// The HEX-file scanner and the firmware version reader on arbitrary input.
#include <cstddef>
#include <cstdint>

#include "device/HexFileInfo.h"
#include "fuzz/FuzzFile.h"
#include "platform/TextFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzzfile::Write("fuzz.hex", data, size);
  CHexFileInfo info;
  info.Scan(path);
  platform::TextReader file;
  if (file.Open(path)) CHexFileInfo::ReadVersionString(file);
  return 0;
}
