// The Download and Upload dialogs against the emulated programmer through
// the real document: files move between disk and programmer RAM, and the
// file histories are saved in the profile and offered again.
#include <QAbstractItemView>
#include <QComboBox>

#include "RamDialogTestBed.h"
#include "platform/Format.h"
#include "platform/Profile.h"
#include "ui/FileDialogs.h"
#include "ui/LayoutCheck.h"
#include "ui/UiTestSupport.h"
#include "ui/dialogs/TransferDlgs.h"

namespace {

using namespace transferctl;
using ramtest::DialogBed;
using Bytes = std::vector<std::uint8_t>;

// Intel HEX records of the bytes at `address` (below 64 KiB), 16 to a line.
std::string IntelHex(DWORD address, const Bytes& bytes) {
  // Each record is a colon, the data length, a four-digit address, type 00, the data and a
  // checksum. An address of 64 KiB or more would not fit the four digits, nor its high part one
  // byte of the sum. No bytes at all give just the closing record.
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); i += 16) {
    // The last record is shorter when the bytes do not fill it: 20 bytes give one record of 16 and
    // one of 4.
    const std::size_t n = std::min<std::size_t>(16, bytes.size() - i);
    const DWORD at = address + static_cast<DWORD>(i);
    // The sum takes the length and both address bytes; the type is 00 and adds nothing. Sixteen
    // bytes at 0x2000 start it at 0x10 + 0x20 + 0x00 = 0x30.
    unsigned sum = static_cast<unsigned>(n + (at >> 8) + (at & 0xFF));
    text += platform::Format(":%02X%04X00", {static_cast<DWORD>(n), at});
    for (std::size_t j = 0; j < n; ++j) {
      text += platform::Format("%02X", {static_cast<DWORD>(bytes[i + j])});
      sum += bytes[i + j];
    }
    // The checksum brings the sum of the whole record to zero modulo 256: a sum of 0x30 gives
    // 0xD0. The outer mask matters when the low byte of the sum is already 0, where 0x100 would
    // otherwise print as three digits.
    text += platform::Format("%02X\r\n", {static_cast<DWORD>((0x100 - (sum & 0xFF)) & 0xFF)});
  }
  return text + ":00000001FF\r\n";
}

// Runs the dialogs on a started bed and answers their file dialogs from `chosen`. The histories
// live in the bed's profile file, so a test can prepare them before it builds a dialog and read
// them back after the dialog closes.
class TransferDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(bed.Start());
    // Stands in for the system's file dialog: every request is kept for the test to inspect, and
    // the answer is whatever `chosen` holds at that moment.
    ui::SetFileDialogHandler([this](const ui::FileDialogRequest& request) {
      requests.push_back(request);
      return chosen;
    });
  }
  // The handler captures this fixture, so it must be gone before the fixture is.
  void TearDown() override { ui::SetFileDialogHandler({}); }

  std::string Temp(const std::string& name) const { return bed.bed.Files().Temp(name); }
  std::string ProfileValue(const char* section, const std::string& key) const {
    // The cache is dropped first, so that the value compared is the one in the profile file. A
    // missing key reads as "(absent)".
    platform::ForgetProfileCache(bed.bed.Files().ProfileFile());
    return bed.bed.Files().Profile(section, key);
  }
  // Reads six keys, one more than the history holds, so that a sixth entry written by mistake
  // would show up.
  std::vector<std::string> Saved(const char* section) const {
    std::vector<std::string> saved;
    for (int i = 0; i < 6; ++i) saved.push_back(ProfileValue(section, std::to_string(i)));
    return saved;
  }
  static std::vector<std::string> Offered(QWidget* dialog) {
    auto* combo = DialogBed::Find<QComboBox>(dialog, FileNameCombo);
    std::vector<std::string> items;
    for (int i = 0; i < combo->count(); ++i) items.push_back(combo->itemText(i).toStdString());
    return items;
  }
  // Typing replaces the name the dialog opened with because the old text is selected first. An
  // empty name would send no keys and leave the old text in place.
  static void Choose(QWidget* dialog, const std::string& name) {
    auto* combo = DialogBed::Find<QComboBox>(dialog, FileNameCombo);
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo->lineEdit(), QString::fromStdString(name));
  }
  // A closed dialog is the sign of success: on failure it stays open with an error box, which
  // lands in `bed.boxes`. Each call builds a new dialog, so it starts from the history the
  // previous call saved.
  bool Download(const std::string& name) {
    CDownloadDlg dialog(bed.Doc());
    dialog.show();
    Choose(&dialog, name);
    DialogBed::Click(&dialog, IDOK);
    return !dialog.isVisible();
  }

  DialogBed bed;
  std::vector<ui::FileDialogRequest> requests;
  // Empty means that the user cancelled the file dialog.
  std::optional<std::string> chosen;
};

TEST_F(TransferDlgTest, DownloadLoadsTheFileAndKeepsItsNameInTheHistory) {
  // 0x40 bytes make four full records, at 0x2000, 0x2010, 0x2020 and 0x2030.
  const Bytes data = device_test::DeviceBed::Pattern(0x40, 7);
  const std::string file = Temp("image.hex");
  platform_test::WriteBytes(file, IntelHex(0x2000, data));
  {
    CDownloadDlg first(bed.Doc());
    EXPECT_EQ("Download", first.windowTitle());
    EXPECT_TRUE(Offered(&first).empty());
    EXPECT_EQ("", first.FileName());
    first.show();
    DialogBed::Click(&first, IDOK);  // no name: a beep
    EXPECT_TRUE(first.isVisible());
    EXPECT_EQ(1, bed.beeps);
    Choose(&first, file);
    DialogBed::Click(&first, IDOK);
    EXPECT_FALSE(first.isVisible()) << bed.bed.ui.logText;
  }
  // Compared with the programmer's RAM itself, not just with the dialog having closed.
  EXPECT_EQ(bed.bed.Ram(0x2000, 0x40), data);
  EXPECT_EQ(file, ProfileValue("DownLoad Hist", "0"));

  // A file that is gone is still offered; choosing it reports why it fails.
  std::filesystem::remove(file);
  // The history is read when a dialog is built, and its newest name is already in the field, so OK
  // needs no typing here.
  CDownloadDlg again(bed.Doc());
  EXPECT_EQ(file, again.FileName());
  EXPECT_EQ(std::vector<std::string>{file}, Offered(&again));
  again.show();
  DialogBed::Click(&again, IDOK);
  EXPECT_TRUE(again.isVisible());
  ASSERT_EQ(1u, bed.boxes.size());
  // A recorded box is the caption with the text directly after it; searching backwards from
  // position 0 matches only at the very start.
  EXPECT_EQ(bed.boxes[0].rfind("Error:", 0), 0u) << bed.boxes[0];
  EXPECT_NE(bed.boxes[0].find("Opening of file is failed."), std::string::npos) << bed.boxes[0];
}

TEST_F(TransferDlgTest, TheHistoryHoldsFiveDifferentNamesNewestFirst) {
  // The names need not exist: a failed download keeps its name all the same.
  for (const char* name : {"a.hex", "b.hex", "c.hex", "d.hex"}) {
    // None of these files exists, so each dialog stays open. The last name tried ends up first in
    // the history.
    EXPECT_FALSE(Download(Temp(name)));
  }
  EXPECT_EQ(Saved("DownLoad Hist"),
            (std::vector<std::string>{Temp("d.hex"), Temp("c.hex"), Temp("b.hex"), Temp("a.hex"),
                                      "(absent)", "(absent)"}));
  // Entry 3 chosen again: it moves to the front and stands once.
  EXPECT_FALSE(Download(Temp("a.hex")));
  EXPECT_EQ(Saved("DownLoad Hist"),
            (std::vector<std::string>{Temp("a.hex"), Temp("d.hex"), Temp("c.hex"), Temp("b.hex"),
                                      "(absent)", "(absent)"}));
  // Two more: the oldest drops out; a name differing in case is its own entry.
  EXPECT_FALSE(Download(Temp("e.hex")));
  // After e.hex the list is full: e, a, d, c, b. A.hex goes in front and pushes b.hex out, while
  // a.hex stays, as the comparison heeds case.
  EXPECT_FALSE(Download(Temp("A.hex")));
  EXPECT_EQ(Saved("DownLoad Hist"),
            (std::vector<std::string>{Temp("A.hex"), Temp("e.hex"), Temp("a.hex"), Temp("d.hex"),
                                      Temp("c.hex"), "(absent)"}));
  CDownloadDlg dialog(bed.Doc());
  EXPECT_EQ(5u, Offered(&dialog).size());
  EXPECT_EQ(Temp("A.hex"), dialog.FileName());
}

TEST_F(TransferDlgTest, AHandEditedHistoryOffersNoEmptyOrRepeatedEntry) {
  // x.hex stands under keys 0 and 2, and key 4 is not written. The repeat is dropped, the first
  // x.hex keeps its place, and the missing keys add no blank line to the list.
  for (auto [key, value] : {std::pair{"0", "x.hex"}, {"1", "y.hex"}, {"2", "x.hex"}, {"3", "z.hex"}})
    platform::WriteProfileString("UpLoad Hist", key, value, bed.bed.Files().ProfileFile());
  CUploadDlg dialog(bed.Doc());
  EXPECT_EQ((std::vector<std::string>{"x.hex", "y.hex", "z.hex"}), Offered(&dialog));
}

TEST_F(TransferDlgTest, BrowseFillsTheNameWithTheChosenFile) {
  CDownloadDlg download(bed.Doc());
  download.show();
  // The path need not exist: only the name field is checked, and OK is never pressed.
  chosen = "/somewhere/chosen.mot";
  DialogBed::Click(&download, Browse);
  ASSERT_EQ(1u, requests.size());
  EXPECT_EQ("Download", requests[0].title);
  EXPECT_EQ(kDownloadFilter, requests[0].filter);
  EXPECT_EQ(ui::FileDialogMode::kOpen, requests[0].mode);
  EXPECT_TRUE(requests[0].mustExist);
  EXPECT_EQ("/somewhere/chosen.mot", download.FileName());
  chosen.reset();
  // The cancelled call is recorded too, which is why the upload's request below is the third, at
  // index 2.
  DialogBed::Click(&download, Browse);  // cancelled: the name stays
  EXPECT_EQ("/somewhere/chosen.mot", download.FileName());

  CUploadDlg upload(bed.Doc());
  upload.show();
  chosen = "/somewhere/out.hex";
  DialogBed::Click(&upload, Browse);
  ASSERT_EQ(3u, requests.size());
  EXPECT_EQ("Upload", requests[2].title);
  EXPECT_EQ(kUploadFilter, requests[2].filter);
  EXPECT_EQ(ui::FileDialogMode::kSave, requests[2].mode);
  EXPECT_EQ("/somewhere/out.hex", upload.FileName());
}

// Upload writes the range in the chosen format; the file downloads into
// the same RAM again.
TEST_F(TransferDlgTest, UploadWritesTheRangeInTheChosenFormatAndItDownloadsBack) {
  const Bytes data = device_test::DeviceBed::Pattern(0x80, 3);
  bed.bed.WriteRam(0x3000, data);
  // With 0 the format list stays enabled; 1 or 2 would fix the format and lock the list.
  bed.Record().uploadHexType = 0;  // the user chooses
  struct Case {
    int type;
    const char* name;
    char first;  // the first character of the file
  } cases[] = {{0, "up.hex", ':'}, {1, "up.mot", 'S'}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      CUploadDlg dialog(bed.Doc());
      EXPECT_EQ("Upload", dialog.windowTitle());
      dialog.show();
      auto* type = DialogBed::Find<QComboBox>(&dialog, HexType);
      ASSERT_TRUE(type->isEnabled());
      // Looked up by the value stored with the entry, so the test does not depend on the order of
      // the list.
      type->setCurrentIndex(type->findData(c.type));
      Choose(&dialog, Temp(c.name));
      DialogBed::Type(&dialog, Start, "3000");
      // The end address is included: 0x3000 + 0x80 - 1 = 0x307F.
      DialogBed::Type(&dialog, End, "307F");
      DialogBed::Click(&dialog, IDOK);
      ASSERT_FALSE(dialog.isVisible()) << bed.bed.ui.logText;
    }
    const std::string text = platform_test::ReadBytes(Temp(c.name));
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(c.first, text[0]);
    // The values outlive the dialog, and the next upload dialog opens with them.
    EXPECT_EQ(c.type, RememberedUploadValues().type);
    EXPECT_EQ("3000", RememberedUploadValues().start);
    // Overwrites the range, so that the comparison below passes only if the download really
    // brought the data back.
    bed.bed.WriteRam(0x3000, Bytes(0x80, 0xFF));
    EXPECT_TRUE(Download(Temp(c.name))) << (bed.boxes.empty() ? "" : bed.boxes[0]);
    EXPECT_EQ(bed.bed.Ram(0x3000, 0x80), data);
  }
  // Twice to the same name: one entry, at the front.
  {
    // The range is not typed this time: it comes from the remembered values. The history stands at
    // up.mot, up.hex, and choosing up.hex again swaps the two.
    CUploadDlg dialog(bed.Doc());
    EXPECT_EQ(Temp("up.mot"), dialog.FileName());
    EXPECT_EQ("307F", DialogBed::TextOf(&dialog, End));
    dialog.show();
    Choose(&dialog, Temp("up.hex"));
    DialogBed::Click(&dialog, IDOK);
    ASSERT_FALSE(dialog.isVisible());
  }
  EXPECT_EQ(Saved("UpLoad Hist"), (std::vector<std::string>{Temp("up.hex"), Temp("up.mot"),
                                                            "(absent)", "(absent)", "(absent)",
                                                            "(absent)"}));
}

TEST_F(TransferDlgTest, UploadRefusesEmptyFieldsAndShowsAFailureWithTheValuesKept) {
  CUploadDlg dialog(bed.Doc());
  dialog.show();
  DialogBed::Click(&dialog, IDOK);  // no name
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(1, bed.beeps);
  Choose(&dialog, Temp("bad.hex"));
  // Emptied explicitly, since the field may open with an end address remembered from an earlier
  // upload.
  DialogBed::Type(&dialog, End, "");
  DialogBed::Click(&dialog, IDOK);
  EXPECT_EQ(2, bed.beeps);
  // Besides the beep, the focus goes to the field that is still empty.
  EXPECT_EQ(DialogBed::Find(&dialog, End), dialog.focusWidget());
  // Both fields are filled now, but the start lies above the end. That is reported in a box, not
  // by a beep, and the dialog stays open for a correction.
  DialogBed::Type(&dialog, Start, "2000");
  DialogBed::Type(&dialog, End, "1000");
  DialogBed::Click(&dialog, IDOK);
  EXPECT_TRUE(dialog.isVisible());
  ASSERT_EQ(1u, bed.boxes.size());
  EXPECT_EQ(bed.boxes[0].rfind("Error:", 0), 0u);
  EXPECT_EQ("2000", DialogBed::TextOf(&dialog, Start));
  EXPECT_EQ("1000", DialogBed::TextOf(&dialog, End));
}

TEST_F(TransferDlgTest, ADeviceWithAFixedHexTypeChoosesItAndLocksTheChoice) {
  for (auto [deviceType, text] : {std::pair{BYTE(1), "Intel expansion HEX format"},
                                  {BYTE(2), "Motorola S format"}}) {
    // Set before the dialog is built, which takes the format from the record. The record counts
    // one higher than the list's own values: Intel is 1 here but 0 in the list, as 0 here leaves
    // the choice free.
    bed.Record().uploadHexType = deviceType;
    CUploadDlg dialog(bed.Doc());
    auto* type = DialogBed::Find<QComboBox>(&dialog, HexType);
    EXPECT_EQ(text, type->currentText().toStdString());
    EXPECT_FALSE(type->isEnabled());
  }
}

TEST_F(TransferDlgTest, ALongHistoryEntryKeepsTheDialogsWidthAndShowsWholeInItsToolTip) {
  const std::string shortName = Temp("image.hex");
  std::string longName = Temp("");
  while (longName.size() < 280) longName += "production-line-images/";
  longName += "board.hex";
  ASSERT_GE(longName.size(), 290u);
  struct Case {
    const char* name;
    const char* section;
    // Builds the dialog afresh on each call, so that it picks up the history written just before.
    std::function<std::unique_ptr<QWidget>()> make;
  } cases[] = {
      {"download", "DownLoad Hist", [&] { return std::make_unique<CDownloadDlg>(bed.Doc()); }},
      {"upload", "UpLoad Hist", [&] { return std::make_unique<CUploadDlg>(bed.Doc()); }},
  };
  const std::string profile = bed.bed.Files().ProfileFile();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::WriteProfileString(c.section, "0", shortName, profile);
    // An empty value is not offered, so the reference dialog has the short name alone.
    platform::WriteProfileString(c.section, "1", "", profile);
    platform::ForgetProfileCache(profile);
    // Its width is the measure: the dialog with the long name must come out exactly as wide.
    std::unique_ptr<QWidget> plain = c.make();
    plain->show();
    platform::WriteProfileString(c.section, "0", longName, profile);
    // The short name is the second entry, which gives the selection below something to move to and
    // back from.
    platform::WriteProfileString(c.section, "1", shortName, profile);
    platform::ForgetProfileCache(profile);
    std::unique_ptr<QWidget> dialog = c.make();
    dialog->show();
    EXPECT_EQ(plain->width(), dialog->width());
    auto* combo = DialogBed::Find<QComboBox>(dialog.get(), FileNameCombo);
    EXPECT_EQ(longName, combo->currentText().toStdString());  // the field holds it whole
    EXPECT_EQ(longName, combo->itemData(0, Qt::ToolTipRole).toString().toStdString());
    EXPECT_EQ(longName, combo->itemText(0).toStdString());
    combo->showPopup();
    // The list opens in a window of its own, and it is that window's width that must not outgrow
    // the combo box.
    QWidget* popup = combo->view()->window();
    ASSERT_TRUE(popup->isVisible());
    EXPECT_LE(popup->width(), combo->width());
    // Cutting in the middle keeps both the start of the path and the file name readable.
    EXPECT_EQ(Qt::ElideMiddle, combo->view()->textElideMode());
    EXPECT_TRUE(uitest::Screenshot(popup, QString("%1-long-history-list").arg(c.name)));
    combo->hidePopup();
    EXPECT_TRUE(uitest::Screenshot(dialog.get(), QString("%1-long-history").arg(c.name)));
    // Choosing the long entry in the list puts it whole into the field.
    combo->setEditText("");
    // Going to the short name first makes the step back to entry 0 a real change of selection.
    combo->setCurrentIndex(1);
    combo->setCurrentIndex(0);
    EXPECT_EQ(longName, combo->currentText().toStdString());
  }
}

TEST_F(TransferDlgTest, ScreenshotsAndLayout) {
  // Only the download history gets an entry, so that its picture shows a filled name field.
  platform::WriteProfileString("DownLoad Hist", "0", Temp("image.hex"),
                               bed.bed.Files().ProfileFile());
  struct Case {
    const char* name;
    std::function<std::unique_ptr<QWidget>()> make;
  } cases[] = {
      {"download", [&] { return std::make_unique<CDownloadDlg>(bed.Doc()); }},
      {"upload", [&] { return std::make_unique<CUploadDlg>(bed.Doc()); }},
  };
  for (const Case& c : cases) {
    // Takes the maker instead of a finished dialog, so the check can build its own.
    EXPECT_TRUE(uitest::NothingCutInAnyFont(c.make)) << c.name;
    std::unique_ptr<QWidget> dialog = c.make();
    dialog->show();
    EXPECT_TRUE(uitest::Screenshot(dialog.get(), c.name)) << c.name;
  }
}

}  // namespace
