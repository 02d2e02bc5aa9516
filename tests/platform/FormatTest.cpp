/*
 * Pins down a printf-like formatter whose arguments arrive as a typed list, so a wrong type or a
 * missing argument has a defined result. Format takes a braced list and FormatList a pointer with
 * a count. Tables of expected texts cover the normal placeholders, and a run over random formats
 * bounds the output length.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/Format.h"

using namespace platform;

namespace {

TEST(Format, MatchesPrintfForTheUsualPlaceholders) {
  // Each actual text is made while the table is built, since the rows pass argument lists of
  // different lengths and types.
  const struct {
    std::string expected;
    std::string actual;
  } cases[] = {
      {"0000ABCD", Format("%08X", {0xABCDu})},
      {"ab   |", Format("%-5s|", {"ab"})},
      {"  abc", Format("%5s", {std::string("abc")})},
      {"ab", Format("%.2s", {"abcdef"})},
      {"Z", Format("%c", {'Z'})},
      {"  A", Format("%3c", {65})},
      {"50%", Format("%d%%", {50})},
      {"-0042", Format("%05d", {-42})},
      {"+7 | 7", Format("%+d |% d", {7, 7})},
      {"  007", Format("%5.3d", {7})},
      {"", Format("%.0d", {0})},
      {"0x1f 0X1F 017", Format("%#x %#X %#o", {31, 31, 15})},
      {"4294967295", Format("%u", {-1})},
      {"FFFFFFFE", Format("%X", {-2})},
      {"FFFFFFFFFFFFFFFE", Format("%llX", {-2})},
      {"FFFFFFFFFFFFFFFE", Format("%I64X", {-2LL})},
      {"-1", Format("%d", {0xFFFFFFFFu})},
      {"5000000000", Format("%lld", {5000000000LL})},
      {"12 34", Format("%ld %hd", {12L, 34})},
      {"[Logon 2026/01/02 03:04:05]",
       Format("[Logon %04d/%02d/%02d %02d:%02d:%02d]", {2026, 1, 2, 3, 4, 5})},
      {"00012345-AB", Format("%08X-%02X", {0x12345, 0xAB})},
  };
  for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected);
}

TEST(Format, StarTakesWidthAndPrecisionFromTheArguments) {
  EXPECT_EQ(Format("%0*X", {6, 0xBEEF}), "00BEEF");
  // A negative star width means left alignment, so -4 pads 9 to four columns on the right. A
  // negative precision, as in -1 below, counts as none given.
  EXPECT_EQ(Format("%*d|", {-4, 9}), "9   |");
  EXPECT_EQ(Format("%.*s", {3, "abcdef"}), "abc");
  EXPECT_EQ(Format("%.*s", {-1, "abcdef"}), "abcdef");
  // With no arguments at all, the star and the text are both missing, which leaves no padding and
  // an empty field.
  EXPECT_EQ(Format("%*s|", {}), "|");
}

TEST(Format, MissingArgumentsPrintEmptyOrZeroInTheirField) {
  const struct {
    const char* format;
    const char* expected;
  } cases[] = {
      {"%s", ""},          {"[%5s]", "[     ]"},  {"[%-3c]", "[   ]"},
      {"%d", "0"},         {"%04X", "0000"},      {"%x%u%o%i", "0000"},
      {"a %s b %d", "a  b 0"},
  };
  for (const auto& c : cases) EXPECT_EQ(Format(c.format), c.expected) << c.format;
  // The text uses up the one argument; %d then prints 0 and the last %s nothing, so the blank
  // before it ends the result.
  EXPECT_EQ(Format("%s=%d %s", {"key"}), "key=0 ");
}

TEST(Format, WrongTypesAreConverted) {
  // Texts are not parsed as numbers: "12" gives 0, not 12.
  EXPECT_EQ(Format("%d|%X", {"12", "FF"}), "0|0");
  EXPECT_EQ(Format("%s %s", {123, -5}), "123 -5");
  EXPECT_EQ(Format("%c", {"xyz"}), "x");
}

TEST(Format, TextsThatAreNoPlaceholdersStay) {
  // A placeholder that is cut short or has an unknown letter is copied as it stands and takes no
  // argument: in "%y%d" the 7 is still there for %d.
  const struct {
    const char* format;
    FormatArg arg;
    const char* expected;
  } cases[] = {
      {"100%", 7, "100%"},    {"%-08", 7, "%-08"},  {"%5.2e", 7, "%5.2e"},
      {"%y%d", 7, "%y7"},     {"%%s", "v", "%s"},   {"\t%s\n", "v", "\tv\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatList(c.format, &c.arg, 1), c.expected) << c.format;
}

TEST(Format, HugeWidthsAreCapped) {
  // The digits exceed any integer type, so the width must be limited while it is parsed.
  EXPECT_EQ(Format("%999999999999999999999d", {1}).size(), 4096u);
  EXPECT_EQ(Format("%.99999999s", {"ab"}), "ab");
  EXPECT_EQ(Format("%*d", {INT32_MAX, 1}).size(), 4096u);
}

TEST(Format, SurvivesArbitraryFormatTexts) {
  // The fixed seed repeats the same formats on every run, so a failure can be reproduced.
  std::mt19937 rng(12345);
  const std::string alphabet = "%%%-+ #0123456789.*hlLIjqz64cdiuxXos sX\n";
  const FormatArg args[] = {FormatArg(-1), FormatArg("text"), FormatArg(0xFFFFFFFFu),
                            FormatArg(INT64_MIN)};
  for (int round = 0; round < 2000; ++round) {
    std::string format;
    std::size_t len = rng() % 40;
    for (std::size_t i = 0; i < len; ++i) format.push_back(alphabet[rng() % alphabet.size()]);
    // The count runs from 0 to 4 and so never passes the end of args, while formats often ask for
    // more than they get.
    std::string out = FormatList(format, args, rng() % 5);
    EXPECT_LE(out.size(), format.size() * 4200 + 64) << format;
  }
}

TEST(Format, RealNumbersWithFixedDecimals) {
  struct Case { const char* format; FormatArg arg; const char* expected; };
  // 3.25 is exact in binary, hence a true tie that goes to the even digit 2.
  const Case cases[] = {
      {"%1.1f V", FormatArg(3.25), "3.2 V"},     // round half to even as printf
      {"%1.2f", FormatArg(4.999), "5.00"},
      {"%1.1f", FormatArg(50), "50.0"},           // a whole number
      {"%5.1f|", FormatArg(-1.5), " -1.5|"},
      {"%1.1f", FormatArg("text"), "0.0"},        // a text gives 0
      {"%d", FormatArg(7.9), "7"},                // a fraction is cut
  };
  for (const Case& c : cases) EXPECT_EQ(Format(c.format, {c.arg}), c.expected) << c.format;
  EXPECT_EQ(Format("%1.2f"), "0.00");             // missing argument
}

}  // namespace
