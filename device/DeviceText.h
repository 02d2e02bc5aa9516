#pragma once
// Free helpers of the device information: the field splitter of the
// line-oriented file readers, the key look-up of key=value files, paths in
// the program folder, version numbers, file times, the texts of clock, baud
// and voltage codes, and the pin-contact masks.
#include <string>
#include <string_view>

#include "platform/Clock.h"
#include "platform/TextFile.h"
#include "platform/Types.h"

// Empties `token`, then takes the characters of `line` from `position` up to
// `separator` or the end of the line. A separator found is consumed (the
// position moves past it) and the result is TRUE; otherwise FALSE with the
// position at the end. The token is trimmed of white space at both ends.
bool NextToken(std::string& token, std::string_view line, char separator, int& position);

// Rewinds the file; the first non-empty line whose part before the first '='
// equals `key` (trimmed, without regard to case) gives the text after it, up
// to a further '=' or the end, trimmed. "NONE" when no line matches.
std::string FindKeyValue(platform::TextReader& file, std::string_view key);

// The program folder followed by the name (its case resolved like every
// name read from a file).
std::string GetProgramFilePath(std::string_view name);
// GetProgramFilePath of the firmware file "KVZS2F.MOT".
std::string MakeFirmwareFilePath();
// A name with a folder (absolute, or holding a separator) stays where it
// points; a bare name is completed with the program folder.
std::string MakeFullPath(std::string_view name);
// The program folder, the folder "MAP" and the name.
std::string MakeMapFilePath(std::string_view name);
// The last three characters of an eight-character base name (folder and
// extension removed) read as hexadecimal digit by digit from the first of
// them (no blank or 0x skipped); 0 for any other length.
DWORD HexFromFileName(std::string_view path);
WORD SwapBytes16(WORD value);

// A version text of the form "1.00.15" as the number 0x10015: characters 0,
// 2-3 and 5-6 joined and read as hexadecimal digit by digit, up to the
// first character that is not a digit (no blank or 0x skipped).
DWORD VersionToNumber(std::string_view version);
// A local calendar time packed in the MS-DOS date (high word) and time (low
// word) layout.
DWORD PackFileTime(const platform::LocalTime& time);

// Texts of codes; a code outside the table gives an empty text.
std::string ClockTimingToText(BYTE code);     // 0..5: "100Kbps" .. "2Mbps"
std::string AsyncBpsCodeToText(BYTE code);    // divisor code 921600 / rate - 1
std::string GbdBpsToText(WORD code);          // rate / 100
// Tenths of a volt as units, a dot and tenths: 33 gives "3.3", 125 "12.5".
std::string TenthsToText(int tenths);
// Units of 10 kHz as megahertz with two decimals: 1843 gives "18.43MHz".
std::string InputClockToText(WORD value);

// Pin-contact masks: bit k set when first <= pin <= last, with pin = k for
// the data (0..15) and address (0..21) pins and pin = 22 + k for the
// extension address pins (22..29).
WORD DataContactMask(BYTE first, BYTE last);
DWORD AddressContactMask(BYTE first, BYTE last);
BYTE ExtAddrContactMask(BYTE first, BYTE last);
