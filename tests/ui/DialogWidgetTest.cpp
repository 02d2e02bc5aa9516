// The dialogs as the user meets them: real widgets driven with QTest on the
// fixture devices, and a screenshot of every page.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "operations/WinKVZDoc.h"
#include "settings/CurrentSettings.h"
#include "ui/AppDocument.h"
#include "ui/SetupDialogs.h"
#include "ui/UiTestSupport.h"
#include "ui/dialogs/AreaCommandDlg.h"
#include "ui/dialogs/EnvSettingDlg.h"
#include "ui/dialogs/OffsetDlg.h"

namespace {

using uitest::WhenModal;

class DialogWidgetTest : public uitest::DocumentFixture {
 protected:

  template <class T>
  static T* Find(QWidget* dialog, int id) {
    return qobject_cast<T*>(ui::FindControl(dialog, id));
  }

  static bool Screenshot(QWidget* widget, const QString& name) {
    return uitest::Screenshot(widget, name);
  }
};

TEST_F(DialogWidgetTest, EnvironmentDialogOpensOnTheFixtureDevices) {
  CEnvSettingDlg dialog(document.m_mcuInfo);
  EXPECT_EQ("KVZ-S2 Environment Setting", dialog.windowTitle());
  auto* tabs = Find<QTabWidget>(&dialog, envctl::PageTabs);
  ASSERT_NE(nullptr, tabs);
  ASSERT_EQ(PAGE_COUNT, tabs->count());
  for (int page = 0; page < PAGE_COUNT; ++page) {
    EXPECT_EQ(QString(kEnvPageTitles[page]), tabs->tabText(page));
  }
  EXPECT_EQ(PAGE_USE_DEVICE, tabs->currentIndex());
  auto* devices = Find<QComboBox>(&dialog, envctl::DeviceList);
  ASSERT_NE(nullptr, devices);
  EXPECT_EQ(2, devices->count());
  EXPECT_EQ("KF8A100", devices->currentText());
  EXPECT_EQ("F8-UNIT", Find<QLabel>(&dialog, envctl::UnitName)->text());
  EXPECT_TRUE(Find<QComboBox>(&dialog, envctl::LockTypeList)->isEnabled());
  EXPECT_EQ("0000FFDFh", Find<QLabel>(&dialog, envctl::IdAddress)->text());
}

TEST_F(DialogWidgetTest, ChoosingAnotherDeviceRefreshesThePages) {
  CEnvSettingDlg dialog(document.m_mcuInfo);
  dialog.show();
  auto* devices = Find<QComboBox>(&dialog, envctl::DeviceList);
  devices->setFocus();
  QTest::keyClick(devices, Qt::Key_Down);
  ASSERT_EQ("KF8B200", devices->currentText());
  EXPECT_EQ(1, dialog.Logic().WorkingInfo().selectedDevice);
  auto* lock = Find<QComboBox>(&dialog, envctl::LockTypeList);
  EXPECT_FALSE(lock->isEnabled());
  EXPECT_EQ(" ", lock->currentText());
  EXPECT_FALSE(Find<QLineEdit>(&dialog, envctl::IdCode)->isEnabled());
  EXPECT_TRUE(Find<QComboBox>(&dialog, envctl::GbdBpsList)->isEnabled());
  EXPECT_EQ(8, Find<QComboBox>(&dialog, envctl::GbdBpsList)->count());
  EXPECT_EQ(3, Find<QComboBox>(&dialog, envctl::GbdMainMultiplierList)->count());
  EXPECT_EQ(3, Find<QComboBox>(&dialog, envctl::GbdPeripheralMultiplierList)->count());
  EXPECT_EQ("500Kbps", Find<QLabel>(&dialog, envctl::ClockTimingText)->text());
  EXPECT_FALSE(Find<QWidget>(&dialog, envctl::ClockTimingSlider)->isEnabled());
  EXPECT_TRUE(Find<QRadioButton>(&dialog, envctl::ClockHigh)->isChecked());
  EXPECT_TRUE(Find<QRadioButton>(&dialog, envctl::GbdExternal)->isChecked());
  EXPECT_FALSE(Find<QWidget>(&dialog, envctl::TVddInput)->isEnabled());
  EXPECT_TRUE(Find<QRadioButton>(&dialog, envctl::TVddOutput)->isChecked());

  QTest::keyClick(devices, Qt::Key_Up);
  EXPECT_TRUE(lock->isEnabled());
  EXPECT_TRUE(Find<QLineEdit>(&dialog, envctl::IdCode)->isEnabled());
  EXPECT_FALSE(Find<QComboBox>(&dialog, envctl::GbdBpsList)->isEnabled());
}

TEST_F(DialogWidgetTest, HexFieldsRefuseOtherCharactersTypedOrPasted) {
  COffsetDlg dialog(document);
  dialog.show();
  auto* edit = Find<CHexEdit>(&dialog, offsetctl::RamAddress1);
  ASSERT_NE(nullptr, edit);
  edit->setFocus();
  edit->clear();
  QTest::keyClicks(edit, "1a");
  EXPECT_EQ("1a", edit->text());
  EXPECT_EQ(0, beeps);
  struct Case {
    const char* what;
    std::function<void()> input;
  } refused[] = {
      {"g typed", [&] { QTest::keyClicks(edit, "g"); }},
      {"blank typed", [&] { QTest::keyClick(edit, Qt::Key_Space); }},
      {"Ctrl+V", [&] {
         QApplication::clipboard()->setText("ff");
         QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
       }},
      {"g pasted", [&] {
         QApplication::clipboard()->setText("12g4");
         edit->paste();
       }},
  };
  for (const Case& c : refused) {
    const int before = beeps;
    c.input();
    EXPECT_EQ("1a", edit->text()) << c.what;
    EXPECT_EQ(before + 1, beeps) << c.what;
  }
  QApplication::clipboard()->setText("B0");
  edit->paste();  // hexadecimal text may be pasted
  EXPECT_EQ("1aB0", edit->text());
  QTest::keyClicks(edit, "12345");  // at most 8 characters
  EXPECT_EQ("1aB01234", edit->text());
}

TEST_F(DialogWidgetTest, OffsetDialogRefusesUnalignedAndNonHexOffsets) {
  SetOffsetDefaultsFor(document.m_mcuInfo);
  COffsetDlg dialog(document);
  dialog.show();
  auto* edit = Find<CHexEdit>(&dialog, offsetctl::McuOffset1);
  edit->setText("00001008");
  QTest::mouseClick(Find<QPushButton>(&dialog, offsetctl::IDOK), Qt::LeftButton);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(1, beeps);
  EXPECT_EQ(edit, dialog.focusWidget());
  edit->setText("12 4");  // text that did not come through the keyboard
  QTest::mouseClick(Find<QPushButton>(&dialog, offsetctl::IDOK), Qt::LeftButton);
  EXPECT_TRUE(dialog.isVisible());
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ(kNotHexNumberMessage, boxes[0]);
  EXPECT_EQ("Error:", captions[0]);
  edit->setText("00001000");
  QTest::mouseClick(Find<QPushButton>(&dialog, offsetctl::IDOK), Qt::LeftButton);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ("00001000", CurrentSettings.mcuOffsetAddr1);
  EXPECT_EQ("00001000", ProfileValue("F8-UNIT KF8A100", "Mcu Offset Addr1"));
}

TEST_F(DialogWidgetTest, CancelLeavesTheDocumentsDeviceInformationUntouched) {
  CSetupDialogs dialogs(document);
  CMcuInfo working(document.m_mcuInfo);
  WhenModal([](QWidget* dialog) {
    auto* devices = qobject_cast<QComboBox*>(ui::FindControl(dialog, envctl::DeviceList));
    QTest::keyClick(devices, Qt::Key_Down);
    QTest::mouseClick(qobject_cast<QPushButton*>(ui::FindControl(dialog, envctl::IDCANCEL)),
                      Qt::LeftButton);
  });
  EXPECT_FALSE(dialogs.EditEnvironment(working));
  EXPECT_EQ(0, working.selectedDevice);
  EXPECT_EQ(0, document.m_mcuInfo.selectedDevice);
  EXPECT_EQ("<absent>", ProfileValue("F8-UNIT", "Device Type"));

  WhenModal([](QWidget* dialog) {
    auto* devices = qobject_cast<QComboBox*>(ui::FindControl(dialog, envctl::DeviceList));
    QTest::keyClick(devices, Qt::Key_Down);
    QTest::mouseClick(qobject_cast<QPushButton*>(ui::FindControl(dialog, envctl::IDOK)),
                      Qt::LeftButton);
  });
  EXPECT_TRUE(dialogs.EditEnvironment(working));
  EXPECT_EQ(1, working.selectedDevice);
  EXPECT_EQ(0, document.m_mcuInfo.selectedDevice);
  EXPECT_EQ("KF8B200", ProfileValue("F8-UNIT", "Device Type"));
}

// A two-area command dialog built the way the flash-command dialogs are.
class CTestRangeDlg : public CAreaCommandDlg {
 public:
  CTestRangeDlg(AreaRanges& remembered, CMcuInfo& info, bool succeed)
      : CAreaCommandDlg(999, remembered, info, SaveBlankAddressSettings, nullptr),
        m_succeed(succeed) {
    auto add = [](QWidget* widget, int id, int y) {
      widget->setProperty(ui::kControlIdProperty, id);
      widget->setGeometry(10, y, 120, 24);
    };
    add(new QRadioButton("NORMAL", this), IDC_NORMAL, 10);
    add(new CHexEdit(this), 1001, 40);
    add(new CHexEdit(this), 1002, 70);
    add(new QRadioButton("BOOT", this), IDC_BOOT, 100);
    add(new CHexEdit(this), 1003, 130);
    add(new CHexEdit(this), 1004, 160);
    auto* ok = new QPushButton("OK", this);
    add(ok, 1, 190);
    connect(ok, &QPushButton::clicked, this, &CTestRangeDlg::accept);
    InitAreaDialog({1001, 1002, 1003, 1004, {1001, 1002}, {1003, 1004}});
  }
  std::vector<std::pair<DWORD, DWORD>> runs;

 protected:
  bool RunCommand(int, DWORD start, DWORD end) override {
    runs.emplace_back(start, end);
    theLogMessage.Clear();
    return m_succeed;
  }

 private:
  bool m_succeed;
};

TEST_F(DialogWidgetTest, AcceptedRangeIsSavedWhenInputParameterIsAlwaysSaved) {
  for (bool succeed : {true, false}) {
    SCOPED_TRACE(succeed);
    AreaRanges remembered;
    CMcuInfo& info = document.m_mcuInfo;
    info.inputParamSave = 1;
    info.selectedArea = AREA_BOTH;  // from another dialog: opens on NORMAL
    CTestRangeDlg dialog(remembered, info, succeed);
    dialog.show();
    EXPECT_EQ(AREA_NORMAL, info.selectedArea);
    EXPECT_FALSE(Find<QWidget>(&dialog, 1003)->isEnabled());
    auto* start = Find<CHexEdit>(&dialog, 1001);
    auto* end = Find<CHexEdit>(&dialog, 1002);
    start->setText("");
    QTest::keyClicks(start, succeed ? "4000" : "5000");
    end->setText("");
    QTest::keyClicks(end, "7fff");
    QTest::mouseClick(Find<QPushButton>(&dialog, 1), Qt::LeftButton);
    EXPECT_EQ(succeed, !dialog.isVisible());
    ASSERT_EQ(1u, dialog.runs.size());
    EXPECT_EQ(std::make_pair(DWORD(succeed ? 0x4000 : 0x5000), DWORD(0x7FFF)), dialog.runs[0]);
    EXPECT_EQ(succeed ? "4000" : "5000", remembered.normalStart);
    EXPECT_EQ(succeed ? "00004000-00007FFF" : "00005000-00007FFF",
              ProfileValue("F8-UNIT KF8A100", "NORMAL Blank Addr"));
    if (!succeed) {
      ASSERT_EQ(1u, boxes.size());
      EXPECT_EQ("Other error", boxes[0]);
    }
  }
}

TEST_F(DialogWidgetTest, ScreenshotsOfEveryPage) {
  const char* names[PAGE_COUNT] = {"use-device", "mcu-voltage", "mcu-comm", "host-comm",
                                   "id-collation", "rom-protect", "script", "sound"};
  {
    document.m_mcuInfo.selectedDevice = 0;
    CEnvSettingDlg dialog(document.m_mcuInfo);
    dialog.show();
    for (int page = 0; page < PAGE_COUNT; ++page) {
      // The generic boot device fields show on the second device.
      if (page == PAGE_MCU_COMM) dialog.Logic().SelectDevice(1);
      if (page == PAGE_ID) dialog.Logic().SelectDevice(0);
      if (page == PAGE_ROM_PROTECT) dialog.Logic().ClickProtectBlock();
      dialog.ShowPage(page);
      EXPECT_TRUE(Screenshot(&dialog, QString("env-setting-%1-%2").arg(page).arg(names[page])))
          << names[page];
    }
  }
  COffsetDlg offset(document);
  offset.show();
  EXPECT_TRUE(Screenshot(&offset, "offset"));
}

}  // namespace
