// The keyword table, the tokenizer and the look-up of the script language.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "script/BatchInterpreter.h"
#include "support/TempFolder.h"
#include "script/ScriptForms.h"
#include "script/ScriptKeywords.h"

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

TEST(KeywordTable, HasEveryRowInItsOrderWithItsCodeAndCount) {
  // code, count, spellings in table order.
  struct Code {
    WORD code;
    int count;
    Tokens spellings;
  };
  const std::vector<Code> codes = {
      {0x0010, 1, {"INIT", "IT"}}, {0x0081, 2, {"ERASE", "ER"}}, {0x8210, 3, {"BLANK", "BL"}},
      {0x8200, 3, {"READ", "RD"}}, {0x8220, 3, {"VERIFY", "VE"}}, {0x0083, 3, {"PROGRAM", "PR"}},
      {0xFFFF, 4, {"DEVICE MACRO", "DM"}}, {0x0084, 3, {"BLOCK SET", "BS"}},
      {0x0086, 2, {"BOOT READ", "BR"}}, {0x0088, 2, {"BOOT DOWNLOAD", "BD"}},
      {0x0087, 0, {"BOOT VERSION", "BV"}}, {0x0089, 0, {"STATUS READ", "SR"}},
      {0xB012, 0, {"READ PROTECT WRITE", "PW"}}, {0x008B, 3, {"DEVICE MEMSET", "CP"}},
      {0x008C, 2, {"DEVICE MEMREAD", "CR"}}, {0x008D, 3, {"BP SET", "BPS"}},
      {0x8D8D, 0, {"BP"}}, {0x008E, 2, {"CRC SUM READ", "CSR"}},
      {0xB019, 2, {"SHORT READ", "SREAD"}}, {0xB01A, 2, {"SHORT PROGRAM", "SPROG"}},
      {0xFFFE, 0, {"T_RESET OUTPUT HIZ", "RO"}}, {0x3200, 1, {"DOWN LOAD", "DL"}},
      {0x3201, 4, {"UP LOAD", "UL"}}, {0x0033, 0, {"RAM CLEAR", "RC"}},
      {0x0030, 3, {"CHECK SUM", "CS"}}, {0x3004, 3, {"CS_CRC"}}, {0x0035, 4, {"FILL", "FL"}},
      {0x3100, 3, {"COPY", "CO"}}, {0x3101, 3, {"MOVE", "MO"}}, {0x3600, 2, {"EXCHANGE", "EX"}},
      {0x0034, 4, {"FIND", "FI"}}, {0xB001, 3, {"MEMORY WRITE", "MW"}},
      {0xB002, 2, {"MEMORY READ", "MR"}}, {0xB003, 3, {"DUMP", "DP"}}, {0xB004, 0, {"QT"}},
      {0x108B, 0, {"AT"}}, {0x108F, 0, {"PIN CONTACT", "PC"}}, {0xB005, 1, {"LOGON", "LOG ON"}},
      {0xB006, 1, {"LOGON_T", "LOG ON_T"}}, {0xB007, 0, {"LOGOFF", "LOG OFF"}},
      {0xB008, 0, {"LOGOFF_T", "LOG OFF_T"}}, {0xB009, -1, {";"}}, {0xB00A, 0, {"PAUSE"}},
      {0xB00B, 0, {"OPE MODE DISREGARD"}}, {0xB00C, 0, {"OPE MODE DETECT"}},
      {0xB01B, 0, {"OPE MODE DETECT QUIT"}}, {0xB00D, 0, {"TIMEON"}}, {0xB00E, 0, {"TIMEOFF"}},
      {0xB00F, 1, {"GOTO"}}, {0xB010, -1, {":"}}, {0xB013, 1, {"SV", "SUM VERIFY"}},
      {0xB011, 0, {"VDD ROUNDUP"}}, {0x108E, 0, {"VDD INPUT"}}, {0xB101, 2, {"ENTRY ON"}},
      {0xB102, 2, {"ENTRY OFF"}}, {0xB103, 2, {"INIT VOLT"}}, {0xB104, 1, {"INIT PNC"}},
      {0xB105, 0, {"INIT LOCK"}}, {0xB106, 0, {"INIT UNLOCK"}}, {0xB110, 1, {"BLANK TYPE"}},
      {0xB112, 1, {"VERIFY TYPE"}}, {0x8001, 0, {"DEVICE_ENTRY_ON"}},
      {0x8002, 0, {"DEVICE_ENTRY_OFF"}}, {0xB01C, 3, {"SUM READ"}}, {0xB107, 3, {"DBG_ERASE"}},
      {0xB108, 4, {"DBG_READ"}}, {0xB109, 4, {"DBG_BLANK"}}, {0xB10A, 4, {"DBG_VERIFY"}},
      {0xB10B, 4, {"DBG_PROGRAM"}}, {0xB10C, 4, {"DBG_BLOCK"}}, {0xB10D, 4, {"DBG_BP"}},
      {0xB10E, 0, {"DEVICE CHECK ON"}}, {0xB10F, 0, {"DEVICE CHECK OFF"}},
      {0xB100, 0, {"INIT CLEAR"}}, {0xA000, 1, {"("}}, {0xA001, 1, {"SET TIMEOUT"}},
      {0x5300, 0, {"FIRM PROGRAM"}}, {0x5301, 0, {"SYSTEM PROGRAM"}},
      {0xB016, 0, {"DUMP WINDOW OFF"}}, {0xB017, 0, {"DUMP WINDOW ON"}}};
  std::size_t row = 0;
  for (const Code& c : codes) {
    for (const std::string& spelling : c.spellings) {
      ASSERT_LT(row, kScriptKeywordCount);
      const ScriptKeyword& k = ScriptKeywordTable[row++];
      EXPECT_EQ(k.keyword, spelling);
      EXPECT_EQ(k.code, c.code) << spelling;
      EXPECT_EQ(k.argumentCount, c.count) << spelling;
      EXPECT_EQ(ArgumentCountOf(c.code), c.count) << spelling;
      if (spelling != ";" && spelling != ":") {
        // The look-up of every spelling, in other letter case too.
        WORD code = 0;
        std::string lower = spelling;
        for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        EXPECT_TRUE(LookupKeyword(lower, code)) << spelling;
        EXPECT_EQ(code, c.code) << spelling;
      }
    }
  }
  EXPECT_EQ(row, 118u);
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
