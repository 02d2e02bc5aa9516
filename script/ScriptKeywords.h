#pragma once
// The script language: its keyword table, the tokenizer of one logical line
// and the keyword look-up.
//
// A line is a keyword followed by comma-separated arguments; a line that
// starts with ";" is a comment, one that starts with ":" a label, and a line
// in parentheses a raw command frame for the programmer.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "link/LinkStatus.h"
#include "platform/Types.h"

// One row of the keyword table. Several spellings share one code; every row
// of a code carries the same argument count. A count of 0 checks nothing;
// -1 marks the comment and label rows.
struct ScriptKeyword {
  const char* keyword;
  WORD code;
  int argumentCount;
};

inline constexpr std::size_t kScriptKeywordCount = 118;
extern const ScriptKeyword ScriptKeywordTable[kScriptKeywordCount];

// Codes of the script's own commands (the device and RAM commands use the
// operation codes of the document).
namespace script_code {
inline constexpr WORD kInit = 0x0010;
inline constexpr WORD kErase = 0x0081;
inline constexpr WORD kBlank = 0x8210;
inline constexpr WORD kRead = 0x8200;
inline constexpr WORD kVerify = 0x8220;
inline constexpr WORD kProgram = 0x0083;
inline constexpr WORD kDeviceMacro = 0xFFFF;
inline constexpr WORD kBlockSet = 0x0084;
inline constexpr WORD kBootRead = 0x0086;
inline constexpr WORD kBootDownload = 0x0088;
inline constexpr WORD kBootVersion = 0x0087;
inline constexpr WORD kStatusRead = 0x0089;
inline constexpr WORD kReadProtectWrite = 0xB012;
inline constexpr WORD kDeviceMemset = 0x008B;
inline constexpr WORD kDeviceMemread = 0x008C;
inline constexpr WORD kBpSet = 0x008D;
inline constexpr WORD kBp = 0x8D8D;
inline constexpr WORD kCrcSumRead = 0x008E;
inline constexpr WORD kShortRead = 0xB019;
inline constexpr WORD kShortProgram = 0xB01A;
inline constexpr WORD kTResetHiZ = 0xFFFE;
inline constexpr WORD kDownload = 0x3200;
inline constexpr WORD kUpload = 0x3201;
inline constexpr WORD kRamClear = 0x0033;
inline constexpr WORD kCheckSum = 0x0030;
inline constexpr WORD kCsCrc = 0x3004;
inline constexpr WORD kFill = 0x0035;
inline constexpr WORD kCopy = 0x3100;
inline constexpr WORD kMove = 0x3101;
inline constexpr WORD kExchange = 0x3600;
inline constexpr WORD kFind = 0x0034;
inline constexpr WORD kMemoryWrite = 0xB001;
inline constexpr WORD kMemoryRead = 0xB002;
inline constexpr WORD kDump = 0xB003;
inline constexpr WORD kQuit = 0xB004;
inline constexpr WORD kVersions = 0x108B;
inline constexpr WORD kPinContact = 0x108F;
inline constexpr WORD kLogon = 0xB005;
inline constexpr WORD kLogonTime = 0xB006;
inline constexpr WORD kLogoff = 0xB007;
inline constexpr WORD kLogoffTime = 0xB008;
inline constexpr WORD kComment = 0xB009;
inline constexpr WORD kPause = 0xB00A;
inline constexpr WORD kModeDisregard = 0xB00B;
inline constexpr WORD kModeDetect = 0xB00C;
inline constexpr WORD kModeDetectQuit = 0xB01B;
inline constexpr WORD kTimeOn = 0xB00D;
inline constexpr WORD kTimeOff = 0xB00E;
inline constexpr WORD kGoto = 0xB00F;
inline constexpr WORD kLabel = 0xB010;
inline constexpr WORD kSumVerify = 0xB013;
inline constexpr WORD kVddRoundUp = 0xB011;
inline constexpr WORD kVddInput = 0x108E;
inline constexpr WORD kEntryOn = 0xB101;
inline constexpr WORD kEntryOff = 0xB102;
inline constexpr WORD kInitVolt = 0xB103;
inline constexpr WORD kInitPnc = 0xB104;
inline constexpr WORD kInitLock = 0xB105;
inline constexpr WORD kInitUnlock = 0xB106;
inline constexpr WORD kBlankType = 0xB110;
inline constexpr WORD kBlankTypeReference = 0xB111;
inline constexpr WORD kVerifyType = 0xB112;
inline constexpr WORD kVerifyTypeReference = 0xB113;
inline constexpr WORD kDeviceEntryOn = 0x8001;
inline constexpr WORD kDeviceEntryOff = 0x8002;
inline constexpr WORD kSumRead = 0xB01C;
inline constexpr WORD kDebugErase = 0xB107;
inline constexpr WORD kDebugRead = 0xB108;
inline constexpr WORD kDebugBlank = 0xB109;
inline constexpr WORD kDebugVerify = 0xB10A;
inline constexpr WORD kDebugProgram = 0xB10B;
inline constexpr WORD kDebugBlock = 0xB10C;
inline constexpr WORD kDebugBp = 0xB10D;
inline constexpr WORD kDeviceCheckOn = 0xB10E;
inline constexpr WORD kDeviceCheckOff = 0xB10F;
inline constexpr WORD kInitClear = 0xB100;
inline constexpr WORD kRawFrame = 0xA000;
inline constexpr WORD kSetTimeout = 0xA001;
inline constexpr WORD kFirmProgram = 0x5300;
inline constexpr WORD kSystemProgram = 0x5301;
inline constexpr WORD kDumpWindowOff = 0xB016;
inline constexpr WORD kDumpWindowOn = 0xB017;
}  // namespace script_code

// Splits one logical line into tokens: token 0 the keyword, then the
// arguments, each trimmed. A line in parentheses gives "(" and the whole
// line unchanged. An empty line gives no token; a trailing comma gives one
// empty argument.
void TokenizeScriptLine(std::string_view line, std::vector<std::string>& tokens);

// The code of a keyword (whole text, any case; the first matching row);
// a token beginning with ";" is a comment and one beginning with ":" a
// label, whatever follows. FALSE when no row matches.
[[nodiscard]] bool LookupKeyword(std::string_view token, WORD& code);

// The argument count of the last row carrying the code (0 when none does).
int ArgumentCountOf(WORD code);
