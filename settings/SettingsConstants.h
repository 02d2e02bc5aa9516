#pragma once
// Named constants of the settings layer that other layers compare against.
#include "platform/Types.h"

// The word every caller hands to CProfileSettings::Instance; the main frame
// also uses it as the name prefix of the control-bar state sections
// ("Korvan-Bar0", "Korvan-Summary").
inline constexpr char ProfileMakerWord[] = "Korvan";

// The 7-byte ID code, as 14 upper-case hexadecimal digits, that asks the
// target MCU family for a forced erase when it is sent as the ID code of an
// ID collation. The ID collation compares its built ID text with it exactly.
inline constexpr char AllEraseIdCode[] = "414C6552415345";

// The serial ports COM1 to COM9 that "Com Port" may name, and the line
// speeds that "Baud Rate" may hold (those the programmer is offered).
inline constexpr int kLastComPort = 9;
inline constexpr int kHostLineSpeeds[] = {9600, 19200, 38400, 57600, 115200};

// Defaults of settings kept by the settings in force only (the store's
// default of the key and the record's start-up and reset value).
inline constexpr int kDefaultComPort = 1;                  // "Com Port"
inline constexpr int kDefaultIdInputFormat = 1;            // "ID Input Format": hexadecimal digits
inline constexpr BYTE kDefaultMemoryCountDataLength = 32;  // "Memory count data length"
inline constexpr BYTE kDefaultMemoryCountMethod = 10;      // "Memory count method": decimal
