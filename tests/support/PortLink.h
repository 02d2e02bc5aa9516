#pragma once
// COM1 of an in-process emulated programmer: a link in the test's own folder
// to the emulator's terminal, not the terminal's own name. The emulator
// removes the link when it stops, as an unplugged adapter's device file goes
// away; a terminal's own name is given to the next terminal that any program
// opens, so a line that tries to open it again after the emulator stopped
// would take another test's programmer (and hold it, shutting out its line).
#include <string>

#include "emulator/PtyServer.h"
#include "support/TempFolder.h"

namespace test_support {

// The link in `folder`.
inline std::string PortLink(const platform_test::TempFolder& folder) { return folder / "ttyKVZ"; }

// `options` with the link in `folder`, unless they name one.
inline emu::PtyOptions WithPortLink(emu::PtyOptions options, const platform_test::TempFolder& folder) {
  if (options.linkPath.empty()) options.linkPath = PortLink(folder);
  return options;
}

}  // namespace test_support
