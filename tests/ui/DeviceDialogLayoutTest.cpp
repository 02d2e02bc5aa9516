// The device command dialogs on both kinds of fixture device, in the test
// fonts: nothing is cut; and a screenshot of each.
#include <QApplication>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "operations/WinKVZDoc.h"
#include "ui/LayoutCheck.h"
#include "ui/UiTestSupport.h"
#include "ui/dialogs/DeviceCommandDlgs.h"
#include "ui/dialogs/EraseDlg.h"
#include "ui/dialogs/FlashCommandDlgs.h"
#include "ui/dialogs/IdCollationDlg.h"

namespace {

// Holds a table of named dialog factories over the fixture's one document. Factories are used
// instead of finished dialogs because the layout check takes a factory itself and the screenshot
// then needs a dialog of its own.
class DeviceDialogLayout : public uitest::DocumentFixture {
 protected:
  using Make = std::function<std::unique_ptr<QWidget>()>;
  struct Case {
    const char* name;
    Make make;
  };
  // No dialog is built here, only when a factory is called. The lambdas refer to the fixture's
  // document, not to a local copy, so they stay valid after this returns and their dialogs see the
  // unit loaded at that moment.
  std::vector<Case> Cases() {
    CWinKVZDoc& d = document;
    return {
        {"erase", [&d] { return std::make_unique<CEraseDlg>(d); }},
        {"read", [&d] { return std::make_unique<CReadDlg>(d); }},
        {"blank", [&d] { return std::make_unique<CBlankDlg>(d); }},
        {"verify", [&d] { return std::make_unique<CVerifyDlg>(d); }},
        {"program", [&d] { return std::make_unique<CProgramDlg>(d); }},
        {"boot-read", [&d] { return std::make_unique<CBootReadDlg>(d); }},
        {"checksum-program", [&d] { return std::make_unique<CCheckSumProgramDlg>(d); }},
        {"crc-sum-read", [&d] { return std::make_unique<CCrcSumReadDlg>(d); }},
        {"checksum-read", [&d] { return std::make_unique<CCheckSumReadDlg>(d); }},
        {"sum-read", [&d] { return std::make_unique<CSumReadDlg>(d); }},
        {"bp-protect-set", [&d] { return std::make_unique<CBpProtectSetDlg>(d); }},
        {"device-entry-on", [&d] { return std::make_unique<CDeviceEntryOnDlg>(d); }},
        {"device-entry-off", [&d] { return std::make_unique<CDeviceEntryOffDlg>(d); }},
        {"id-collation", [&d] { return std::make_unique<CIdCollationDlg>(d); }},
    };
  }
};

TEST_F(DeviceDialogLayout, NothingIsCutOnEitherDeviceAndEachHasAScreenshot) {
  // KF8A100 (two areas, ID code) and KM16X64 (one area, a CRC verify type).
  for (int unit : {1, 2}) {
    // The unit and its device tables must be in the document before a dialog is made from it. A
    // failed table load ends the test, since the dialogs would have no device to show.
    document.m_mcuInfo = LoadUnit(unit);
    ASSERT_EQ(0, document.m_mcuInfo.LoadDeviceTables(document.m_mcuInfo.tblFileName));
    for (const Case& c : Cases()) {
      SCOPED_TRACE(std::string(c.name) + " unit " + std::to_string(unit));
      EXPECT_TRUE(uitest::NothingCutInAnyFont(c.make));
      // Screenshots are named after the dialog alone, without the unit, so only the first unit
      // takes them.
      if (unit != 1) continue;
      std::unique_ptr<QWidget> dialog = c.make();
      dialog->show();
      EXPECT_TRUE(uitest::Screenshot(dialog.get(), c.name));
    }
  }
}

}  // namespace
