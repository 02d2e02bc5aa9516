#pragma once
// The six option toggles of the Option menu. Each switches its flag in the
// device information, stores the value in the settings in force and writes
// it to the profile at once: the device's section for the device options,
// "Device Command Aux." for "Input Parameter Save". Only these commands
// write the options; the menus' enable rules never do.
class CMcuInfo;

// High-speed blank on (or off when the device also has the normal blank
// check and it was on); All Block blank off.
void ToggleHighSpeedBlank(CMcuInfo& info);
// The mirror image: All Block blank on or off, high-speed blank off.
void ToggleAllBlockBlank(CMcuInfo& info);
void ToggleHighSpeedVerify(CMcuInfo& info);
// Switching it off also drops a pending sum check of the script.
void ToggleChecksumsCompounded(CMcuInfo& info);
void ToggleInputParameterSave(CMcuInfo& info);
void ToggleDwordChecksumView(CMcuInfo& info);

// What the menus' refresh does to the document before the rules are read:
// on a 9-bit or 10-bit device the Dword Check Sum View flag reads off (the
// written setting stays).
void AdjustOptionFlags(CMcuInfo& info);
