// The code tables of the result texts, their look-ups, the error text of a
// status and the composition of the log text.
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "platform/Format.h"
#include "link/LogMessage.h"

namespace {

// Taking the array by reference lets the compiler deduce N, so the scan covers exactly the
// declared rows. The scan goes in table order and returns at the first match, so of two rows with
// the same code the later one is not reached. The tests use this plain search as the measure for
// the real look-ups. A code without a row gives a null pointer.
template <std::size_t N>
const char* FirstTextOf(const CodeTextEntry (&table)[N], DWORD code) {
  for (const CodeTextEntry& row : table)
    if (row.code == code) return row.text;
  return nullptr;
}

// Every row of the declared size holds a code and a text: a table written
// with fewer rows than its declaration would end in empty rows.
TEST(LogTables, EveryRowHoldsACodeAndAText) {
  // A generic lambda is used because the three tables differ in size and so in type. The parameter
  // has to stay a reference to an array: a pointer would lose the row count and std::size would
  // not compile.
  const auto check = [](const auto& table, const char* name) {
    for (std::size_t i = 0; i < std::size(table); ++i) {
      EXPECT_NE(table[i].code, 0u) << name << " row " << i;
      // This has to be an ASSERT, because the next line builds a std::string from the pointer and
      // that is undefined for null. It leaves the lambda, not the test, so the tables after this
      // one are still checked.
      ASSERT_NE(table[i].text, nullptr) << name << " row " << i;
      EXPECT_NE(std::string(table[i].text), "") << name << " row " << i;
    }
  };
  check(LogHeaderTable, "header");
  check(LogResultTable, "result");
  check(ErrorMessageTable, "error");
}

// Every code of every table finds the text of its first row.
TEST(LogTables, EveryCodeFindsItsFirstRow) {
  // One string serves for the whole test, so a look-up that appended to the output instead of
  // replacing it would fail at the second row.
  std::string out;
  for (const CodeTextEntry& row : LogHeaderTable) {
    ASSERT_NE(row.text, nullptr) << row.code;
    ASSERT_TRUE(GetLogHeaderFormat(out, row.code));
    // The header look-up gives the table text unchanged, while the two look-ups below add a line
    // feed to theirs. The expected text comes from the first row with this code, not from the row
    // at hand, because codes may stand twice.
    EXPECT_EQ(out, FirstTextOf(LogHeaderTable, row.code));
  }
  for (const CodeTextEntry& row : LogResultTable) {
    ASSERT_NE(row.text, nullptr) << row.code;
    ASSERT_TRUE(GetLogResultFormat(out, row.code));
    EXPECT_EQ(out, std::string(FirstTextOf(LogResultTable, row.code)) + "\n");
  }
  for (const CodeTextEntry& row : ErrorMessageTable) {
    ASSERT_NE(row.text, nullptr) << row.code;
    ASSERT_TRUE(GetErrorMessageFormat(out, row.code));
    EXPECT_EQ(out, std::string(FirstTextOf(ErrorMessageTable, row.code)) + "\n");
  }
}

// The expected text counts for absent codes too. The header and result look-ups empty the output
// then, while the error look-up still fills in its general text and reports false.
struct LookupCase {
  enum Table { kHeader, kResult, kError } table;
  DWORD code;
  bool found;
  const char* text;
};

class LookupGolden : public ::testing::TestWithParam<LookupCase> {};

TEST_P(LookupGolden, GivesTheText) {
  const LookupCase& c = GetParam();
  // The output starts with foreign text, so a look-up that left it alone on an absent code would
  // fail the comparison with the empty or general text.
  std::string out = "previous text";
  bool found = c.table == LookupCase::kHeader   ? GetLogHeaderFormat(out, c.code)
               : c.table == LookupCase::kResult ? GetLogResultFormat(out, c.code)
                                                : GetErrorMessageFormat(out, c.code);
  EXPECT_EQ(found, c.found);
  EXPECT_EQ(out, c.text);
}

// The placeholders stay in the expected texts, because a look-up returns the format and does not
// print it. The codes for the error table are classes without a detail byte: 0x8061 has a row of
// its own here, whereas the status 0x8061 splits into class 0x80 and detail 61 in the cases of
// ErrorGolden.
INSTANTIATE_TEST_SUITE_P(
    Rows, LookupGolden,
    ::testing::Values(
        // Codes that stand twice: the first row wins.
        LookupCase{LookupCase::kResult, 0x06, true, " All area erased.\t\n *** finished ***\n"},
        LookupCase{LookupCase::kResult, 0x3200, true, " *** finished ***\n"},
        LookupCase{LookupCase::kResult, 0x26, true,
                   " An ID cord matched.\t\n User boot mat Erase is possible.\t\n *** finished ***\n"},
        // Texts that end with a line feed get a second one; 0xB012 has no leading blank.
        LookupCase{LookupCase::kResult, 0x30, true, " Checksum        %sH\n *** finished ***\n\n"},
        LookupCase{LookupCase::kResult, 0x108F, true,
                   " [Data] \n%s [Address] \n%s [Ext. Address] \n%s *** finished ***\n\n"},
        LookupCase{LookupCase::kResult, 0xB012, true, "Read protect : Enabled\n"},
        LookupCase{LookupCase::kResult, 0x108E, true, " Voltage : %1.2fV\n *** finished ***\n"},
        LookupCase{LookupCase::kHeader, 0x8223, true,
                   ">1's conmplement of sum Verify : %d sec.\n Flash type : %s\n Start address   "
                   "%08XH\n End   address   %08XH\n"},
        LookupCase{LookupCase::kHeader, 0x1000, true,
                   ">Init output voltage \n T_Vdd output : %1.1fV\n T_Vpp output : %1.1fV\n"},
        LookupCase{LookupCase::kHeader, 0x0101, true,
                   ">Offset Setting \n [RAM Offset] \n  First : %08XH -> %08XH\n  Second: %08XH -> "
                   "%08XH\n  Offset Dump Vew : %s\n [MCU Offset] \n  First : %08XH -> %08XH\n  "
                   "Second: %08XH -> %08XH\n"},
        LookupCase{LookupCase::kError, 0x8061, true, " ID collation error (%02X)\n"},
        LookupCase{LookupCase::kError, 0x80, true, " Generic Boot Device Error (%02X)\n"},
        LookupCase{LookupCase::kError, 0xB5, true, " The length of received data is unjust. \n"},
        LookupCase{LookupCase::kError, 0xA2, true, "MCU is not found in a table or data is unjust.\n"},
        // Absent codes.
        LookupCase{LookupCase::kHeader, 0xB003, false, ""},
        LookupCase{LookupCase::kResult, 0x8001, false, ""},
        LookupCase{LookupCase::kError, 0x5D00, false, " The other error (%02X)\n"},
        LookupCase{LookupCase::kError, 0x8054, false, " The other error (%02X)\n"}));

TEST(LogTables, ThePointerFormOfTheErrorLookupAgrees) {
  std::string out;
  EXPECT_TRUE(GetErrorMessageFormat(&out, 0x20));
  EXPECT_EQ(out, " Parameter error (%02X)\n");
  // With no string to write to, the look-up still has to answer whether the code has a row, and
  // must not write through the null pointer on its way to the general text.
  EXPECT_FALSE(GetErrorMessageFormat(nullptr, 0x1234));
}

// Every class of the error table prints its text with the detail byte; no
// placeholder is left and none reads a value that was not given.
TEST(ErrorText, EveryClassPrintsItsTextWithTheDetail) {
  for (const CodeTextEntry& row : ErrorMessageTable) {
    // The format is taken from the row itself and not from a search. A class that stood twice with
    // different opening words would therefore fail here, as the status look-up can give just one
    // of them.
    std::string format = row.text;
    // A status is the class shifted up by one byte with the detail below it. Class 0x20 becomes
    // 0x205A and prints " Parameter error (5A)"; the wider class 0x8061 becomes 0x80615A.
    std::string printed = ErrorTextOfStatus((row.code << 8) | 0x5A);
    SCOPED_TRACE(format);
    EXPECT_EQ(printed.find('%'), std::string::npos);
    EXPECT_EQ(printed.back(), '\n');
    // With a placeholder in the row, just the text in front of it can be compared, since what
    // follows depends on how the values print. A row without one must come out whole, with the
    // added line feed.
    std::size_t placeholder = format.find('%');
    if (placeholder == std::string::npos) {
      EXPECT_EQ(printed, format + "\n");
    } else {
      EXPECT_EQ(printed.substr(0, placeholder), format.substr(0, placeholder));
    }
    // The detail is looked for just in rows that print it in this form. Others show it differently
    // or leave it out, such as the contact defect text, which prints detail 03 as a plain 3.
    if (format.find("(%02X)") != std::string::npos) {
      EXPECT_NE(printed.find("(5A)"), std::string::npos);
    }
  }
}

struct StatusCase {
  DWORD status;
  const char* text;
};

class ErrorGolden : public ::testing::TestWithParam<StatusCase> {};

TEST_P(ErrorGolden, PrintsTheMessage) {
  EXPECT_EQ(ErrorTextOfStatus(GetParam().status), GetParam().text);
}

// The last two hex digits are the detail and the rest is the class: 0x5301 is class 0x53 with
// detail 01, and 0xC00500 is class 0xC005 with detail 00. Values that a status cannot supply print
// as zeros for numbers and as nothing for strings, hence "address:00000000H, data:H". Classes
// without a row, such as 0x5D00 and 0x7F, end in the general text with their detail.
INSTANTIATE_TEST_SUITE_P(
    Rows, ErrorGolden,
    ::testing::Values(
        StatusCase{0x2003, " Parameter error (03)\n"},
        StatusCase{0xB100, " Communication did time-out.\n"},
        StatusCase{0x5301, " Erase Error (01)\n"},
        StatusCase{0x5201, " Blank defect (01) (address:00000000H, data:H)\n"},
        StatusCase{0x5002, " Program defect (02) (address:00000000H, ram:H, rom:H)\n"},
        StatusCase{0x5F03, " Contact defect error (Total contact defect pin: 3)\n"},
        StatusCase{0x8061, " Generic Boot Device Error (61)\n"},
        StatusCase{0xA000, "  was not found.\n"},
        StatusCase{0xA100, " A required part of the table file is missing.\n"},
        StatusCase{0x400000, " Opening of file is failed.\n"},
        StatusCase{0xC00500, " It is unjust environment setting file\n"},
        StatusCase{0xC00700, " Entry  is completed.\n"},
        StatusCase{0xD000, " Read protect enabled.\n\n [Protect Block]\n\n"},
        StatusCase{0xD100, " Verify defect(CRC checksum is inharmonious. ram:0000H, rom:0000H)\n"},
        StatusCase{0x5D0007, " The other error (07)\n"},
        StatusCase{0x7F2A, " The other error (2A)\n"}));

struct ComposeCase {
  const char* result;
  const char* error;
  const char* text;
};

class Compose : public ::testing::TestWithParam<ComposeCase> {};

TEST_P(Compose, JoinsHeaderAndOneOfResultAndError) {
  CLogMessage m;
  // The old text is there to show that Compose replaces it and does not append to it.
  m.text = "old";
  m.header = ">Head\n";
  m.result = GetParam().result;
  m.error = GetParam().error;
  m.Compose();
  EXPECT_EQ(m.text, GetParam().text);
}

// The error text takes precedence: with " ok" and " bad" both set, just " bad" follows the header.
// The result is used when the error is empty, and with both empty the header stands alone.
INSTANTIATE_TEST_SUITE_P(Cases, Compose,
                         ::testing::Values(ComposeCase{" ok\n", " bad\n", ">Head\n bad\n"},
                                           ComposeCase{" ok\n", "", ">Head\n ok\n"},
                                           ComposeCase{"", "", ">Head\n"}));

TEST(LogMessage, FormatErrorReplacesTheTextOfTheCommandBefore) {
  CLogMessage m;
  m.header = ">Old\n";
  m.result = " *** finished ***\n";
  m.Compose();
  // Header, result and text are filled at this point, so the checks below show that FormatError
  // drops the earlier command completely and leaves the error as the whole text.
  m.FormatError(0xB300);
  EXPECT_EQ(m.text, " An error occurred in reception.\n");
  EXPECT_EQ(m.error, m.text);
  EXPECT_TRUE(m.header.empty() && m.result.empty());
  // The status 0x16 gives no text at all, not even the general one, and the message of the call
  // before must be gone.
  m.FormatError(0x16);
  EXPECT_EQ(m.text, "");
}

// Area 1 is the boot area. The value 3 shows that a number without a name of its own falls back to
// "NORMAL".
TEST(LogMessage, AreaNames) {
  EXPECT_EQ(CLogMessage::GetAreaName(1), "BOOT");
  EXPECT_EQ(CLogMessage::GetAreaName(0), "NORMAL");
  EXPECT_EQ(CLogMessage::GetAreaName(3), "NORMAL");
}

// Both numbers are passed in each case, even where the format has one placeholder. The surplus
// value must then be ignored.
struct RealCase {
  const char* format;
  double a;
  double b;
  const char* text;
};

class RealNumbers : public ::testing::TestWithParam<RealCase> {};

TEST_P(RealNumbers, Print) {
  EXPECT_EQ(platform::Format(GetParam().format, {GetParam().a, GetParam().b}), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RealNumbers,
    ::testing::Values(RealCase{"%1.1fV %1.1fV", 5.0, 12.5, "5.0V 12.5V"},
                      RealCase{"%1.2fV", 4.987, 0, "4.99V"},
                      RealCase{"%1.1f", 0.04, 0, "0.0"},
                      RealCase{"%1.1f", -3.26, 0, "-3.3"},
                      RealCase{"[%6.2f|%-6.1f]", 3.14159, 2.0, "[  3.14|2.0   ]"},
                      RealCase{"%05.1f%%", 7.26, 0, "007.3%"}));

TEST(RealFormat, MixesRealsWithTheOtherPlaceholders) {
  EXPECT_EQ(platform::Format("%d %1.1f %s %02X", {7, 3.3, "x", 0xAB}), "7 3.3 x AB");
  // Placeholders that run out of arguments print zero for a real and nothing for a string. The
  // error texts above rely on the same rule when a status carries no address or data.
  EXPECT_EQ(platform::Format("%1.1fV %1.1fV %s", {5.0}), "5.0V 0.0V ");
  // A star takes its number from the arguments, ahead of the value itself: 4 is the width for 9,
  // and 2 is the number of decimals for 1.5.
  EXPECT_EQ(platform::Format("%*d|%.*f", {4, 9, 2, 1.5}), "   9|1.50");
}

}  // namespace
