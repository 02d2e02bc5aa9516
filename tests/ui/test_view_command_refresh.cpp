// A command of a window's own toolbar may change what the main commands
// allow: a script run from the script window's toolbar that turns device
// entry on enables the device commands of the main toolbar at once.
#include <QAction>
#include <QCoreApplication>
#include <gtest/gtest.h>

#include <string>

#include "ui/AppTestBed.h"
#include "ui/BatchView.h"
#include "ui/CommandIds.h"

namespace {

// The programmer with the simulated target of the fixture device.
emu::ProgrammerOptions WithTarget() {
  emu::ProgrammerOptions options;
  options.home = devtest::FixturesDir();
  return options;
}

class ViewCommandRefresh : public apptest::AppTestBed {
 protected:
  ViewCommandRefresh() : apptest::AppTestBed({}, WithTarget()) {}
};

TEST_F(ViewCommandRefresh, AScriptRunFromTheWindowToolbarRefreshesTheMainCommands) {
  WriteProfile(apptest::ProfileText());  // a device entered by hand
  ASSERT_TRUE(StartEmulator());
  ASSERT_TRUE(Start({"SCRIPT"})) << (boxes.empty() ? "" : boxes[0]);
  QCoreApplication::processEvents();
  auto* view = dynamic_cast<CBatchView*>(app->FindView(ViewKind::kBatch));
  ASSERT_NE(view, nullptr);
  QAction* erase = MainFrame().ToolAction(ID_TB_ERASE);
  ASSERT_NE(erase, nullptr);
  ASSERT_EQ(Document().m_mcuInfo.deviceEntryOn, 0);
  EXPECT_FALSE(erase->isEnabled());

  view->selectAll();
  view->insertPlainText(QStringLiteral("DEVICE_ENTRY_ON\n"));
  view->moveCursor(QTextCursor::Start);
  QAction* run = app->FindFrame(ViewKind::kBatch)->ToolAction(ID_SCRIPT_RUN);
  ASSERT_NE(run, nullptr);
  ASSERT_TRUE(run->isEnabled());
  run->trigger();
  ASSERT_EQ(Document().m_mcuInfo.deviceEntryOn, 1) << LogText();
  EXPECT_TRUE(app->GetCommandState(ID_TB_ERASE).enabled);
  EXPECT_TRUE(erase->isEnabled());
  EXPECT_TRUE(MainFrame().ToolAction(ID_TB_DEVICE_ENTRY_OFF)->isEnabled());
  EXPECT_FALSE(MainFrame().ToolAction(ID_TB_DEVICE_ENTRY_ON)->isEnabled());
}

// The window's own keys (Ctrl+Alt+R, Ctrl+Alt+S) and its context menu reach
// the view's command directly, without the toolbar.
TEST_F(ViewCommandRefresh, AScriptRunByTheWindowKeysRefreshesTheMainCommands) {
  WriteProfile(apptest::ProfileText());
  ASSERT_TRUE(StartEmulator());
  ASSERT_TRUE(Start({"SCRIPT"})) << (boxes.empty() ? "" : boxes[0]);
  QCoreApplication::processEvents();
  auto* view = dynamic_cast<CBatchView*>(app->FindView(ViewKind::kBatch));
  ASSERT_NE(view, nullptr);
  QAction* erase = MainFrame().ToolAction(ID_TB_ERASE);
  ASSERT_NE(erase, nullptr);
  EXPECT_FALSE(erase->isEnabled());

  view->selectAll();
  view->insertPlainText(QStringLiteral("DEVICE_ENTRY_ON\n"));
  view->moveCursor(QTextCursor::Start);
  ASSERT_TRUE(view->OnViewCommand(ID_SCRIPT_STEP));
  ASSERT_EQ(Document().m_mcuInfo.deviceEntryOn, 1) << LogText();
  EXPECT_TRUE(erase->isEnabled());
  EXPECT_FALSE(MainFrame().ToolAction(ID_TB_DEVICE_ENTRY_ON)->isEnabled());
}

}  // namespace
