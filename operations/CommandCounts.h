#pragma once
// Counting of the five counted flash commands (Erase, Read, Blank, Program,
// Verify). The records live in the device information (CommandCounts,
// device/McuInfo.h) and in the selected device's profile section.
#include "device/McuInfo.h"

// One more run: a result of exactly 1 is a normal end, every other value an
// error. A pure function on a copy.
CommandCounts UpdateCommandCounts(CommandCounts counts, int result);

// The record of one kind saved under the device's section ("unit device").
void SaveCommandCounts(CommandCountIndex kind, const std::string& unitName,
                       const std::string& deviceName, const CommandCounts& counts);
