#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/Strings.h"

using namespace platform;

namespace {

struct UnsignedCase {
  const char* text;
  std::uint32_t value;
  std::size_t used;
};

TEST(Strings, ParseHex32Prefixes) {
  const UnsignedCase cases[] = {
      {"1A2b", 0x1A2B, 4},          {"  \t0x7fZ", 0x7F, 7},    {"0XFF", 0xFF, 4},
      {"FFFFFFFF", 0xFFFFFFFF, 8},  {"123456789", 0xFFFFFFFF, 9},
      {"0000000000001", 1, 13},     {"NONE", 0, 0},            {"", 0, 0},
      {"0x", 0, 0},                 {"0xG1", 0, 0},            {"0", 0, 1},
      {"-1", 0, 0},                 {"+1", 0, 0},              {"\r\n 12 34", 0x12, 5},
  };
  for (const auto& c : cases) {
    std::size_t used = 99;
    EXPECT_EQ(ParseHex32(c.text, &used), c.value) << c.text;
    EXPECT_EQ(used, c.used) << c.text;
  }
}

TEST(Strings, ParseDec32Prefixes) {
  const UnsignedCase cases[] = {
      {"00000123", 123, 8},        {" 4294967295", 4294967295u, 11},
      {"4294967296", 0xFFFFFFFF, 10}, {"99999999999999999999x", 0xFFFFFFFF, 20},
      {"12ab", 12, 2},             {"abc", 0, 0},    {"-5", 0, 0},   {"", 0, 0},
  };
  for (const auto& c : cases) {
    std::size_t used = 99;
    EXPECT_EQ(ParseDec32(c.text, &used), c.value) << c.text;
    EXPECT_EQ(used, c.used) << c.text;
  }
}

TEST(Strings, ParseInt32SignsAndSaturation) {
  const struct {
    const char* text;
    std::int32_t value;
    std::size_t used;
  } cases[] = {
      {"42", 42, 2},                   {"  -17xyz", -17, 5},       {"+8", 8, 2},
      {"2147483647", 2147483647, 10},  {"2147483648", 2147483647, 10},
      {"-2147483648", INT32_MIN, 11},  {"-99999999999", INT32_MIN, 12},
      {"-", 0, 0},                     {"+-3", 0, 0},              {"- 3", 0, 0},
      {"", 0, 0},                      {"0x10", 0, 1},
  };
  for (const auto& c : cases) {
    std::size_t used = 99;
    EXPECT_EQ(ParseInt32(c.text, &used), c.value) << c.text;
    EXPECT_EQ(used, c.used) << c.text;
  }
}

TEST(Strings, StrictReadersWantTheWholeText) {
  const struct {
    const char* text;
    bool hexOk;
    std::uint32_t hex;
    bool decOk;
    std::uint32_t dec;
  } cases[] = {
      {" 0x1F ", true, 0x1F, false, 0},     {"12345678", true, 0x12345678, true, 12345678},
      {"123456789", false, 0, true, 123456789}, {"4294967296", false, 0, false, 0},
      {"0x", false, 0, false, 0},           {"", false, 0, false, 0},
      {"12 34", false, 0, false, 0},        {"-1", false, 0, false, 0},
      {"00000000000000000007", false, 0, true, 7},
  };
  for (const auto& c : cases) {
    std::uint32_t v = 0xDEAD;
    EXPECT_EQ(ParseHex32Strict(c.text, v), c.hexOk) << c.text;
    if (c.hexOk) {
      EXPECT_EQ(v, c.hex) << c.text;
    }
    v = 0xDEAD;
    EXPECT_EQ(ParseDec32Strict(c.text, v), c.decOk) << c.text;
    if (c.decOk) {
      EXPECT_EQ(v, c.dec) << c.text;
    }
  }
}

TEST(Strings, TrimRemovesTheSixBlanksOnly) {
  EXPECT_EQ(Trim(" \t\r\n\v\fa b\t \f"), "a b");
  EXPECT_EQ(TrimLeft("  a  "), "a  ");
  EXPECT_EQ(TrimRight("  a  "), "  a");
  EXPECT_EQ(Trim("\xA0x\xA0"), "\xA0x\xA0");  // a non-ASCII byte is no blank
  EXPECT_EQ(Trim(" \t "), "");
}

TEST(Strings, CaseFoldingTouchesAsciiLettersOnly) {
  const std::string dbcs = "\x82\xA0\x83\x41";  // double-byte text with an 'A' trail byte
  EXPECT_EQ(ToUpper("abz\xE4" "1"), "ABZ\xE4" "1");
  EXPECT_EQ(ToLower("ABZ\xC4[]"), "abz\xC4[]");
  EXPECT_TRUE(EqualsNoCase("Flash Erase", "FLASH erase"));
  EXPECT_FALSE(EqualsNoCase("Flash\tErase", "Flash Erase"));
  EXPECT_FALSE(EqualsNoCase("\xE4", "\xC4"));
  EXPECT_EQ(CompareNoCase(dbcs, ToLower(dbcs)), 0);
  EXPECT_LT(CompareNoCase("abc", "ABD"), 0);
  EXPECT_GT(CompareNoCase("abc", "AB"), 0);
  EXPECT_GT(CompareNoCase("\x82", "a"), 0);  // bytes compare unsigned
  EXPECT_TRUE(StartsWithNoCase("RS-232C link", "rs-232c"));
  EXPECT_FALSE(StartsWithNoCase("RS", "rs-232c"));
}

TEST(Strings, HexPadsToTheDigitsGiven) {
  EXPECT_EQ(Hex(0xAB, 4), "00AB");
  EXPECT_EQ(Hex(0x12345678, 2), "12345678");
  EXPECT_EQ(Hex(0, 0), "0");
}

}  // namespace
