// The document core: log output and the log file, the status word after
// logging, the port, the device-entry check, command counts, offsets and
// the order of the update hints.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "DocumentTestBed.h"
#include "link/LinkStatus.h"
#include "operations/CommandCounts.h"
#include "operations/Offsets.h"

namespace {

using doc_test::ReadBytes;
using doc_test::TestFiles;
using test_support::FakeDocumentUi;

// Gives each test a new document joined to a fake user interface. A test calls the document and
// then reads what the fake recorded (log text, message boxes, update hints) or what was saved in
// the profile. Tests that need a profile section or a RAM range call SelectDevice first.
class DocumentCore : public ::testing::Test {
 protected:
  DocumentCore() { doc.SetUi(ui.Parts()); }

  // A selected device "F8-UNIT KF8B200" with a usable RAM of 0 .. 0x1FFFF.
  void SelectDevice() {
    CMcuDevice device;
    device.deviceName = "KF8B200";
    doc.m_mcuInfo.unitName = "F8-UNIT";
    doc.m_mcuInfo.devices.push_back(device);
    // An index into the device list, which holds just the entry added above.
    doc.m_mcuInfo.selectedDevice = 0;
    // The last usable address and not the size, so 0x20000 is the first one outside.
    doc.m_mcuInfo.ramDataEnd = 0x1FFFF;
  }

  TestFiles files;
  // Declared before the document, which is given parts of it: members are destroyed in reverse
  // order, so the document goes first and never outlives them.
  FakeDocumentUi ui;
  CWinKVZDoc doc;
};

TEST_F(DocumentCore, OutputLogMessageWritesTheTextAndClearsTheStatus) {
  // The text is not an argument; OutputLogMessage takes it from this global message, so it has to
  // be set before the call.
  theLogMessage.text = ">Command\n *** finished ***";
  doc.m_link.m_status = 0x5201;
  doc.OutputLogMessage(true);
  EXPECT_EQ(ui.logText, ">Command\n *** finished ***\n");
  EXPECT_EQ(doc.GetStatus(), 0u);
  doc.m_link.m_status = 0x12;
  doc.OutputLogMessage(false);
  // The status is cleared for either value of the argument, so a caller that still needs it has to
  // read it before logging.
  EXPECT_EQ(doc.GetStatus(), 0u);
}

// The window and the file are separate outputs. Text that finds no window is lost to the window
// for good, but the file still gets it in its place.
TEST_F(DocumentCore, TheLogWindowIsReopenedAndTheLogFileKeepsGoing) {
  const std::string path = files.Temp("run.log");
  ASSERT_TRUE(doc.StartLogFile(false, path));
  EXPECT_EQ(ui.logFileTitles, std::vector<std::string>{path});

  doc.OutputLog("first", true);  // no window yet: one is opened
  EXPECT_EQ(ui.logWindowOpens, 1);
  ui.logWindowOpen = false;      // the user closes it
  ui.logWindowCanOpen = false;   // and none can be made
  doc.OutputLog("second\nline", true);
  EXPECT_EQ(ui.logText, "first\n");
  ui.logWindowCanOpen = true;
  doc.ShowMessage("third", false, "Error:");  // the text and a blank line
  // "second" and "line" do not turn up later in the reopened window; only what is written after it
  // can open again does.
  EXPECT_EQ(ui.logText, "first\nthird\n\n");

  EXPECT_TRUE(doc.StopLogFile());
  // With no log file open there is nothing to stop, and the call says so with false.
  EXPECT_FALSE(doc.StopLogFile());
  doc.OutputLog("after", true);
  // The file ends each line with CR LF, also where the text itself has a bare line feed, and
  // "after" is missing because the file was already closed.
  EXPECT_EQ(ReadBytes(path), "first\r\nsecond\r\nline\r\nthird\r\n\r\n");
  EXPECT_EQ(ui.logFileTitles.back(), "");
}

TEST_F(DocumentCore, ALogFileNamedWithoutAFolderIsOneInTheProgramFolder) {
  platform_test::TempFolder home;
  platform_test::ScopedEnv folder("WINKVZ2_HOME", home.Path());
  // The current folder differs from the program folder, so a name simply opened as given would
  // make the file here and the read below would not find it.
  std::filesystem::current_path(files.Temp(""));  // another current folder
  ASSERT_TRUE(doc.StartLogFile(false, "relative.log"));
  doc.OutputLog("line", true);
  EXPECT_TRUE(doc.StopLogFile());
  EXPECT_EQ(ReadBytes(home / "relative.log"), "line\r\n");
}

TEST_F(DocumentCore, ALogFileThatCannotBeOpenedIsReported) {
  EXPECT_FALSE(doc.StartLogFile(false, files.Temp("no/such/folder/run.log")));
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].caption, "Error:");
  EXPECT_FALSE(doc.IsLogFileOpen());
  // Asking the user: Cancel opens nothing and is no failure.
  EXPECT_TRUE(doc.StartLogFile(true, ""));
  EXPECT_FALSE(doc.IsLogFileOpen());
}

TEST_F(DocumentCore, DeviceEntryOnRefusesWithTheMessage) {
  EXPECT_TRUE(doc.CheckDeviceEntryOff(true));
  doc.m_mcuInfo.deviceEntryOn = 1;
  // The argument only decides whether the user sees a message; the refusal itself is the same.
  EXPECT_FALSE(doc.CheckDeviceEntryOff(false));
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_FALSE(doc.CheckDeviceEntryOff(true));
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, " Please do device entry off.");
  EXPECT_EQ(ui.boxes[0].caption, "Error:");
}

TEST_F(DocumentCore, PortOpenAndClose) {
  CurrentSettings.comPort = 10;  // only COM1 to COM9 can open
  EXPECT_FALSE(doc.OpenPort(InterfaceType::kRs232c));
  EXPECT_FALSE(doc.IsPortOpen());
  EXPECT_TRUE(doc.OpenPort(InterfaceType::kUsb));  // USB: nothing to open here
  EXPECT_TRUE(doc.IsPortOpen());
  EXPECT_EQ(doc.m_mcuInfo.interfaceType, InterfaceType::kUsb);
  doc.ClosePort();
  EXPECT_FALSE(doc.IsPortOpen());
  // Start values other than zero, so the checks below show that the failed call sets both to 0.
  // The settings that are not wanted are passed as null.
  DWORD port = 7, baud = 1;
  EXPECT_FALSE(doc.GetCommState(&port, &baud, nullptr, nullptr, nullptr));
  EXPECT_EQ(port, 0u);
  EXPECT_EQ(baud, 0u);
}

TEST(CommandCounts, AResultOfExactlyOneIsANormalEnd) {
  struct Case {
    int result;
    // How much each count must grow. Result 2 gives 0 and 1, so {4,3,1,40,30,10} becomes
    // {5,3,2,41,30,11}: a nonzero result is not enough for a normal end.
    int normal, errors;
  } cases[] = {{1, 1, 0}, {0, 0, 1}, {2, 0, 1}, {-1, 0, 1}};
  for (const Case& c : cases) {
    const CommandCounts before{4, 3, 1, 40, 30, 10};
    const CommandCounts after = UpdateCommandCounts(before, c.result);
    EXPECT_EQ(after, (CommandCounts{5, 3 + c.normal, 1 + c.errors, 41, 30 + c.normal,
                                    10 + c.errors}))
        << c.result;
  }
}

TEST_F(DocumentCore, CountsAreSavedAfterEachCommandAndResetKeepsTheTotals) {
  SelectDevice();
  doc.CountCommand(COUNT_ERASE, 1);      // ended normally
  doc.CountCommand(COUNT_ERASE, 0);      // failed
  // A status word as result is an error too, since only 1 counts as a normal end.
  doc.CountCommand(COUNT_VERIFY, 0x5100);
  const std::string section = "F8-UNIT KF8B200";
  EXPECT_EQ(files.Profile(section, "Erase Count"), "00000002");
  EXPECT_EQ(files.Profile(section, "Erase Normal Count"), "00000001");
  EXPECT_EQ(files.Profile(section, "Erase Error Count"), "00000001");
  EXPECT_EQ(files.Profile(section, "Erase Total Count"), "00000002");
  EXPECT_EQ(files.Profile(section, "Verify Total Error Count"), "00000001");
  // A kind that was never counted has no key in the profile yet.
  EXPECT_EQ(files.Profile(section, "Read Count"), "(absent)");
  EXPECT_EQ(ui.hints, std::vector<int>(3, HINT_COUNT_CHANGED));

  doc.ResetCommandCounts();
  doc.CountCommand(COUNT_ERASE, 1);
  // The first three start again from zero, giving 1, 1, 0, while the totals 2, 1, 1 go on to 3, 2,
  // 1.
  EXPECT_EQ(doc.m_mcuInfo.commandCounts[COUNT_ERASE], (CommandCounts{1, 1, 0, 3, 2, 1}));
  EXPECT_EQ(files.Profile(section, "Erase Count"), "00000001");
  EXPECT_EQ(files.Profile(section, "Erase Total Count"), "00000003");
  // Verify was not counted after the reset, so its zero reaches the profile as well, not only the
  // kind just counted.
  EXPECT_EQ(files.Profile(section, "Verify Count"), "00000000");
}

TEST_F(DocumentCore, OffsetChecksFailInTheirOrder) {
  SelectDevice();
  struct Case {
    // 0x20000 is one past the RAM end. With base 0, offset 0xFFFE0000 just fits, as 0xFFFE0000 +
    // 0x1FFFF = 0xFFFFFFFF, while 0xFFFFFFF0 + 0x1FFFF passes 32 bits. The third row therefore
    // gets through the RAM checks and fails at the MCU address.
    DWORD ramAddress1, ramOffset1, mcuAddress1, mcuOffset1;
    DWORD status;
    const char* text;
  } cases[] = {
      {0x20000, 0, 0, 0, 0x2101, " RAM offset parameter error (01)\n"},
      {0, 0xFFFFFFF0, 0, 0, 0x2102, " RAM offset parameter error (02)\n"},
      {0, 0xFFFE0000, 0x20000, 0, 0x2201, " MCU offset parameter error (01)\n"},
      {0, 0, 0x10, 0xFFFFFFF0, 0x2202, " MCU offset parameter error (02)\n"},
  };
  for (const Case& c : cases) {
    ui.boxes.clear();
    EXPECT_FALSE(doc.SetOffset(c.ramAddress1, c.ramOffset1, 0xFFFFFFF0, 0, c.mcuAddress1,
                               c.mcuOffset1, 0, 0, 1, true));
    EXPECT_EQ(doc.GetStatus(), c.status);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, c.text);
    EXPECT_EQ(ui.boxes[0].caption, "Error:");
  }
  // A refused call changes nothing: no difference is stored, no key is saved and no view is told.
  EXPECT_EQ(doc.m_mcuInfo.ramOffsetDiff1, 0);
  EXPECT_EQ(files.Profile("F8-UNIT KF8B200", "Ram Base Addr1"), "(absent)");
  EXPECT_TRUE(ui.hints.empty());
}

TEST_F(DocumentCore, SetOffsetStoresOneConventionForEveryCaller) {
  SelectDevice();
  // Pair 2 lies outside the RAM and is accepted as given.
  // Each pair's first address is the RAM that its second stands for.
  ASSERT_TRUE(doc.SetOffset(0x0000, 0x8000, 0xFFFF0000, 0x100, 0x1000, 0xF01000, 0, 0, 1, true));
  EXPECT_EQ(doc.GetStatus(), 0u);
  const CMcuInfo& info = doc.m_mcuInfo;
  // RAM 0 is shown as 0x8000, so the shown address 0x8010 is RAM 0x0010.
  EXPECT_EQ(ShownToRam(0x8010, info.ramOffsetDiff1), 0x0010u);
  EXPECT_EQ(RamToShown(0x0010, info.ramOffsetDiff1), 0x8010u);
  // The difference is kept in an int, but the result is an unsigned 32-bit address, so a pair as
  // far apart as 0x100 and 0xFFFF0000 still converts exactly.
  EXPECT_EQ(ShownToRam(0x100, info.ramOffsetDiff2), 0xFFFF0000u);
  EXPECT_EQ(McuToRam(0xF01000, info.mcuOffsetDiff1), 0x1000u);
  EXPECT_EQ(info.offsetDumpView, 1);
  const std::string section = "F8-UNIT KF8B200";
  EXPECT_EQ(files.Profile(section, "Ram Base Addr1"), "00000000");
  EXPECT_EQ(files.Profile(section, "Ram Offset Addr1"), "00008000");
  EXPECT_EQ(files.Profile(section, "Ram Base Addr2"), "FFFF0000");
  EXPECT_EQ(files.Profile(section, "Mcu Offset Addr1"), "00F01000");
  EXPECT_EQ(files.Profile(section, "Offset Dump Vew"), "1");
  EXPECT_EQ(ui.hints, std::vector<int>{HINT_RAM_CHANGED});
  EXPECT_TRUE(ui.logText.empty());  // the caller logs the offset setting

  // The environment file's apply step reads the saved texts the same way.
  doc.m_mcuInfo.ramOffsetDiff1 = 0;
  // The stored difference was set to 0 just before, so the value checked next can only come from
  // this step.
  doc.ApplyEnvironmentFileSettings();
  EXPECT_EQ(ShownToRam(0x8010, doc.m_mcuInfo.ramOffsetDiff1), 0x0010u);
}

}  // namespace
