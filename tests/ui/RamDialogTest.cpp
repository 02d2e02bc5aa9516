// The programmer-RAM dialogs against the emulated programmer through the
// real document: what each dialog sends, what the programmer's RAM holds
// afterwards, the remembered values, the data limits and the refusals.
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <functional>
#include <memory>

#include "RamDialogTestBed.h"
#include "ui/LayoutCheck.h"
#include "ui/UiTestSupport.h"
#include "ui/dialogs/RamDialogs.h"

namespace {

using namespace ramctl;
using ramtest::DialogBed;
using Bytes = std::vector<std::uint8_t>;

// The first argument is taken by value, so the caller's bytes stay as they are and calls can be
// nested: Join(Join(Ff(8), pattern), Ff(8)) gives 8 + 16 + 8 = 32 bytes.
Bytes Join(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
// The round brackets matter: braces would make a list of the two values n and 0xFF instead of n
// bytes.
Bytes Ff(std::size_t n) { return Bytes(n, 0xFF); }

// Tests change the device through bed.Record(), work a dialog with the static helpers of
// DialogBed, and then compare the RAM, the log, the message boxes and the beeps. The remembered
// values outlive a dialog, so SetUp puts them back to the device's defaults.
class RamDialogTest : public ::testing::Test {
 protected:
  explicit RamDialogTest(const ramtest::FixtureDevice& device = ramtest::kKF8A100) : bed(device) {}
  void SetUp() override {
    // A failed start ends SetUp here, and the test body is then not run. The defaults are taken
    // from the document's device, so they come after the start.
    ASSERT_TRUE(bed.Start());
    SetRamDialogDefaults(bed.Doc().m_mcuInfo);
  }
  std::string Log() const { return bed.bed.ui.logText; }
  CMcuInfo& Info() { return bed.Doc().m_mcuInfo; }
  Bytes Ram(DWORD address, DWORD length) { return bed.bed.Ram(address, length); }
  void Fill(DWORD address, const Bytes& bytes) { bed.bed.WriteRam(address, bytes); }

  DialogBed bed;
};

TEST_F(RamDialogTest, CopyMoveAndExchangeChangeTheRamAsAsked) {
  const Bytes pattern = {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17,
                         0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F};
  Bytes swapped;
  // Exchange swaps the two bytes of each pair, so 10 11 12 13 becomes 11 10 13 12.
  for (std::size_t i = 0; i < pattern.size(); i += 2) {
    swapped.push_back(pattern[i + 1]);
    swapped.push_back(pattern[i]);
  }
  struct Case {
    const char* name;
    int kind;  // 0 copy, 1 move, 2 exchange
    DWORD patternAt;
    const char* start;
    const char* end;
    const char* destination;
    // Both moves overlap their source. Moving 1000..100F to 1008 must not overwrite bytes still to
    // be read, and the vacated 1000..1007 turn to FF: 8 FF, the 16 pattern bytes, 8 FF. Moving
    // 1008..1017 down to 1000 leaves the pattern followed by 16 FF, of which 1010..1017 were
    // vacated.
    Bytes after;  // RAM 0x1000 .. 0x101F afterwards
    const char* logged;
  } cases[] = {
      {"copy", 0, 0x1000, "1000", "100F", "1010", Join(pattern, pattern), ">Copy :"},
      {"move up over itself", 1, 0x1000, "1000", "100F", "1008",
       Join(Join(Ff(8), pattern), Ff(8)), ">Move :"},
      {"move down over itself", 1, 0x1008, "1008", "1017", "1000", Join(pattern, Ff(16)),
       ">Move :"},
      {"exchange", 2, 0x1000, "1000", "100F", "", Join(swapped, Ff(16)), ">Exchange :"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The whole compared area is reset first, or bytes from the case before would show up in the
    // result.
    Fill(0x1000, Ff(0x20));
    Fill(c.patternAt, pattern);
    // The three dialogs share only their base class, which is enough for the helpers that find
    // controls by id.
    std::unique_ptr<QDialog> dialog;
    if (c.kind == 0) dialog = std::make_unique<CRamCopyDlg>(bed.Doc());
    else if (c.kind == 1) dialog = std::make_unique<CMoveDlg>(bed.Doc());
    else dialog = std::make_unique<CExchangeDlg>(bed.Doc());
    dialog->show();
    DialogBed::Type(dialog.get(), Start, c.start);
    DialogBed::Type(dialog.get(), End, c.end);
    // Exchange works in place, so there is no destination to type.
    if (c.kind != 2) DialogBed::Type(dialog.get(), Destination, c.destination);
    DialogBed::Click(dialog.get(), IDOK);
    // The dialog closes only when the command succeeded. The log is printed on failure to show
    // what the programmer answered.
    EXPECT_FALSE(dialog->isVisible()) << Log();
    EXPECT_EQ(Ram(0x1000, 0x20), c.after);
    EXPECT_NE(Log().find(c.logged), std::string::npos) << Log();
  }
  EXPECT_EQ("1000", RememberedRamCopyValues().start);
  EXPECT_EQ("1010", RememberedRamCopyValues().destination);
  // Move ran twice, so the values of the second run, 1008 to 1000, are the ones remembered.
  EXPECT_EQ("1008", RememberedMoveValues().start);
  EXPECT_EQ("1000", RememberedMoveValues().destination);
  EXPECT_EQ("100F", RememberedExchangeValues().end);
  EXPECT_TRUE(bed.boxes.empty());
  // The next dialog of a kind opens with what was accepted last.
  CMoveDlg again(bed.Doc());
  // This dialog is never shown: its constructor alone must fill the fields. 1017 is the end
  // address of the last move.
  EXPECT_EQ("1017", DialogBed::TextOf(&again, End));
}

// The two refusals happen at different stages. An empty field is stopped in the dialog before
// anything is stored, with a beep and the focus put on that field. A command that the document
// refuses has already had its values stored, and it shows a message box instead.
TEST_F(RamDialogTest, AnEmptyFieldBeepsAndAFailedCommandShowsItsErrorWithTheValuesRemembered) {
  CRamCopyDlg dialog(bed.Doc());
  dialog.show();
  DialogBed::Type(&dialog, End, "");
  DialogBed::Click(&dialog, IDOK);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(1, bed.beeps);
  EXPECT_EQ(DialogBed::Find(&dialog, End), dialog.focusWidget());
  // This is still the default that SetUp stored.
  EXPECT_EQ("00000000", RememberedRamCopyValues().end);  // not stored
  EXPECT_TRUE(bed.boxes.empty());

  // Start above end reaches the document, which refuses it.
  DialogBed::Type(&dialog, Start, "2000");
  DialogBed::Type(&dialog, End, "1000");
  DialogBed::Click(&dialog, IDOK);
  EXPECT_TRUE(dialog.isVisible());
  ASSERT_EQ(1u, bed.boxes.size());
  // Searching backwards from position 0 can match only at the very start, so this tests the prefix
  // and leaves the rest of the message open.
  EXPECT_EQ(bed.boxes[0].rfind("Error:", 0), 0u) << bed.boxes[0];
  EXPECT_EQ("2000", RememberedRamCopyValues().start);
  EXPECT_EQ("2000", DialogBed::TextOf(&dialog, Start));
}

// Fill in byte and word on a LITTLE- and a BIG-endian device: a word goes
// into RAM in the device's byte order.
TEST_F(RamDialogTest, FillWritesBytesAndWordsInTheDevicesByteOrder) {
  // The word 1234 is stored as 34 12 on a LITTLE-endian device and as 12 34 on a BIG-endian one. A
  // byte fill must come out the same on both.
  struct Case {
    int endian;
    BYTE format;
    const char* data;
    Bytes after;  // RAM 0x2000 .. 0x2003
  } cases[] = {
      {ENDIAN_LITTLE, FORMAT_BYTE, "A5", {0xA5, 0xA5, 0xA5, 0xA5}},
      {ENDIAN_BIG, FORMAT_BYTE, "A5", {0xA5, 0xA5, 0xA5, 0xA5}},
      {ENDIAN_LITTLE, FORMAT_WORD, "1234", {0x34, 0x12, 0x34, 0x12}},
      {ENDIAN_BIG, FORMAT_WORD, "1234", {0x12, 0x34, 0x12, 0x34}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.data) + (c.endian == ENDIAN_BIG ? " BIG" : " LITTLE"));
    bed.Record().endianMode = c.endian;
    // Two bytes more than the fill range are prepared and read back. They must still be FF, which
    // shows that End is inclusive and that nothing is written past it.
    Fill(0x2000, Ff(6));
    CFillDlg dialog(bed.Doc());
    dialog.show();
    // The format is chosen before the data is typed, because it sets the length limit: in BYTE
    // format 1234 would be cut to 12. It is clicked in each case, since the dialog opens with the
    // format remembered from the one before.
    DialogBed::Click(&dialog, c.format == FORMAT_WORD ? FillWord : FillByte);
    EXPECT_EQ(c.format, dialog.Format());
    DialogBed::Type(&dialog, Start, "2000");
    DialogBed::Type(&dialog, End, "2003");
    DialogBed::Type(&dialog, Data, c.data);
    DialogBed::Click(&dialog, IDOK);
    EXPECT_FALSE(dialog.isVisible()) << Log();
    EXPECT_EQ(Ram(0x2000, 6), Join(c.after, Ff(2)));
    EXPECT_EQ(c.format, RememberedFillValues().format);
    EXPECT_EQ(c.data, RememberedFillValues().data);
  }
  EXPECT_NE(Log().find(">Fill :"), std::string::npos);
}

TEST_F(RamDialogTest, FindReportsTheAddressOrShowsThatNothingWasFound) {
  // On this LITTLE-endian device the word 5544 is stored as 44 55. Those bytes lie at offsets 4
  // and 5, hence the address 3004.
  Fill(0x3000, {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77});
  CRamFindDlg dialog(bed.Doc());
  dialog.show();
  DialogBed::Click(&dialog, FindWord);
  DialogBed::Type(&dialog, Start, "3000");
  DialogBed::Type(&dialog, End, "3007");
  DialogBed::Type(&dialog, FindData, "5544");
  DialogBed::Click(&dialog, IDOK);
  EXPECT_FALSE(dialog.isVisible()) << Log();
  EXPECT_NE(Log().find(" Find address    00003004H"), std::string::npos) << Log();
  EXPECT_TRUE(bed.boxes.empty());

  // Start and End are not typed again here or in the third dialog, so both search the remembered
  // range 3000..3007.
  CRamFindDlg missing(bed.Doc());
  missing.show();
  EXPECT_TRUE(DialogBed::Checked(&missing, FindWord));  // the remembered format
  EXPECT_EQ("5544", DialogBed::TextOf(&missing, FindData));
  DialogBed::Click(&missing, FindByte);  // cuts the data to two characters, with a beep
  EXPECT_EQ("55", DialogBed::TextOf(&missing, FindData));
  EXPECT_EQ(1, bed.beeps);
  // 99 is not among the eight bytes, so the search fails. The dialog stays open and a message box
  // appears.
  DialogBed::Type(&missing, FindData, "99");
  DialogBed::Click(&missing, IDOK);
  EXPECT_TRUE(missing.isVisible());
  ASSERT_EQ(1u, bed.boxes.size());
  EXPECT_EQ(bed.boxes[0].rfind("Error:", 0), 0u);

  // A BIG-endian device: the word is the bytes in the order typed.
  bed.Record().endianMode = ENDIAN_BIG;
  // The first search logged the same address line. Without clearing the log, the last check would
  // pass on that old text.
  bed.bed.ui.logText.clear();
  CRamFindDlg big(bed.Doc());
  big.show();
  DialogBed::Click(&big, FindWord);
  DialogBed::Type(&big, FindData, "4455");
  DialogBed::Click(&big, IDOK);
  EXPECT_FALSE(big.isVisible()) << Log();
  EXPECT_NE(Log().find(" Find address    00003004H"), std::string::npos) << Log();
}

// Four marker bytes are put inside the device's range and four directly behind its end. With a map
// file only the inner ones turn to FF; without one both groups do.
TEST_F(RamDialogTest, ClearEmptiesTheDevicesRangeWhenItHasAMapFileElseTheWholeRam) {
  // The flag is toggled below, so the test first makes sure that the device starts out with a map
  // file.
  ASSERT_TRUE(Info().HasMapFile(Info().selectedDevice));
  const DWORD outside = Info().ramDataEnd + 1;
  const DWORD inside = Info().ramStart + 0x100;
  for (bool map : {true, false}) {
    SCOPED_TRACE(map);
    // This flag on the device record is the only thing that differs between the two passes.
    bed.Record().mapFilePresent = map ? 1 : 0;
    Fill(inside, {1, 2, 3, 4});
    Fill(outside, {1, 2, 3, 4});
    CRamClearDlg dialog(bed.Doc());
    dialog.show();
    DialogBed::Click(&dialog, IDOK);
    EXPECT_FALSE(dialog.isVisible()) << Log();
    EXPECT_EQ(Ram(inside, 4), Ff(4));
    EXPECT_EQ(Ram(outside, 4), map ? Bytes({1, 2, 3, 4}) : Ff(4));
  }
  EXPECT_NE(Log().find(">RAM Clear :"), std::string::npos);
}

TEST_F(RamDialogTest, CheckSumSendsTheTypeAndShowsTheSum) {
  Fill(0x4000, {0x01, 0x02, 0x03, 0x04});
  // With SUM_FREE the user may choose the type of sum, so the radio buttons can be clicked.
  bed.Record().checksumType = SUM_FREE;
  CCheckSumDlg dialog(bed.Doc());
  EXPECT_EQ("Chcek Sum", dialog.windowTitle());
  dialog.show();
  EXPECT_TRUE(DialogBed::Checked(&dialog, SumByte));
  EXPECT_FALSE(DialogBed::Enabled(&dialog, Data));
  EXPECT_FALSE(DialogBed::Enabled(&dialog, InitialLabel));
  // CRC is the type that uses an initial value, so choosing it must enable the field. Going back
  // to BYTE afterwards makes the dialog send a plain sum.
  DialogBed::Click(&dialog, SumCrc);
  EXPECT_TRUE(DialogBed::Enabled(&dialog, Data));
  EXPECT_EQ(SUM_CRC, dialog.Type());
  DialogBed::Click(&dialog, SumByte);
  // An empty field is normally refused, but the initial value plays no part in a byte sum and must
  // not block OK.
  DialogBed::Type(&dialog, Data, "");  // not needed for a byte sum
  DialogBed::Type(&dialog, Start, "4000");
  DialogBed::Type(&dialog, End, "4003");
  DialogBed::Click(&dialog, IDOK);
  EXPECT_FALSE(dialog.isVisible()) << Log();
  EXPECT_NE(Log().find(">Checksum :"), std::string::npos) << Log();
  EXPECT_NE(Log().find(" Mode : BYTE"), std::string::npos) << Log();
  // 01 + 02 + 03 + 04 is 10, which the log shows as 000AH.
  EXPECT_NE(Log().find("000AH"), std::string::npos) << Log();
  EXPECT_EQ(SUM_BYTE, RememberedRamChecksumValues().radio);
}

// Check Sum on a device with a fixed sum type: the radios are disabled;
// the initial value is enabled only for CRC.
TEST_F(RamDialogTest, CheckSumRadiosFollowTheDevicesChecksumType) {
  // For a fixed device type the remembered radio differs from it on purpose, to show that the
  // device wins. The SUM_FREE cases show the opposite: there the remembered choice is used. The
  // two series types have no radio of their own, so none may be checked.
  struct Case {
    BYTE deviceType;
    int remembered;
    int checked;  // -1 none
    BYTE type;
    bool radios;
  } cases[] = {
      {SUM_BYTE, SUM_CRC, SumByte, SUM_BYTE, false}, {SUM_WORD, SUM_BYTE, SumWord, SUM_WORD, false},
      {SUM_CRC, SUM_BYTE, SumCrc, SUM_CRC, false},   {SUM_SERIES1, SUM_BYTE, -1, SUM_SERIES1, false},
      {SUM_SERIES2, SUM_BYTE, -1, SUM_SERIES2, false}, {SUM_FREE, SUM_CRC, SumCrc, SUM_CRC, true},
      {SUM_FREE, SUM_WORD, SumWord, SUM_WORD, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.deviceType));
    bed.Record().checksumType = c.deviceType;
    // The remembered choice is written directly, and before the dialog is built, because the
    // constructor reads it.
    RememberedRamChecksumValues().radio = c.remembered;
    CCheckSumDlg dialog(bed.Doc());
    EXPECT_EQ(c.type, dialog.Type());
    for (int id : {SumByte, SumWord, SumCrc}) {
      // No control has the id -1, so for the series types this expects all three radios to be
      // unchecked.
      EXPECT_EQ(id == c.checked, DialogBed::Checked(&dialog, id)) << id;
      EXPECT_EQ(c.radios, DialogBed::Enabled(&dialog, id)) << id;
    }
    EXPECT_EQ(c.type == SUM_CRC, DialogBed::Enabled(&dialog, Data));
  }
}

// The limit is tried with typed text, with pasted text and by a change of format while the field
// is full. Each cut keeps the leading characters and beeps once, so the beep count rises by one
// per step.
TEST_F(RamDialogTest, DataFieldsAreCutToTheirLimitWithABeepHoweverTheTextArrives) {
  // A BYTE device: two characters in BYTE format, four in WORD.
  CFillDlg fill(bed.Doc());
  fill.show();
  EXPECT_EQ("FF", DialogBed::TextOf(&fill, Data));  // the device's default
  EXPECT_TRUE(DialogBed::Checked(&fill, FillByte));
  DialogBed::Type(&fill, Data, "123");
  EXPECT_EQ("12", DialogBed::TextOf(&fill, Data));
  EXPECT_EQ(1, bed.beeps);
  auto* edit = DialogBed::Find<QLineEdit>(&fill, Data);
  QApplication::clipboard()->setText("ABCDEF");
  // Everything is selected so that the paste replaces the 12 left from the step before.
  edit->selectAll();
  edit->paste();
  EXPECT_EQ("AB", DialogBed::TextOf(&fill, Data));
  EXPECT_EQ(2, bed.beeps);
  // After the cut the cursor must stand at the end of the two characters that are left.
  EXPECT_EQ(2, edit->cursorPosition());
  DialogBed::Click(&fill, FillWord);
  DialogBed::Type(&fill, Data, "12345");
  EXPECT_EQ("1234", DialogBed::TextOf(&fill, Data));
  EXPECT_EQ(3, bed.beeps);
  // Nothing is typed here: going back to BYTE must itself shorten the 1234 already in the field.
  DialogBed::Click(&fill, FillByte);
  EXPECT_EQ("12", DialogBed::TextOf(&fill, Data));
  EXPECT_EQ(4, bed.beeps);
}

// 9-bit and 10-bit devices: Fill has no format choice and three
// characters; a value beyond the cells is refused, never masked; RAM Find
// keeps its BYTE limit, so the remembered "3FF" opens as "3F".
TEST_F(RamDialogTest, TwoPlaneDevicesLimitTheFillDataToTheirCells) {
  bed.Record().dumpMode = DUMP_9BIT;
  // The defaults depend on the cell width and were stored in SetUp for the BYTE device. They are
  // set again after the change, which turns FF into 1FF.
  SetRamDialogDefaults(Info());
  CFillDlg fill(bed.Doc());
  fill.show();
  EXPECT_EQ("1FF", DialogBed::TextOf(&fill, Data));
  EXPECT_EQ(0, bed.beeps);
  for (int id : {FillByte, FillWord}) {
    EXPECT_FALSE(DialogBed::Checked(&fill, id));
    EXPECT_FALSE(DialogBed::Enabled(&fill, id));
  }
  DialogBed::Type(&fill, Start, "0100");
  DialogBed::Type(&fill, End, "0101");
  // 3FF has three characters, so it passes the length limit, but it needs ten bits and the cell
  // has nine. OK must refuse it with the message and put the focus on the data field.
  DialogBed::Type(&fill, Data, "3FF");
  DialogBed::Click(&fill, IDOK);
  EXPECT_TRUE(fill.isVisible());
  ASSERT_EQ(1u, bed.boxes.size());
  EXPECT_EQ(std::string("Error:") + kDataTooWideMessage, bed.boxes[0]);
  EXPECT_EQ(DialogBed::Find(&fill, Data), fill.focusWidget());
  DialogBed::Type(&fill, Data, "1A5");
  DialogBed::Click(&fill, IDOK);
  EXPECT_FALSE(fill.isVisible()) << Log();
  // 1A5 is split over two planes: the low eight bits, A5, go to the address itself, and the ninth
  // bit goes 0x1000 higher as 01.
  EXPECT_EQ(Ram(0x0100, 2), Bytes({0xA5, 0xA5}));
  EXPECT_EQ(Ram(0x1100, 2), Bytes({0x01, 0x01}));  // the high plane

  bed.Record().dumpMode = DUMP_10BIT;
  SetRamDialogDefaults(Info());
  // Beeps are counted from here, so that the one expected belongs to the constructor of the find
  // dialog, which cuts 3FF to two characters.
  const int beeps = bed.beeps;
  CRamFindDlg find(bed.Doc());
  EXPECT_EQ("3F", DialogBed::TextOf(&find, FindData));
  EXPECT_EQ(beeps + 1, bed.beeps);
  // RAM Find looks for the RAM's own bytes: a word wider than the cells is
  // searched for, not refused.
  Fill(0x0200, {0x00, 0x00, 0x34, 0x12});
  find.show();
  DialogBed::Click(&find, FindWord);
  DialogBed::Type(&find, Start, "0200");
  DialogBed::Type(&find, End, "0203");
  DialogBed::Type(&find, FindData, "1234");
  DialogBed::Click(&find, IDOK);
  // The first box comes from the refused fill above, so only a further one can explain a failure
  // here.
  EXPECT_FALSE(find.isVisible()) << (bed.boxes.size() > 1 ? bed.boxes.back() : Log());
  // The word 1234 lies in RAM as 34 12, starting at 0202.
  EXPECT_NE(Log().find(" Find address    00000202H"), std::string::npos) << Log();
}

// Set RAM Data writes the chosen cell for every cell width, with the
// offset dump view off and on (the dialog then shows the address without
// the RAM offset difference).
TEST_F(RamDialogTest, SetRamDataWritesTheChosenCellOfEveryWidth) {
  struct Case {
    const char* name;
    int width;
    BYTE dumpMode;
    int endian;
    const char* data;
    // Four bytes are compared whatever the width, so the zeros after a narrow cell show that its
    // neighbours were not touched.
    Bytes cell;           // RAM at the cell afterwards
    DWORD planeOffset;    // 0, or the distance of the high plane
    // In the 9-bit case 1A5 gives A5 and a high byte of 01. The 10-bit case is split after five
    // bits: 3A5 is 11101 00101 in binary, so the cell holds 05 and the high plane 1D.
    std::uint8_t high;    // the high plane's byte
  } cases[] = {
      {"8", 8, DUMP_BYTE, ENDIAN_LITTLE, "5A", {0x5A, 0x00, 0x00, 0x00}, 0, 0},
      {"9", 9, DUMP_9BIT, ENDIAN_LITTLE, "1A5", {0xA5, 0x00, 0x00, 0x00}, 0x1000, 0x01},
      {"10", 10, DUMP_10BIT, ENDIAN_LITTLE, "3A5", {0x05, 0x00, 0x00, 0x00}, 0x4000, 0x1D},
      {"16 LITTLE", 16, DUMP_WORD, ENDIAN_LITTLE, "1234", {0x34, 0x12, 0x00, 0x00}, 0, 0},
      {"16 BIG", 16, DUMP_WORD, ENDIAN_BIG, "1234", {0x12, 0x34, 0x00, 0x00}, 0, 0},
      {"32 LITTLE", 32, DUMP_DWORD, ENDIAN_LITTLE, "11223344", {0x44, 0x33, 0x22, 0x11}, 0, 0},
      {"32 BIG", 32, DUMP_DWORD, ENDIAN_BIG, "11223344", {0x11, 0x22, 0x33, 0x44}, 0, 0},
  };
  constexpr DWORD kCell = 0x0300;
  // With the offset view on, the cell at 0300 is shown as 0300 - 0100 = 0200. The dialog has to
  // add the difference again before it writes.
  constexpr DWORD kDifference = 0x0100;
  for (bool offsetView : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (offsetView ? " offset view" : ""));
      bed.Record().dumpMode = c.dumpMode;
      bed.Record().endianMode = c.endian;
      Info().offsetDumpView = offsetView ? 1 : 0;
      Info().ramOffsetDiff1 = offsetView ? static_cast<int>(kDifference) : 0;
      // Both addresses are zeroed for each case, as is the high plane where there is one. A write
      // to the address as shown would then be noticed at 0200.
      Fill(kCell - kDifference, Bytes(8, 0));
      Fill(kCell, Bytes(8, 0));
      if (c.planeOffset) Fill(kCell + c.planeOffset, Bytes(4, 0));
      CSetRamDataDlg dialog(bed.Doc());
      // The third argument names the control that gets the focus. Without it the focus starts in
      // the address field, as the next test shows.
      dialog.Setup(kCell, c.width, SetData);
      dialog.show();
      EXPECT_EQ(offsetView ? "00000200" : "00000300", DialogBed::TextOf(&dialog, SetAddress));
      EXPECT_EQ("", DialogBed::TextOf(&dialog, SetData));
      EXPECT_EQ(DialogBed::Find(&dialog, SetData), dialog.focusWidget());
      // The keys go to whichever widget has the focus, so the user's path of opening the dialog
      // and typing at once is tested too.
      QTest::keyClicks(dialog.focusWidget(), c.data);
      DialogBed::Click(&dialog, IDOK);
      EXPECT_FALSE(dialog.isVisible()) << Log();
      EXPECT_EQ(Ram(kCell, 4), c.cell);
      if (offsetView) {
        EXPECT_EQ(Ram(kCell - kDifference, 4), Bytes(4, 0));
      }
      if (c.planeOffset) {
        EXPECT_EQ(Ram(kCell + c.planeOffset, 1), Bytes({c.high}));
      }
    }
  }
  EXPECT_TRUE(bed.boxes.empty());
  // The log is never cleared in the loops, so this covers the writes of all the cases together.
  EXPECT_EQ("", Log());  // written without a log
}

// Unlike Fill, this dialog answers a value that is too wide with a beep alone and shows no message
// box.
TEST_F(RamDialogTest, SetRamDataRefusesEmptyFieldsAndValuesBeyondTheCell) {
  bed.Record().dumpMode = DUMP_9BIT;
  Fill(0x0300, {0x00});
  Fill(0x1300, {0x00});
  CSetRamDataDlg dialog(bed.Doc());
  dialog.Setup(0x0300, 9);
  dialog.show();
  EXPECT_EQ(DialogBed::Find(&dialog, SetAddress), dialog.focusWidget());
  DialogBed::Click(&dialog, IDOK);  // empty data: a beep only
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(1, bed.beeps);
  EXPECT_TRUE(bed.boxes.empty());
  DialogBed::Type(&dialog, SetData, "2000");  // three characters at most
  // The cut leaves 200, which fits the field but is one more than 1FF, the largest value of a
  // 9-bit cell. The next step relies on it.
  EXPECT_EQ("200", DialogBed::TextOf(&dialog, SetData));
  EXPECT_EQ(2, bed.beeps);
  // Beyond the 9-bit cell: the beep only, and the focus stays in the field
  // where the user pressed Enter.
  QWidget* address = DialogBed::Find(&dialog, SetAddress);
  address->setFocus();
  // Enter is pressed in the address field, while the wrong value is in the data field. This shows
  // that the refusal does not move the focus.
  QTest::keyClick(address, Qt::Key_Return);
  EXPECT_TRUE(dialog.isVisible());
  // The message after the check is evaluated only when it fails, and then there is a box to print.
  EXPECT_TRUE(bed.boxes.empty()) << bed.boxes[0];
  EXPECT_EQ(3, bed.beeps);
  EXPECT_EQ(address, dialog.focusWidget());
  EXPECT_EQ(Ram(0x0300, 1), Bytes({0x00}));
  // The high plane is checked as well, since a write of only one half would also be wrong.
  EXPECT_EQ(Ram(0x1300, 1), Bytes({0x00}));
}

// Every RAM dialog's picture, and nothing of it cut in any font.
TEST_F(RamDialogTest, ScreenshotsAndLayout) {
  // With a free type the Check Sum dialog is checked and pictured with its radio buttons enabled.
  bed.Record().checksumType = SUM_FREE;
  CWinKVZDoc& doc = bed.Doc();
  struct Case {
    const char* name;
    // A function is kept instead of a dialog because the layout check builds the dialog anew for
    // each font, and the picture needs one more.
    std::function<std::unique_ptr<QWidget>()> make;
  } cases[] = {
      {"ram-checksum", [&] { return std::make_unique<CCheckSumDlg>(doc); }},
      {"ram-copy", [&] { return std::make_unique<CRamCopyDlg>(doc); }},
      {"ram-move", [&] { return std::make_unique<CMoveDlg>(doc); }},
      {"ram-exchange", [&] { return std::make_unique<CExchangeDlg>(doc); }},
      {"ram-fill", [&] { return std::make_unique<CFillDlg>(doc); }},
      {"ram-find", [&] { return std::make_unique<CRamFindDlg>(doc); }},
      {"ram-clear", [&] { return std::make_unique<CRamClearDlg>(doc); }},
      {"ram-set-data",
       [&] {
         auto dialog = std::make_unique<CSetRamDataDlg>(doc);
         // Setup gives the dialog its address and cell width, so it has to run on each new
         // instance before it is shown.
         dialog->Setup(0x1234, 16, SetData);
         return dialog;
       }},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(uitest::NothingCutInAnyFont(c.make)) << c.name;
    // The layout check has restored the application font by now, so the picture shows the dialog
    // in the normal font.
    std::unique_ptr<QWidget> dialog = c.make();
    dialog->show();
    EXPECT_TRUE(uitest::Screenshot(dialog.get(), c.name)) << c.name;
  }
}

}  // namespace
