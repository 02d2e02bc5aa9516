#pragma once
// Named constants of the settings layer that other layers compare against.

// The word every caller hands to CProfileSettings::Instance; the main frame
// also uses it as the name prefix of the control-bar state sections
// ("Korvan-Bar0", "Korvan-Summary").
inline constexpr char ProfileMakerWord[] = "Korvan";

// The 7-byte ID code, as 14 upper-case hexadecimal digits, that asks the
// target MCU family for a forced erase when it is sent as the ID code of an
// ID collation. The ID collation compares its built ID text with it exactly.
inline constexpr char AllEraseIdCode[] = "414C6552415345";
