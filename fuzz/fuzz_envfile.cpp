// The environment setting file on arbitrary input: the lines as the
// document's reader takes them, the header test and every key it looks up,
// each value read as the reader reads it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzFile.h"
#include "operations/EnvironmentFile.h"
#include "platform/Strings.h"
#include "platform/TextFile.h"

namespace {

// The keys the reader looks up, in its order.
const char* const kKeys[] = {
    "Mcu Unit Code", "Device Name", "Clock Timing Bps", "Clock Timing", "Uart Bps",
    "Lock Type", "Mcu Clock", "Secret Address", "Secret Input Type", "Secret Code",
    "Secret Default ID Code Type", "Auto ID check", "T_VDD Output Type",
    "T_VDD Output Voltage", "RAM addr1", "RAM offset1", "RAM addr2", "RAM offset2",
    "MCU addr1", "MCU offset1", "MCU addr2", "MCU offset2", "Offset Dump Vew",
    "Dword Check Sum", "GBD Clock Mode", "GBD Uart Bps", "GBD Clock Type", "GBD Input Clock",
    "GBD Multiplier Number", "GBD Main Multiplier", "GBD Peripheral Multiplier", "", "="};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzzfile::Write("fuzz.kvi", data, size);
  std::vector<std::string> lines;
  if (!platform::ReadTextLines(path, lines)) return 0;
  const EnvironmentFileText file(std::move(lines));
  (void)file.HasHeader();  // only the reading is exercised
  for (const char* key : kKeys) {
    const std::string value = file.Value(key);
    platform::ParseHex32(value);
    platform::ParseDec32(value);
    file.RawValue(key);
  }
  return 0;
}
