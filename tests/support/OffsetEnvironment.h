#pragma once
// An environment file as the program stores it: the four blocks of the
// device information `info`, then the offset block `block`. Header-only, for
// the test programs that link the document.
#include <string>

#include "device/McuInfo.h"
#include "operations/EnvironmentFile.h"

namespace test_support {

inline bool WriteEnvironmentWithOffsets(CMcuInfo info, const std::string& path,
                                        const EnvOffsetBlock& block, std::string& error) {
  return WriteEnvironmentFile(info, path, error) && AppendOffsetBlock(info, path, block, error);
}

// RAM pair 1 = 00010000 / 00000000 (a file's address X at RAM X + 0x10000),
// every other pair at 0, offset dump view on.
inline EnvOffsetBlock RamPairAbove() {
  return {"00010000", "00000000", "00000000", "00000000",
          "00000000", "00000000", "00000000", "00000000", 1};
}

}  // namespace test_support
