// The Device Macro dialog against the emulated programmer and its target
// through the real document: the macro runs from the dialog, the memory
// counter goes into the programmed image and counts up from run to run,
// and the dialog refuses what it must.
#include <QCheckBox>
#include <QComboBox>
#include <QTabWidget>

#include "RamDialogTestBed.h"
#include "platform/Profile.h"
#include "ui/LayoutCheck.h"
#include "ui/UiTestSupport.h"
#include "ui/dialogs/CommandDlgLogic.h"
#include "ui/dialogs/DeviceMacroDlg.h"

namespace {

using namespace macroctl;
using ramtest::DialogBed;
using Bytes = std::vector<std::uint8_t>;

class DeviceMacroDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(bed.Start());
    ASSERT_TRUE(bed.bed.EnterByHand());
    // A counter of the device in the programmed range.
    bed.Record().memoryCountComm = 1;
    bed.Record().memoryCountAddress16 = 0x40F2;
    bed.Record().memoryCountAddress8 = 0x40F3;
    SetDeviceDialogDefaults(Info());
    bed.bed.WriteRam(0x4000, device_test::DeviceBed::Pattern(0x100, 4));
  }
  CMcuInfo& Info() { return bed.Doc().m_mcuInfo; }
  std::string Log() const { return bed.bed.ui.logText; }
  static void Choose(QWidget* dialog, int id, int value) {
    auto* combo = DialogBed::Find<QComboBox>(dialog, id);
    ASSERT_NE(nullptr, combo);
    ASSERT_TRUE(combo->isEnabled());
    combo->setFocus();
    for (int i = 0; i < combo->count() && combo->currentData().toInt() != value; ++i)
      QTest::keyClick(combo, Qt::Key_Down);
    ASSERT_EQ(value, combo->currentData().toInt());
  }
  // The dialog set up for a run over 4000-40FF with the counter on.
  void SetUpRun(CDeviceMacroDlg& dialog, int length, int method) {
    dialog.show();
    DialogBed::Type(&dialog, NormalStart, "4000");
    DialogBed::Type(&dialog, NormalEnd, "40FF");
    dialog.ShowPage(3);
    if (!DialogBed::Checked(&dialog, CounterUsed)) DialogBed::Click(&dialog, CounterUsed);
    ASSERT_TRUE(dialog.IsCounterUsed()) << dialog.width() << "x" << dialog.height();
    Choose(&dialog, DataLength, length);
    Choose(&dialog, CountMethod, method);
  }

  DialogBed bed;
};

TEST_F(DeviceMacroDlgTest, TheCounterIsProgrammedAndCountsUpInDecimalAndHex) {
  struct Case {
    const char* name;
    int length;
    int method;
    std::vector<std::pair<int, const char*>> typed;  // data fields
    Bytes first;                                      // flash 40F2, 40F3 after the first run
    const char* nextHigh;                             // D15-8, D7-0 shown afterwards
    const char* nextLow;
    Bytes second;
  } cases[] = {
      {"decimal", 16, COUNT_DECIMAL, {{DataD15_8, "00"}, {DataD7_0, "99"}}, {0x00, 0x99}, "01",
       "00", {0x01, 0x00}},
      {"hex", 8, COUNT_HEX, {{DataD7_0, "FF"}}, {0xFF, 0xFF}, "", "00", {0xFF, 0x00}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetDeviceDialogDefaults(Info());
    bed.bed.WriteRam(0x4000, device_test::DeviceBed::Pattern(0x100, 4));
    {
      CDeviceMacroDlg dialog(bed.Doc());
      EXPECT_EQ("Device Macro", dialog.windowTitle());
      SetUpRun(dialog, c.length, c.method);
      for (const auto& [id, text] : c.typed) DialogBed::Type(&dialog, id, text);
      DialogBed::Click(&dialog, IDOK);
      ASSERT_FALSE(dialog.isVisible()) << Log() << (bed.boxes.empty() ? "" : bed.boxes[0]);
    }
    const Bytes flash = bed.bed.Flash(0x40F2, 2);
    // A byte the counter does not use keeps the RAM's own byte.
    const Bytes ram = device_test::DeviceBed::Pattern(0x100, 4);
    Bytes first = c.first;
    if (c.length == 8) first[0] = ram[0xF2];
    EXPECT_EQ(flash, first);
    EXPECT_NE(Log().find(">Program :"), std::string::npos);
    EXPECT_NE(Log().find(">Verify :"), std::string::npos);

    CDeviceMacroDlg again(bed.Doc());
    if (c.length == 16) {
      EXPECT_EQ(c.nextHigh, DialogBed::TextOf(&again, DataD15_8));
    }
    EXPECT_EQ(c.nextLow, DialogBed::TextOf(&again, DataD7_0));
    again.show();
    DialogBed::Click(&again, IDOK);
    ASSERT_FALSE(again.isVisible()) << Log();
    Bytes second = c.second;
    if (c.length == 8) second[0] = ram[0xF2];
    EXPECT_EQ(bed.bed.Flash(0x40F2, 2), second);
  }
  EXPECT_TRUE(bed.boxes.empty());
}

// Without PROGRAM, or with the method NONE, the counter is written into RAM
// but never counted up.
TEST_F(DeviceMacroDlgTest, TheCounterCountsOnlyAfterProgramAndVerifyWithAMethod) {
  struct Case {
    const char* name;
    int method;
    std::vector<int> uncheck;  // step boxes clicked off
  } cases[] = {{"without PROGRAM", COUNT_HEX, {Program, Verify}},
               {"without VERIFY", COUNT_DECIMAL, {Verify}},
               {"method NONE", COUNT_NONE, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetDeviceDialogDefaults(Info());
    CDeviceMacroDlg dialog(bed.Doc());
    SetUpRun(dialog, 8, c.method);
    for (int id : c.uncheck) DialogBed::Click(&dialog, id);
    DialogBed::Type(&dialog, DataD7_0, "42");
    DialogBed::Click(&dialog, IDOK);
    ASSERT_FALSE(dialog.isVisible()) << Log();
    EXPECT_EQ(bed.bed.Ram(0x40F3, 1), Bytes({0x42}));
    EXPECT_EQ(0x42, RememberedMacroValues().counter.dataD7_0);
    CDeviceMacroDlg again(bed.Doc());
    EXPECT_EQ("42", DialogBed::TextOf(&again, DataD7_0));
  }
}

// With "Input parameter is always saved." on, every OK that passes the
// input check saves the range; a failed run leaves the counter where it
// was, a successful one saves the counter it advanced. A start above the
// end is refused with its message before anything runs.
TEST_F(DeviceMacroDlgTest, WithTheInputSavedTheRangeAndTheAdvancedCounterGoToTheProfile) {
  Info().inputParamSave = 1;
  const std::string section =
      Info().GetMcuUnitName() + " " + Info().GetDeviceName(Info().selectedDevice);
  auto saved = [&](const char* key) {
    platform::ForgetProfileCache(bed.bed.Files().ProfileFile());
    return bed.bed.Files().Profile(section, key);
  };
  CDeviceMacroDlg dialog(bed.Doc());
  auto* tabs = DialogBed::Find<QTabWidget>(&dialog, PageTabs);
  SetUpRun(dialog, 16, COUNT_DECIMAL);
  DialogBed::Type(&dialog, DataD15_8, "00");
  DialogBed::Type(&dialog, DataD7_0, "99");
  DialogBed::Type(&dialog, NormalEnd, "3FFF");
  DialogBed::Click(&dialog, IDOK);
  ASSERT_TRUE(dialog.isVisible());
  // A start above the end is the macro's own check: saved, then reported
  // and logged by the run, and the counter is not advanced.
  ASSERT_EQ(1u, bed.boxes.size());
  EXPECT_EQ("Error: Parameter error (04)\n", bed.boxes[0]);
  EXPECT_EQ(3, tabs->currentIndex());  // no field refused: the page stays
  EXPECT_EQ(0, bed.beeps);
  EXPECT_EQ("00004000-00003FFF", saved("NORMAL Macro Addr"));
  EXPECT_NE(std::string::npos, Log().find(" Parameter error (04)")) << Log();
  EXPECT_EQ(0x99, RememberedMacroValues().counter.dataD7_0);

  DialogBed::Type(&dialog, NormalEnd, "1FFFF");  // beyond the device: the run fails
  DialogBed::Click(&dialog, IDOK);
  ASSERT_TRUE(dialog.isVisible());
  ASSERT_EQ(2u, bed.boxes.size());
  EXPECT_EQ(bed.boxes[1].rfind("Error:", 0), 0u) << bed.boxes[1];
  EXPECT_EQ("00004000-0001FFFF", saved("NORMAL Macro Addr"));
  EXPECT_EQ(0x99, RememberedMacroValues().counter.dataD7_0);

  DialogBed::Type(&dialog, NormalEnd, "40FF");
  DialogBed::Click(&dialog, IDOK);
  ASSERT_FALSE(dialog.isVisible()) << Log();
  EXPECT_EQ(bed.bed.Flash(0x40F2, 2), Bytes({0x00, 0x99}));
  EXPECT_EQ("00004000-000040FF", saved("NORMAL Macro Addr"));
  EXPECT_EQ("1", saved("Macro Memory count use"));
  EXPECT_EQ("16", saved("Memory count data length"));
  EXPECT_EQ("000040F2-01", saved("Memory count data(D15-8)"));
  EXPECT_EQ("000040F3-00", saved("Memory count data(D7-0)"));
}

TEST_F(DeviceMacroDlgTest, EmptyOrNonDecimalFieldsShowTheirPageAndNoStepDoesNothing) {
  CDeviceMacroDlg dialog(bed.Doc());
  auto* tabs = DialogBed::Find<QTabWidget>(&dialog, PageTabs);
  ASSERT_NE(nullptr, tabs);
  SetUpRun(dialog, 16, COUNT_DECIMAL);
  DialogBed::Type(&dialog, DataD7_0, "1A");
  DialogBed::Type(&dialog, DataD15_8, "00");
  DialogBed::Type(&dialog, NormalStart, "");
  tabs->setCurrentIndex(1);
  DialogBed::Click(&dialog, IDOK);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(0, tabs->currentIndex());
  EXPECT_EQ(DialogBed::Find(&dialog, NormalStart), dialog.focusWidget());
  EXPECT_EQ(1, bed.beeps);

  DialogBed::Type(&dialog, NormalStart, "4000");
  DialogBed::Click(&dialog, IDOK);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(3, tabs->currentIndex());
  EXPECT_EQ(DialogBed::Find(&dialog, DataD7_0), dialog.focusWidget());
  EXPECT_EQ(2, bed.beeps);

  DialogBed::Type(&dialog, DataD7_0, "19");
  for (int id : {Erase, Blank, Program, Verify}) DialogBed::Click(&dialog, id);
  DialogBed::Click(&dialog, IDOK);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ("", Log());
  EXPECT_TRUE(bed.boxes.empty());
  EXPECT_EQ(2, bed.beeps);
  EXPECT_EQ(0, RememberedMacroValues().steps);  // the step boxes act on the remembered steps
}

TEST_F(DeviceMacroDlgTest, ADeviceWithoutTheCounterDisablesIt) {
  SetDeviceDialogDefaults(Info());
  RememberedMacroValues().memoryCountUse = 1;
  bed.Record().memoryCountComm = 0;
  CDeviceMacroDlg dialog(bed.Doc());
  dialog.show();
  EXPECT_FALSE(DialogBed::Enabled(&dialog, CounterUsed));
  EXPECT_FALSE(DialogBed::Checked(&dialog, CounterUsed));
  EXPECT_FALSE(dialog.IsCounterUsed());
  for (int id : {DataLength, CountMethod, AddressD7_0, DataD7_0})
    EXPECT_FALSE(DialogBed::Enabled(&dialog, id)) << id;
  // KF8A100 has both areas: the area of the last dialog is chosen.
  EXPECT_TRUE(DialogBed::Enabled(&dialog, Normal));
  EXPECT_TRUE(DialogBed::Checked(&dialog, Normal));
  EXPECT_FALSE(DialogBed::Enabled(&dialog, BootStart));
  DialogBed::Click(&dialog, Boot);
  EXPECT_EQ(AREA_BOOT, Info().selectedArea);
  EXPECT_TRUE(DialogBed::Enabled(&dialog, BootStart));
  EXPECT_FALSE(DialogBed::Enabled(&dialog, NormalStart));
  // Default puts the device's BOOT range back.
  DialogBed::Type(&dialog, BootStart, "1800");
  DialogBed::Click(&dialog, Default);
  EXPECT_EQ("00001000", DialogBed::TextOf(&dialog, BootStart));
}

// Default puts the counter back to 32 bits Decimal, and the lists show
// what the dialog then works with.
TEST_F(DeviceMacroDlgTest, DefaultResetsTheCounterAndTheListsShowIt) {
  CDeviceMacroDlg dialog(bed.Doc());
  SetUpRun(dialog, 8, COUNT_HEX);
  DialogBed::Type(&dialog, DataD7_0, "42");
  DialogBed::Click(&dialog, Default);
  EXPECT_EQ(32, DialogBed::Find<QComboBox>(&dialog, DataLength)->currentData().toInt());
  EXPECT_EQ(int(COUNT_DECIMAL), DialogBed::Find<QComboBox>(&dialog, CountMethod)->currentData().toInt());
  EXPECT_FALSE(dialog.IsCounterUsed());
  EXPECT_FALSE(DialogBed::Checked(&dialog, CounterUsed));
  EXPECT_EQ("", DialogBed::TextOf(&dialog, DataD7_0));
  EXPECT_EQ("000040F3", DialogBed::TextOf(&dialog, AddressD7_0));
  EXPECT_EQ("00004000", DialogBed::TextOf(&dialog, NormalStart));
}

// A device without the T_RESET output gets no T_RESET setting after the
// run, whatever mode was remembered.
TEST_F(DeviceMacroDlgTest, NoTResetSettingOnADeviceWithoutTheOutput) {
  ASSERT_FALSE(Info().HasTResetOutput(Info().selectedDevice));
  RememberedMacroValues().tReset = 1;
  CDeviceMacroDlg dialog(bed.Doc());
  dialog.show();
  EXPECT_FALSE(DialogBed::Enabled(&dialog, TResetHizAfter));
  DialogBed::Type(&dialog, NormalStart, "4000");
  DialogBed::Type(&dialog, NormalEnd, "40FF");
  DialogBed::Click(&dialog, IDOK);
  ASSERT_FALSE(dialog.isVisible()) << Log();
  EXPECT_EQ(Log().find("Hiz -> Hiz"), std::string::npos) << Log();
  EXPECT_NE(Log().find(">Verify :"), std::string::npos) << Log();
  EXPECT_EQ(1, RememberedMacroValues().tReset);  // the remembered mode stays
}

TEST_F(DeviceMacroDlgTest, ScreenshotsOfEveryPageAndLayout) {
  EXPECT_TRUE(uitest::NothingCutInAnyFont([&] {
    return std::make_unique<CDeviceMacroDlg>(bed.Doc());
  }));
  CDeviceMacroDlg dialog(bed.Doc());
  dialog.show();
  DialogBed::Click(&dialog, CounterUsed);
  const char* names[4] = {"address", "protect", "option", "memory-count"};
  for (int page = 0; page < 4; ++page) {
    dialog.ShowPage(page);
    EXPECT_TRUE(uitest::Screenshot(&dialog, QString("device-macro-%1").arg(names[page])));
  }
}

}  // namespace
