// Every dialog built so far, every page, in the test fonts: no label, button,
// tab or list item is cut.
#include <QApplication>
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
