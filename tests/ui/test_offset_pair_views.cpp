// The RAM offset pair in the windows of the running application, against
// the emulated programmer: the dump window after an environment file's
// pair, and the Offset dialog's pair as typed and accepted.
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "device/HexRecords.h"
#include "support/BytePattern.h"
#include "support/OffsetEnvironment.h"
#include "support/TempFolder.h"
#include "ui/AppTestBed.h"
#include "ui/CommandIds.h"
#include "ui/MemoryView.h"
#include "ui/dialogs/DumpAddressDlg.h"
#include "ui/dialogs/OffsetDlg.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using test_support::Pattern;

// `bytes` at `base` (16 bytes a record) after an optional segment record.
std::string HexFile(const std::string& segment, WORD base, const Bytes& bytes) {
  std::string text = segment;
  for (std::size_t at = 0; at < bytes.size(); at += 16)
    text += hexrec::IntelRecord(0, static_cast<WORD>(base + at), bytes.data() + at, 16) + "\r\n";
  return text + ":00000001FF\r\n";
}

class OffsetPairViews : public apptest::AppTestBed {
 protected:
  void SetUp() override {
    WriteProfile(apptest::ProfileText());
    ASSERT_TRUE(StartEmulator());
    ASSERT_TRUE(Start());
    CDumpAddressDlg::RememberedText() = "00000000";
  }
  std::string File(const std::string& name, const std::string& text) {
    const std::string path = folder_ / name;
    platform_test::WriteBytes(path, text);
    return path;
  }

  platform_test::TempFolder folder_;
  const Bytes image = Pattern(0x200, 3);
};

// "RAM addr1" 00010000, "RAM offset1" 00000000 and Offset Dump Vew 1: the
// file at 0x8000 lies in RAM at 0x18000, and the dump window, sent to
// 0x8000, shows that RAM under the address 0x8000.
TEST_F(OffsetPairViews, AfterAnEnvironmentFilesPairTheDumpShowsTheFileAtItsOwnAddress) {
  const std::string env = folder_ / "offsets.kvi";
  std::string error;
  ASSERT_TRUE(test_support::WriteEnvironmentWithOffsets(Document().m_mcuInfo, env,
                                                        test_support::RamPairAbove(), error))
      << error;
  ASSERT_TRUE(Document().LoadEnvironmentFile(env)) << LogText();
  ASSERT_TRUE(Document().Download(File("image.hex", HexFile("", 0x8000, image)), true)) << LogText();
  EXPECT_EQ(programmer.ReadRam(0x18000, 0x200), image);

  ASSERT_TRUE(app->OnCommand(ID_DUMP_WINDOW));
  auto* view = dynamic_cast<CMemoryView*>(app->FindView(ViewKind::kMemory));
  ASSERT_NE(view, nullptr);
  app->FindFrame(ViewKind::kMemory)->resize(760, 420);
  QApplication::processEvents();
  auto* timer = new QTimer(qApp);
  timer->setInterval(0);
  QObject::connect(timer, &QTimer::timeout, [timer] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    timer->deleteLater();
    qobject_cast<QLineEdit*>(ui::FindControl(dialog, dumpaddrctl::StartAddress))->setText("8000");
    QTest::mouseClick(qobject_cast<QPushButton*>(ui::FindControl(dialog, dumpaddrctl::IDOK)),
                      Qt::LeftButton);
  });
  timer->start();
  QTest::keyClick(view, Qt::Key_A);
  ASSERT_EQ(view->TopAddress(), 0x18000u);
  EXPECT_EQ(view->AddressText(view->TopAddress()), "00008000  ");
  const RamBlock* row = view->Cache().Find(0x18000, 0x1800F);
  ASSERT_NE(row, nullptr);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(row->cells[i], image[i]) << i;
  view->viewport()->repaint();
  EXPECT_TRUE(uitest::Screenshot(app->FindFrame(ViewKind::kMemory), "dump-offset-view"));
}

// The pair 00000000 / 00010000 typed into the Offset dialog is accepted: a
// file at 0x10000 lands at RAM 0, and one at 0x8000, below what the pair
// reaches, is refused by the RAM range check with nothing written.
TEST_F(OffsetPairViews, TheOffsetDialogsPairBelowTheFileIsAcceptedAndAFileBelowItRefused) {
  COffsetDlg dialog(Document());
  dialog.show();
  qobject_cast<QLineEdit*>(ui::FindControl(&dialog, offsetctl::RamAddress1))->setText("00000000");
  qobject_cast<QLineEdit*>(ui::FindControl(&dialog, offsetctl::RamOffset1))->setText("00010000");
  QTest::mouseClick(qobject_cast<QPushButton*>(ui::FindControl(&dialog, offsetctl::IDOK)),
                    Qt::LeftButton);
  ASSERT_EQ(dialog.result(), QDialog::Accepted) << (boxes.empty() ? "" : boxes[0]);
  EXPECT_TRUE(boxes.empty());

  ASSERT_TRUE(Document().Download(File("high.hex", HexFile(":020000021000EC\r\n", 0, image)), true))
      << LogText();
  EXPECT_EQ(programmer.ReadRam(0, 0x200), image);

  const std::size_t ramSize = Document().m_mcuInfo.ramDataEnd + 1;
  const Bytes before = programmer.ReadRam(0, ramSize);
  EXPECT_FALSE(Document().Download(File("low.hex", HexFile("", 0x8000, Pattern(0x20, 3))), true));
  EXPECT_NE(LogText().find(" Parameter error (02)"), std::string::npos) << LogText();
  EXPECT_EQ(programmer.ReadRam(0, ramSize), before);
}

}  // namespace
