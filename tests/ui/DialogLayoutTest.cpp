// The Environment Setting dialog on every page, the other set-up dialogs and
// the About box, in the test fonts: no label, button, tab or list item is cut.
#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <gtest/gtest.h>

#include "operations/WinKVZDoc.h"
#include "ui/AboutDlg.h"
#include "ui/AppDocument.h"
#include "ui/LayoutCheck.h"
#include "ui/UiTestSupport.h"
#include "ui/dialogs/EnvSettingDlg.h"
#include "ui/dialogs/FirmwareUpdateDlg.h"
#include "ui/dialogs/MapDownloadDlg.h"
#include "ui/dialogs/OffsetDlg.h"

namespace {

using DialogLayout = uitest::DocumentFixture;

TEST_F(DialogLayout, EnvironmentSettingOnEveryDeviceAndPage) {
  EXPECT_TRUE(uitest::NothingCutInAnyFont(
      [&] { return std::make_unique<CEnvSettingDlg>(document.m_mcuInfo); },
      [](QWidget* widget, std::vector<std::string>& cut) {
        auto* dialog = static_cast<CEnvSettingDlg*>(widget);
        // Each device fills the lists and enables the parts it has; the
        // protect areas show in block mode.
        for (int device : {1, 0}) {
          dialog->Logic().SelectDevice(device);
          dialog->Logic().ClickProtectBlock();
          dialog->Logic().ClickTVddOutput();
          dialog->ShowPage(PAGE_ROM_PROTECT);
          for (const std::string& line : uitest::CutTexts(dialog)) {
            cut.push_back("device " + std::to_string(device) + ": " + line);
          }
        }
      }));
}

// A list whose items change keeps the width the layout gives it: nothing
// resizes it later behind the layout's back (the check could otherwise see
// it cut or whole depending on when the events run).
TEST_F(DialogLayout, EnvironmentListsKeepTheirPlaceAfterTheEvents) {
  CEnvSettingDlg dialog(document.m_mcuInfo);
  dialog.show();
  for (int device : {1, 0, 1}) {
    dialog.Logic().SelectDevice(device);
    dialog.ShowPage(PAGE_USE_DEVICE);
    uitest::layoutcheck::Settle(&dialog);
    std::vector<std::pair<QComboBox*, QRect>> placed;
    for (QComboBox* list : dialog.findChildren<QComboBox*>()) {
      placed.emplace_back(list, list->geometry());
    }
    // Whatever the events that follow would do to a list, it shows in 60 ms.
    EXPECT_FALSE(QTest::qWaitFor(
        [&] {
          for (const auto& [list, geometry] : placed)
            if (list->geometry() != geometry) return true;
          return false;
        },
        60));
    for (const auto& [list, geometry] : placed) {
      EXPECT_EQ(geometry, list->geometry())
          << "device " << device << ": " << list->objectName().toStdString();
    }
    EXPECT_TRUE(uitest::NothingCut(&dialog)) << "device " << device;
  }
}

TEST_F(DialogLayout, TheOtherDialogs) {
  struct Case {
    const char* name;
    std::function<std::unique_ptr<QWidget>()> make;
  } cases[] = {
      {"offset", [&] { return std::make_unique<COffsetDlg>(document); }},
      {"firmware update", [&] { return std::make_unique<CFirmwareUpdateDlg>(document); }},
      {"map download",
       [&] {
         auto dialog = std::make_unique<CMapFileDownloadDlg>();
         dialog->SetStatusText("Downloading map file (100%)");
         return dialog;
       }},
      {"about", [&] { return std::make_unique<CAboutDlg>(document); }},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(uitest::NothingCutInAnyFont(c.make)) << c.name;
    std::unique_ptr<QWidget> dialog = c.make();
    dialog->show();
    EXPECT_TRUE(uitest::Screenshot(dialog.get(), QString(c.name).replace(' ', '-'))) << c.name;
  }
}

}  // namespace
