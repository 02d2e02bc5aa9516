// The application's logic without windows: the enable rules of the command
// table, the "SCRIPT" switch, the start-up connect's decisions, the window
// placements and the single-instance mutex.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "device/McuInfo.h"
#include "platform/Paths.h"
#include "platform/NamedMutex.h"
#include "support/TempFolder.h"
#include "ui/CommandIds.h"
#include "ui/CommandTable.h"
#include "ui/Placement.h"
#include "ui/UiTestSupport.h"
#include "ui/WinKVZApp.h"

namespace {

// A device information object with one device of the given capabilities.
struct Device {
  bool erase = true, read = true, program = true, needsEntry = false, bootBlank = false,
       allBlock = false, hiVerify = false, exchange = false, idCode = false;
  BYTE dumpMode = 0;
};

CMcuInfo InfoWith(const Device& d, bool environmentSet = true, bool entry = false,
                  bool idPending = false) {
  CMcuDevice record;
  CMcuInfo::ResetDeviceRecord(record);
  record.erasePresent = d.erase;
  record.readPresent = d.read;
  record.programPresent = d.program;
  record.deviceManualEntry = d.needsEntry;
  record.bootBlankPresent = d.bootBlank;
  record.allBlockBlankPresent = d.allBlock;
  record.hiSpeedVerifyPresent = d.hiVerify;
  record.exchangeComm = d.exchange;
  record.idPresent = d.idCode;
  record.dumpMode = d.dumpMode;
  return uitest::OneDevice(record, environmentSet, entry, idPending);
}

bool Enabled(DWORD id, const CMcuInfo& info, bool portOpen) {
  return EvaluateCommand(id, {&info, portOpen, false}).enabled;
}

TEST(CommandRules, TheInterfaceGatesDeviceAndRamItemsButNotTheirTwinsOrSettings) {
  const CMcuInfo info = InfoWith({});
  const DWORD deviceAndRam[] = {ID_ERASE, ID_BLANK, ID_READ, ID_PROGRAM, ID_VERIFY,
                                ID_DEVICE_MACRO, ID_DOWNLOAD, ID_UPLOAD, ID_RAM_CHECKSUM,
                                ID_RAM_FILL, ID_RAM_MOVE, ID_RAM_COPY, ID_RAM_CLEAR, ID_RAM_FIND};
  for (DWORD id : deviceAndRam) {
    SCOPED_TRACE(id);
    EXPECT_FALSE(Enabled(id, info, false));
    EXPECT_TRUE(Enabled(id, info, true));
  }
  const DWORD alwaysOn[] = {ID_TB_RAM_CHECKSUM, ID_TB_RAM_FILL, ID_TB_RAM_MOVE, ID_TB_RAM_COPY,
                            ID_TB_RAM_CLEAR,    ID_TB_RAM_FIND, ID_ENVIRONMENT, ID_TB_ENVIRONMENT,
                            ID_OFFSET,          ID_TB_OFFSET,   ID_LOG_WINDOW,  ID_APP_ABOUT};
  for (DWORD id : alwaysOn) EXPECT_TRUE(Enabled(id, info, false)) << id;
  // Ram Exchange follows the device's capability alone.
  EXPECT_FALSE(Enabled(ID_RAM_EXCHANGE, info, true));
  EXPECT_TRUE(Enabled(ID_RAM_EXCHANGE, InfoWith({.exchange = true}), false));
}

TEST(CommandRules, DeviceEntryAndIdCollation) {
  const Device entryDevice{.needsEntry = true, .idCode = true};
  struct Case {
    bool entry, idPending;
    bool erase, entryOn, entryOff, idCollation;
  } cases[] = {
      {false, false, false, true, false, false},
      {true, false, true, false, true, false},
      {true, true, false, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "entry " << c.entry << " pending " << c.idPending);
    const CMcuInfo info = InfoWith(entryDevice, true, c.entry, c.idPending);
    EXPECT_EQ(Enabled(ID_ERASE, info, true), c.erase);
    EXPECT_EQ(Enabled(ID_TB_ERASE, info, true), c.erase);
    // Entry On and Off do not depend on the interface.
    EXPECT_EQ(Enabled(ID_DEVICE_ENTRY_ON, info, false), c.entryOn);
    EXPECT_EQ(Enabled(ID_DEVICE_ENTRY_OFF, info, false), c.entryOff);
    EXPECT_EQ(Enabled(ID_ID_COLLATION, info, true), c.idCollation);
  }
  // A device without entry needs only the interface and the environment.
  EXPECT_TRUE(Enabled(ID_ERASE, InfoWith({}), true));
  EXPECT_FALSE(Enabled(ID_ERASE, InfoWith({}, false), true));
  EXPECT_FALSE(Enabled(ID_DEVICE_ENTRY_ON, InfoWith({}), true));
}

TEST(CommandRules, BlankAndVerifyOfADeviceWithEntryAcceptTheirOtherForms) {
  const CMcuInfo bootBlankOnly = InfoWith({.read = false, .needsEntry = true, .bootBlank = true}, true, true);
  EXPECT_TRUE(Enabled(ID_BLANK, bootBlankOnly, true));
  EXPECT_FALSE(Enabled(ID_VERIFY, bootBlankOnly, true));
  const CMcuInfo fastVerifyOnly = InfoWith({.read = false, .needsEntry = true, .hiVerify = true}, true, true);
  EXPECT_TRUE(Enabled(ID_VERIFY, fastVerifyOnly, true));
  // Without entry only the read section counts.
  EXPECT_FALSE(Enabled(ID_BLANK, InfoWith({.read = false, .bootBlank = true}), true));
}

TEST(CommandRules, TogglesAndTheirChecks) {
  CMcuInfo info = InfoWith({.bootBlank = true, .allBlock = true});
  info.hiSpeedBlank = 1;
  const CommandState open{&info, true, false};
  EXPECT_EQ(EvaluateCommand(ID_HIGH_SPEED_BLANK, open), (CommandUiState{true, true}));
  EXPECT_EQ(EvaluateCommand(ID_ALL_BLOCK_BLANK, open), (CommandUiState{true, false}));
  // Without a normal blank check a present form is always checked.
  const CMcuInfo noNormal = InfoWith({.read = false, .bootBlank = true});
  EXPECT_TRUE(EvaluateCommand(ID_HIGH_SPEED_BLANK, {&noNormal, true, false}).checked);
  // 9-bit and 10-bit devices: Dword Check Sum View unchecked and grey.
  for (BYTE mode : {BYTE{3}, BYTE{4}}) {
    CMcuInfo cells = InfoWith({.dumpMode = mode});
    cells.dwordChecksum = 1;
    EXPECT_EQ(EvaluateCommand(ID_DWORD_CHECKSUM_VIEW, {&cells, true, false}), CommandUiState{});
  }
  // The dump window's menu item is checked while it is open; its twin never.
  const CommandState dumpOpen{&info, false, true};
  EXPECT_EQ(EvaluateCommand(ID_DUMP_WINDOW, dumpOpen), (CommandUiState{true, true}));
  EXPECT_EQ(EvaluateCommand(ID_TB_DUMP_WINDOW, dumpOpen), (CommandUiState{true, false}));
}

TEST(CommandTableData, EveryToolbarButtonRunsAMenuCommand) {
  for (DWORD id : MainToolbar()) {
    if (id != 0) {
      EXPECT_NE(HandlerIdOf(id), 0u) << id;
    }
  }
  EXPECT_EQ(HandlerIdOf(ID_TB_LOG_WINDOW), DWORD{ID_LOG_WINDOW});
  EXPECT_EQ(ToolTipOf(ID_TB_DOWNLOAD), "Download");
  EXPECT_EQ(ToolTipOf(ID_TB_RAM_CLEAR), "RAM Clear");
  EXPECT_EQ(ToolTipOf(ID_APP_ABOUT), "About");
}

TEST(CommandTableData, TheKeyAMenuItemShowsIsItsAccelerator) {
  for (const CommandInfo& c : CommandTable()) {
    const std::string text = c.menuText;
    const std::size_t tab = text.find('\t');
    if (tab == std::string::npos) continue;
    EXPECT_EQ(text.substr(tab + 1), c.shortcut) << c.id;
  }
  EXPECT_STREQ(FindCommand(ID_DEVICE_ENTRY_ON)->shortcut, "Ctrl+Shift+C");
  EXPECT_STREQ(FindCommand(ID_ID_COLLATION)->menuText, "ID Collation(&I)...\tCtrl+Shift+I");
}

TEST(CommandTableData, TheViewsCommandsAreNotTheApplications) {
  for (DWORD id : {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, ID_FILE_PRINT_SETUP, ID_FILE_PRINT,
                   ID_FILE_PRINT_PREVIEW, ID_DUMP_START_ADDRESS}) {
    EXPECT_TRUE(IsViewOwnedCommand(id)) << id;
    EXPECT_FALSE(EvaluateCommand(id, {}).enabled) << id;
  }
  EXPECT_FALSE(IsViewOwnedCommand(ID_ERASE));
}

TEST(StartFlags, OnlyTheWordScriptInAnyCaseSwitchesScriptMode) {
  struct Case {
    const char* parameter;
    bool script;
  } cases[] = {{"SCRIPT", true}, {"script", true}, {"ScRiPt", true}, {"/SCRIPT", true},
               {"-script", true}, {"SCRIPTS", false}, {"file.pbt", false}, {"", false},
               {"--script", false}};
  for (const Case& c : cases) EXPECT_EQ(IsScriptSwitch(c.parameter), c.script) << c.parameter;
  EXPECT_EQ(ParseStartFlags({"a.pbt", "Script"}), kStartFlagScriptMode);
  EXPECT_EQ(ParseStartFlags({"a.pbt"}), 0);
}

TEST(StartupConnect, StatusClassesDecideTheNextStep) {
  struct Case {
    DWORD status;
    ConnectStep step;
  } cases[] = {{0x0000, ConnectStep::kConnected}, {0x00FF, ConnectStep::kConnected},
               {0x4103, ConnectStep::kConnected}, {0x8201, ConnectStep::kConnected},
               {0x8300, ConnectStep::kConnected}, {0xB000, ConnectStep::kRetry},
               {0xB200, ConnectStep::kRetry},     {0xB7FF, ConnectStep::kRetry},
               {0xB800, ConnectStep::kEnd},       {0xA000, ConnectStep::kEnd},
               {0xFFFF00, ConnectStep::kEnd},     {0x1FF00, ConnectStep::kEnd}};
  for (const Case& c : cases) EXPECT_EQ(ClassifyStartupStatus(c.status), c.step) << std::hex << c.status;
}

TEST(Placements, MainFrameStates) {
  const FrameRect rect{10, 20, 800, 600};
  const WindowPlacement normal = MainPlacementToSave(rect, false, false, 4);
  EXPECT_EQ(normal, (WindowPlacement{44, 0, 1, 0, 0, -4, -4, 10, 20, 810, 620}));
  EXPECT_EQ(NormalRectOf(normal), rect);
  const WindowPlacement minimized = MainPlacementToSave(rect, true, false, 4);
  EXPECT_EQ(minimized.flags, kPlaceSetMinPosition);
  EXPECT_EQ(minimized.showCmd, kShowMinimized);
  EXPECT_EQ(MainPlacementToSave(rect, true, true, 4).showCmd, kShowMaximized);

  // Saved minimized comes back normal; saved maximized is applied hidden and
  // makes the application show the frame maximized.
  EXPECT_EQ(RestoreMainPlacement(minimized, 4, kShowNormal).applied.showCmd, kShowNormal);
  const MainPlacementRestore maximized =
      RestoreMainPlacement(MainPlacementToSave(rect, false, true, 4), 4, kShowNormal);
  EXPECT_EQ(maximized.applied.showCmd, kShowHide);
  EXPECT_EQ(maximized.appShowCmd, kShowMaximized);
  EXPECT_EQ(NormalRectOf(maximized.applied), rect);
  // The information file's display modes 1 and 2 override it.
  EXPECT_EQ(MainShowCommand(0, kShowMaximized), kShowMaximized);
  EXPECT_EQ(MainShowCommand(1, kShowNormal), kShowMaximized);
  EXPECT_EQ(MainShowCommand(2, kShowMaximized), kShowMinimized);
  EXPECT_EQ(RestoreChildPlacement(minimized, 4).showCmd, kShowNormal);
}

TEST(NamedMutex, OneHolderAtATimeUntilItIsReleased) {
  platform_test::TempFolder runtime;
  platform_test::ScopedEnv env("XDG_RUNTIME_DIR", runtime.Path());
  platform::NamedMutex first(kSingleInstanceMutex), second(kSingleInstanceMutex);
  EXPECT_EQ(first.LockFilePath(), runtime / "WinKvzS2Mutex");
  ASSERT_TRUE(first.TryLock());
  EXPECT_TRUE(first.TryLock());
  EXPECT_FALSE(second.TryLock());
  EXPECT_TRUE(first.Release());
  EXPECT_FALSE(first.Release());
  EXPECT_TRUE(second.TryLock());
  EXPECT_EQ(second.Error(), 0);
}

TEST(NamedMutex, ItsLockFileIsTheUsersOwnAndAFileThatCannotBeMadeIsAnError) {
  platform_test::TempFolder tmp;
  platform_test::ScopedEnv noRuntime("XDG_RUNTIME_DIR", nullptr);
  platform_test::ScopedEnv tmpEnv("TMPDIR", tmp.Path());
  platform::NamedMutex mutex(kSingleInstanceMutex);
  EXPECT_EQ(mutex.LockFilePath(), tmp / ("WinKvzS2Mutex-" + platform::UserName()));
  EXPECT_NE(platform::UserName(), "");
  // Something in the lock file's place that cannot be opened.
  std::filesystem::create_directories(mutex.LockFilePath());
  EXPECT_FALSE(mutex.TryLock());
  EXPECT_EQ(mutex.Error(), EISDIR);
  EXPECT_FALSE(mutex.IsHeld());
}

}  // namespace

namespace {

TEST(CurrentFolder, SetCurrentDirToExeDirMakesTheProgramFolderCurrent) {
  platform_test::TempFolder home;
  platform_test::ScopedEnv env("WINKVZ2_HOME", home.Path());
  const std::filesystem::path before = std::filesystem::current_path();
  SetCurrentDirToExeDir();
  EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(home.Path()));
  std::filesystem::current_path(before);
}

}  // namespace
