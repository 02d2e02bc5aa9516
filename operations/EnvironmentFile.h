#pragma once
// The environment setting file (*.kvi): one complete target environment as
// "key=value" lines under the header "[KVZ-S2 Environment File]", written
// with CR LF line ends. The Environment Setting dialog writes the four
// blocks (WriteEnvironmentFile); the next close of the Offset dialog
// appends the offset block (AppendOffsetBlock); the document reads it
// (CWinKVZDoc::LoadEnvironmentFile).
//
// A value is everything after the first "=" up to the end of its line, so
// values may hold "=". Blanks around the key and around numbers and names
// are allowed; the secret (ID) code is taken exactly as written, blanks at
// its ends included, unless it is hexadecimal (Secret Input Type 1): a
// hexadecimal code holds no blank, and its blanks are trimmed.
#include <string>
#include <string_view>
#include <vector>

#include "device/McuInfo.h"

inline constexpr char kEnvFileHeader[] = "[KVZ-S2 Environment File]";
inline constexpr char kEnvFileFilter[] =
    "Environment Setting Files (*.kvi)|*.kvi|All Files (*.*)|*.*||";
inline constexpr char kEnvFileExtension[] = "kvi";

// The offset block as the Offset dialog's fields hold it (texts of 8
// hexadecimal digits) and its Offset Dump View flag.
struct EnvOffsetBlock {
  std::string ramAddress1;  // RAM pair 1, RAM address        -> "RAM addr1"
  std::string ramOffset1;   // RAM pair 1, file/dump address  -> "RAM offset1"
  std::string ramAddress2;
  std::string ramOffset2;
  std::string mcuAddress1;  // MCU pair 1, RAM address        -> "MCU addr1"
  std::string mcuOffset1;   // MCU pair 1, MCU address        -> "MCU offset1"
  std::string mcuAddress2;
  std::string mcuOffset2;
  int dumpView = 0;         // "Offset Dump Vew"
};

// The header and the four blocks (23 lines, "\n" line ends) of the
// device information `info` (the dialog's working copy).
std::string FormatEnvironmentBlocks(const CMcuInfo& info);
// The offset block (9 lines, "\n" line ends).
std::string FormatOffsetBlock(const EnvOffsetBlock& block);

// Writes the header and the four blocks, creating or emptying the file.
// Success: TRUE, and `info` records the path with the offset block pending.
// An empty path writes nothing and gives FALSE with an empty error text;
// a file error gives FALSE with the system's text in `errorText` and sets
// no pending block.
[[nodiscard]] bool WriteEnvironmentFile(CMcuInfo& info, const std::string& path,
                                        std::string& errorText);
// Appends the offset block at the end of the file (created when missing)
// and clears the pending flag of `info`. FALSE for an empty path (empty
// error text) or with the system's text after a file error.
[[nodiscard]] bool AppendOffsetBlock(CMcuInfo& info, const std::string& path,
                                     const EnvOffsetBlock& block, std::string& errorText);

// The lines of an environment file as read, and the key look-up.
class EnvironmentFileText {
 public:
  explicit EnvironmentFileText(std::vector<std::string> lines) : lines_(std::move(lines)) {}

  // The first line is the header, compared without regard to case.
  [[nodiscard]] bool HasHeader() const;
  // The value of the first line whose key (the text before its first "=",
  // trimmed) equals `key` without regard to case: the text after that "="
  // up to a further "=" or the line end, trimmed; "NONE" when no line holds
  // the key.
  std::string Value(std::string_view key) const;
  // The rest of that line exactly as written (nothing trimmed, a further
  // "=" kept).
  std::string RawValue(std::string_view key) const;

 private:
  // The text after the first "=" of the key's line; FALSE when none.
  [[nodiscard]] bool Find_(std::string_view key, std::string& raw) const;
  std::vector<std::string> lines_;
};
