// The keyword table, the tokenizer and the look-up of the script language.
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "ScriptTestBed.h"
#include "script/BatchInterpreter.h"
#include "script/ScriptForms.h"
#include "script/ScriptKeywords.h"
#include "support/TempFolder.h"

namespace {

using Tokens = std::vector<std::string>;

Tokens Tokenize(const std::string& line) {
  Tokens tokens;
  TokenizeScriptLine(line, tokens);
  return tokens;
}

struct TokenCase {
  const char* line;
  Tokens tokens;
};

class Tokenizer : public ::testing::TestWithParam<TokenCase> {};

TEST_P(Tokenizer, SplitsAtEveryCommaAndTrims) {
  EXPECT_EQ(Tokenize(GetParam().line), GetParam().tokens) << GetParam().line;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, Tokenizer,
    ::testing::Values(
        TokenCase{"er,0,B", {"er", "0", "B"}},
        TokenCase{"ERASE , 0 , b", {"ERASE", "0", "b"}},
        TokenCase{"", {}},
        TokenCase{"ER,", {"ER", ""}},
        TokenCase{"GOTO,", {"GOTO", ""}},
        TokenCase{"RD,,,B", {"RD", "", "", "B"}},
        TokenCase{",", {"", ""}},
        TokenCase{"READ", {"READ"}},
        TokenCase{";a comment, with commas", {";a comment", "with commas"}},
        TokenCase{"\tSTATUS READ  ", {"STATUS READ"}},
        // Raw frames: the whole line, unchanged, nothing split.
        TokenCase{"(0A1B)", {"(", "(0A1B)"}},
        TokenCase{"(04 08,00)", {"(", "(04 08,00)"}},
        TokenCase{"(0A1B", {"(0A1B"}}));

std::string InLetterCase(std::string text, int (*change)(int)) {
  for (char& c : text) c = static_cast<char>(change(static_cast<unsigned char>(c)));
  return text;
}

// The language of the scripts: each command, the most arguments it takes
// (0: any number, extra ones ignored; -1: comments and labels) and its
// spellings, long and short.
struct Command {
  WORD code;
  int count;
  Tokens spellings;
};
namespace sc = script_code;
const std::vector<Command> kLanguage = {
    {sc::kInit, 1, {"INIT", "IT"}},
    {sc::kErase, 2, {"ERASE", "ER"}},
    {sc::kBlank, 3, {"BLANK", "BL"}},
    {sc::kRead, 3, {"READ", "RD"}},
    {sc::kVerify, 3, {"VERIFY", "VE"}},
    {sc::kProgram, 3, {"PROGRAM", "PR"}},
    {sc::kDeviceMacro, 4, {"DEVICE MACRO", "DM"}},
    {sc::kBlockSet, 3, {"BLOCK SET", "BS"}},
    {sc::kBootRead, 2, {"BOOT READ", "BR"}},
    {sc::kBootDownload, 2, {"BOOT DOWNLOAD", "BD"}},
    {sc::kBootVersion, 0, {"BOOT VERSION", "BV"}},
    {sc::kStatusRead, 0, {"STATUS READ", "SR"}},
    {sc::kReadProtectWrite, 0, {"READ PROTECT WRITE", "PW"}},
    {sc::kDeviceMemset, 3, {"DEVICE MEMSET", "CP"}},
    {sc::kDeviceMemread, 2, {"DEVICE MEMREAD", "CR"}},
    {sc::kBpSet, 3, {"BP SET", "BPS"}},
    {sc::kBp, 0, {"BP"}},
    {sc::kCrcSumRead, 2, {"CRC SUM READ", "CSR"}},
    {sc::kShortRead, 2, {"SHORT READ", "SREAD"}},
    {sc::kShortProgram, 2, {"SHORT PROGRAM", "SPROG"}},
    {sc::kTResetHiZ, 0, {"T_RESET OUTPUT HIZ", "RO"}},
    {sc::kDownload, 1, {"DOWN LOAD", "DL"}},
    {sc::kUpload, 4, {"UP LOAD", "UL"}},
    {sc::kRamClear, 0, {"RAM CLEAR", "RC"}},
    {sc::kCheckSum, 3, {"CHECK SUM", "CS"}},
    {sc::kCsCrc, 3, {"CS_CRC"}},
    {sc::kFill, 4, {"FILL", "FL"}},
    {sc::kCopy, 3, {"COPY", "CO"}},
    {sc::kMove, 3, {"MOVE", "MO"}},
    {sc::kExchange, 2, {"EXCHANGE", "EX"}},
    {sc::kFind, 4, {"FIND", "FI"}},
    {sc::kMemoryWrite, 3, {"MEMORY WRITE", "MW"}},
    {sc::kMemoryRead, 2, {"MEMORY READ", "MR"}},
    {sc::kDump, 3, {"DUMP", "DP"}},
    {sc::kQuit, 0, {"QT"}},
    {sc::kVersions, 0, {"AT"}},
    {sc::kPinContact, 0, {"PIN CONTACT", "PC"}},
    {sc::kLogon, 1, {"LOGON", "LOG ON"}},
    {sc::kLogonTime, 1, {"LOGON_T", "LOG ON_T"}},
    {sc::kLogoff, 0, {"LOGOFF", "LOG OFF"}},
    {sc::kLogoffTime, 0, {"LOGOFF_T", "LOG OFF_T"}},
    {sc::kComment, -1, {";"}},
    {sc::kPause, 0, {"PAUSE"}},
    {sc::kModeDisregard, 0, {"OPE MODE DISREGARD"}},
    {sc::kModeDetect, 0, {"OPE MODE DETECT"}},
    {sc::kModeDetectQuit, 0, {"OPE MODE DETECT QUIT"}},
    {sc::kTimeOn, 0, {"TIMEON"}},
    {sc::kTimeOff, 0, {"TIMEOFF"}},
    {sc::kGoto, 1, {"GOTO"}},
    {sc::kLabel, -1, {":"}},
    {sc::kSumVerify, 1, {"SV", "SUM VERIFY"}},
    {sc::kVddRoundUp, 0, {"VDD ROUNDUP"}},
    {sc::kVddInput, 0, {"VDD INPUT"}},
    {sc::kEntryOn, 2, {"ENTRY ON"}},
    {sc::kEntryOff, 2, {"ENTRY OFF"}},
    {sc::kInitVolt, 2, {"INIT VOLT"}},
    {sc::kInitPnc, 1, {"INIT PNC"}},
    {sc::kInitLock, 0, {"INIT LOCK"}},
    {sc::kInitUnlock, 0, {"INIT UNLOCK"}},
    {sc::kBlankType, 1, {"BLANK TYPE"}},
    {sc::kVerifyType, 1, {"VERIFY TYPE"}},
    {sc::kDeviceEntryOn, 0, {"DEVICE_ENTRY_ON"}},
    {sc::kDeviceEntryOff, 0, {"DEVICE_ENTRY_OFF"}},
    {sc::kSumRead, 3, {"SUM READ"}},
    {sc::kDebugErase, 3, {"DBG_ERASE"}},
    {sc::kDebugRead, 4, {"DBG_READ"}},
    {sc::kDebugBlank, 4, {"DBG_BLANK"}},
    {sc::kDebugVerify, 4, {"DBG_VERIFY"}},
    {sc::kDebugProgram, 4, {"DBG_PROGRAM"}},
    {sc::kDebugBlock, 4, {"DBG_BLOCK"}},
    {sc::kDebugBp, 4, {"DBG_BP"}},
    {sc::kDeviceCheckOn, 0, {"DEVICE CHECK ON"}},
    {sc::kDeviceCheckOff, 0, {"DEVICE CHECK OFF"}},
    {sc::kInitClear, 0, {"INIT CLEAR"}},
    {sc::kRawFrame, 1, {"("}},
    {sc::kSetTimeout, 1, {"SET TIMEOUT"}},
    {sc::kFirmProgram, 0, {"FIRM PROGRAM"}},
    {sc::kSystemProgram, 0, {"SYSTEM PROGRAM"}},
    {sc::kDumpWindowOff, 0, {"DUMP WINDOW OFF"}},
    {sc::kDumpWindowOn, 0, {"DUMP WINDOW ON"}},
};

// Every spelling names its command in any letter case, and no spelling of
// the language is missing from the table or stands in it twice.
TEST(KeywordTable, EverySpellingNamesItsCommandInAnyLetterCase) {
  std::set<std::string> spellings;
  for (const Command& c : kLanguage) {
    EXPECT_EQ(ArgumentCountOf(c.code), c.count) << c.spellings[0];
    for (const std::string& spelling : c.spellings) {
      EXPECT_TRUE(spellings.insert(spelling).second) << spelling;
      for (const std::string& typed :
           {spelling, InLetterCase(spelling, ::tolower), InLetterCase(spelling, ::toupper)}) {
        WORD code = 0;
        EXPECT_TRUE(LookupKeyword(typed, code)) << typed;
        EXPECT_EQ(code, c.code) << typed;
      }
    }
  }
  EXPECT_EQ(spellings.size(), kScriptKeywordCount);
  std::set<std::string> rows;
  for (const ScriptKeyword& k : ScriptKeywordTable) {
    EXPECT_TRUE(rows.insert(k.keyword).second) << k.keyword << " stands twice";
    EXPECT_TRUE(spellings.count(k.keyword)) << k.keyword;
    // The rows of one code agree on its count.
    EXPECT_EQ(k.argumentCount, ArgumentCountOf(k.code)) << k.keyword;
  }
}

// A line with more arguments than its command takes is refused before
// anything runs, whatever its spelling.
TEST(KeywordTable, OneArgumentTooManyIsRefused) {
  script_test::ScriptBed s;
  for (const Command& c : kLanguage) {
    if (c.count <= 0) continue;
    for (const std::string& spelling : c.spellings) {
      std::string line = InLetterCase(spelling, ::tolower);
      for (int i = 0; i <= c.count; ++i) line += ",1";
      s.Log().clear();
      EXPECT_FALSE(s.Line(line)) << line;
      EXPECT_EQ(s.Status(), kScriptBadArgument) << line;
      EXPECT_EQ(s.Log(), ">" + line + "\n Argument is unjust.\n") << line;
    }
  }
}

TEST(KeywordTable, CommentsAndLabelsWhateverFollowsUnknownWordsFail) {
  WORD code = 0;
  EXPECT_TRUE(LookupKeyword(";anything", code));
  EXPECT_EQ(code, script_code::kComment);
  EXPECT_TRUE(LookupKeyword(":LOOP", code));
  EXPECT_EQ(code, script_code::kLabel);
  EXPECT_FALSE(LookupKeyword("XYZ", code));
  EXPECT_FALSE(LookupKeyword("(0A1B", code));
  EXPECT_FALSE(LookupKeyword("READX", code));  // whole words only
  EXPECT_FALSE(LookupKeyword("", code));
  EXPECT_EQ(ArgumentCountOf(0x1234), 0);
}

}  // namespace

namespace {

TEST(ScriptForms, EveryMenuCommandFindsItsFormAndEveryFormHasACommand) {
  std::set<WORD> codes;
  for (const ScriptFormCommand& command : ScriptFormCommands) {
    WORD code = 0;
    ASSERT_TRUE(ScriptFormCodeOf(command.id, code)) << command.id;
    EXPECT_EQ(code, command.code);
    ASSERT_NE(FindScriptForm(code), nullptr) << command.id;
    codes.insert(code);
  }
  for (const ScriptForm& form : ScriptFormTable) EXPECT_TRUE(codes.count(form.code)) << form.text;
  EXPECT_EQ(codes.size(), kScriptFormCount);
  EXPECT_STREQ(FindScriptForm(0x8210)->argumentTemplate, FindScriptForm(0x8200)->argumentTemplate);
  EXPECT_STREQ(FindScriptForm(0x3100)->argumentTemplate, FindScriptForm(0x3101)->argumentTemplate);
  WORD code = 0;
  EXPECT_TRUE(ScriptFormCodeOf(32858, code));
  EXPECT_EQ(code, 0x0081);
  EXPECT_TRUE(ScriptFormCodeOf(32808, code));
  EXPECT_EQ(FindScriptForm(code), nullptr);  // 0x0031 inserts nothing
  EXPECT_FALSE(ScriptFormCodeOf(32827, code));
}

}  // namespace

namespace {

TEST(ScriptArguments, NumbersAndRawFrames) {
  struct Number {
    const char* text;
    bool ok;
    DWORD value;
  };
  for (const Number& n : {Number{"1000H", true, 0x1000}, Number{"0x1F", true, 0x1F},
                          Number{"ffffffff", true, 0xFFFFFFFF}, Number{"12G4", false, 0},
                          Number{"H", false, 0}, Number{"100000000", false, 0},
                          Number{"-1", false, 0}, Number{"10 H", false, 0}}) {
    DWORD value = 0;
    EXPECT_EQ(ParseScriptHex(n.text, value), n.ok) << n.text;
    if (n.ok) {
      EXPECT_EQ(value, n.value) << n.text;
    }
  }
  EXPECT_TRUE(IsRawFrameForm("(03890074)"));
  EXPECT_FALSE(IsRawFrameForm("(03890075)"));   // checksum
  EXPECT_FALSE(IsRawFrameForm("(04890073)"));   // length byte
  EXPECT_FALSE(IsRawFrameForm("(0389)"));       // no parameter byte
  EXPECT_FALSE(IsRawFrameForm("(0389 0074)"));  // not hexadecimal
  EXPECT_FALSE(IsRawFrameForm("(" + std::string(300, '0') + ")"));
  EXPECT_EQ(GetDataMask(""), 0xFFu);
  EXPECT_EQ(GetDataMask("w"), 0xFFFFu);
  EXPECT_EQ(GetDataMask("9"), 0x1FFu);
  EXPECT_EQ(GetDataMask("10"), 0x3FFu);
  EXPECT_EQ(GetDataMask("X"), 0xFFu);
  EXPECT_EQ(CompleteScriptPath("a.hex", "NONE"), "a.hex");
  EXPECT_EQ(CompleteScriptPath("sub/a.hex", "/work"), "sub/a.hex");
  // The work folder itself, or the folder of a file path.
  platform_test::TempFolder folder;
  EXPECT_EQ(CompleteScriptPath("a.hex", folder.Path()), folder.Path() + "/a.hex");
  EXPECT_EQ(CompleteScriptPath("a.hex", folder.Path() + "/x.pbt"), folder.Path() + "/a.hex");
}

}  // namespace
