// The Environment Setting dialog's logic on the fixture devices: what each
// page shows after a device is chosen, what OK stores and saves, the
// environment file it writes, and the rules of single controls.
#include <gtest/gtest.h>

#include "operations/EnvironmentFile.h"
#include "platform/Format.h"
#include "platform/Strings.h"
#include "platform/TextFile.h"
#include "settings/CurrentSettings.h"
#include "ui/UiTestSupport.h"
#include "ui/dialogs/EnvSettingLogic.h"

using namespace envctl;

namespace {

std::vector<std::string> Texts(const EnvControl& c) {
  std::vector<std::string> texts;
  for (const EnvListItem& item : c.items) texts.push_back(item.text);
  return texts;
}

std::string SelectedText(const EnvControl& c) {
  if (c.selection < 0 || c.selection >= static_cast<int>(c.items.size())) return "<none>";
  return c.items[static_cast<std::size_t>(c.selection)].text;
}

class EnvSettingLogicTest : public uitest::UiFixture {
 protected:
  EnvSettingLogic Open(int unit, bool portOpen = true) {
    EnvSettingLogic logic(LoadUnit(unit), Services());
    logic.Init(portOpen);
    return logic;
  }
  EnvSettingServices Services() {
    return {[this] { ++beeps; }, [this](const std::string& text) { boxes.push_back(text); },
            [this](const std::string& path) { played.push_back(path); }};
  }
  static int ItemOf(const EnvSettingLogic& logic, int id, const std::string& text) {
    const auto& items = logic.Control(id).items;
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (items[i].text == text) return static_cast<int>(i);
    }
    return -1;
  }
};

TEST_F(EnvSettingLogicTest, DevicePagesShowTheChosenDevicesChoices) {
  EnvSettingLogic logic = Open(1);
  ASSERT_EQ((std::vector<std::string>{"KF8A100", "KF8B200"}), Texts(logic.Control(DeviceList)));
  EXPECT_EQ(PAGE_USE_DEVICE, logic.CurrentPage());
  EXPECT_EQ("F8-UNIT", logic.Control(UnitName).text);

  struct Expected {
    int device;
    std::vector<std::string> lockItems;
    bool lockEnabled;
    bool sliderEnabled;
    bool highLowEnabled;
    std::string clockText;
    bool asyncEnabled;
    bool gbdEnabled;
    std::vector<std::string> voltages;
    bool tvddOutput;
    bool tvddInputEnabled;
    bool idEnabled;
    std::string idAddress;
    bool protectEnabled;
  } cases[] = {
      {0, {"Lock bit effective", "Lock bit ineffective"}, true, true, false, "1Mbps", false, false,
       {"3.3V", "5V"}, false, true, true, "0000FFDFh", true},
      {1, {" "}, false, false, true, "500Kbps", false, true, {}, true, false, false, "", false},
      // Back to the first device: everything it showed is shown again.
      {0, {"Lock bit effective", "Lock bit ineffective"}, true, true, false, "1Mbps", false, false,
       {"3.3V", "5V"}, false, true, true, "0000FFDFh", true},
  };
  for (const Expected& e : cases) {
    SCOPED_TRACE(e.device);
    logic.SelectDevice(e.device);
    EXPECT_EQ(e.device, logic.WorkingInfo().selectedDevice);
    EXPECT_EQ(e.lockItems, Texts(logic.Control(LockTypeList)));
    EXPECT_EQ(e.lockEnabled, logic.Control(LockTypeList).enabled);
    EXPECT_EQ(0, logic.Control(LockTypeList).selection);
    EXPECT_FALSE(logic.Control(McuClockList).enabled);
    EXPECT_EQ(e.sliderEnabled, logic.Control(ClockTimingSlider).enabled);
    EXPECT_EQ(e.highLowEnabled, logic.Control(ClockHigh).enabled);
    EXPECT_EQ(e.clockText, logic.Control(ClockTimingText).text);
    EXPECT_EQ(e.asyncEnabled, logic.Control(AsyncBpsList).enabled);
    EXPECT_EQ(e.gbdEnabled, logic.Control(GbdBpsList).enabled);
    EXPECT_EQ(e.gbdEnabled, logic.Control(GbdClockModeList).enabled);
    EXPECT_EQ(e.voltages, Texts(logic.Control(TVddVoltageList)));
    EXPECT_EQ(e.tvddOutput, logic.Control(TVddOutput).checked);
    EXPECT_EQ(e.tvddOutput ? 1 : 0, logic.WorkingInfo().tVddType);
    EXPECT_EQ(e.tvddInputEnabled, logic.Control(TVddInput).enabled);
    EXPECT_EQ(e.idEnabled, logic.Control(IdCode).enabled);
    EXPECT_EQ(e.idAddress, logic.Control(IdAddress).text);
    EXPECT_EQ(e.protectEnabled, logic.Control(ProtectBlock).enabled);
  }
}

TEST_F(EnvSettingLogicTest, GenericBootDeviceListsComeFromTheRecord) {
  EnvSettingLogic logic = Open(1);
  logic.SelectDevice(1);  // KF8B200: GBD up to 460800bps, modes 1-2, both clocks
  EXPECT_EQ((std::vector<std::string>{"9600bps", "19200bps", "38400bps", "57600bps", "115200bps",
                                      "230400bps", "307200bps", "460800bps"}),
            Texts(logic.Control(GbdBpsList)));
  EXPECT_EQ("9600bps", SelectedText(logic.Control(GbdBpsList)));
  EXPECT_EQ((std::vector<std::string>{"1", "2"}), Texts(logic.Control(GbdClockModeList)));
  EXPECT_TRUE(logic.Control(GbdExternal).enabled);
  EXPECT_TRUE(logic.Control(GbdExternal).checked);
  // Every multiplier of the comma-separated lists is a choice.
  EXPECT_EQ((std::vector<std::string>{"1", "2", "4"}), Texts(logic.Control(GbdMainMultiplierList)));
  EXPECT_EQ((std::vector<std::string>{"1/2", "1", "2"}),
            Texts(logic.Control(GbdPeripheralMultiplierList)));
  EXPECT_TRUE(logic.Control(GbdMainMultiplierList).enabled);
  EXPECT_TRUE(logic.Control(GbdPeripheralMultiplierList).enabled);
  logic.SelectGbdBps(7);
  logic.ClickGbdInternal();
  logic.SelectGbdClockMode(1);
  logic.SelectGbdMainMultiplier(2);
  logic.SelectGbdPeripheralMultiplier(0);
  EXPECT_EQ(4608, logic.WorkingInfo().gbdUartBps);
  EXPECT_EQ(1, logic.WorkingInfo().gbdClockType);
  EXPECT_EQ(2, logic.WorkingInfo().gbdClockMode);
  EXPECT_EQ(0x04, logic.WorkingInfo().gbdMainMultiplier);
  EXPECT_EQ("4", logic.WorkingInfo().gbdMainMultiplierText);
  EXPECT_EQ(0xFE, logic.WorkingInfo().gbdPeripheralMultiplier);  // "1/2"
  EXPECT_EQ("1/2", logic.WorkingInfo().gbdPeripheralMultiplierText);
}

TEST_F(EnvSettingLogicTest, OkStoresSavesAndWritesTheEnvironmentFile) {
  EnvSettingLogic logic = Open(1);
  logic.SelectDevice(0);
  logic.MoveClockTimingSlider(5);
  logic.ClickTVddOutput();
  logic.SelectTVddVoltage(ItemOf(logic, TVddVoltageList, "5V"));
  logic.ClickIdHex();
  logic.EditIdCode("0123456789ABCD");
  logic.ClickIdAllFF();
  logic.EditWorkFolder("/tmp/scripts/");
  logic.SelectErrorProcess(1);
  const std::string path = ScratchFile("env.kvi");
  logic.EditEnvFilePath(path);
  logic.Ok(true);

  EXPECT_EQ("KF8A100", CurrentSettings.deviceType);
  EXPECT_EQ(5, CurrentSettings.clockTimingBps);
  EXPECT_EQ(1, CurrentSettings.tvddInOutputType);
  EXPECT_EQ(50, CurrentSettings.tvddVoltage);
  EXPECT_EQ("0000FFDF", CurrentSettings.idStartAddr);
  EXPECT_EQ("0123456789ABCD", CurrentSettings.idCode);
  EXPECT_EQ("KF8A100", ProfileValue("F8-UNIT", "Device Type"));
  EXPECT_EQ("5", ProfileValue("F8-UNIT KF8A100", "Clock Timing Bps"));
  EXPECT_EQ("1", ProfileValue("F8-UNIT KF8A100", "T_VDD In/Output Type"));
  EXPECT_EQ("0000FFDF", ProfileValue("F8-UNIT KF8A100", "ID Start Addr"));
  EXPECT_EQ("1", ProfileValue("F8-UNIT KF8A100", "Default ID Code"));
  EXPECT_EQ("/tmp/scripts/", ProfileValue("Script Setting", "Work folder"));
  EXPECT_EQ("1", ProfileValue("Script Setting", "Error Process"));
  // No generic boot device: no GBD setting is saved.
  EXPECT_EQ("<absent>", ProfileValue("F8-UNIT KF8A100", "GBD Uart Bps"));

  // The file, read back by the document's reader.
  std::vector<std::string> lines;
  ASSERT_TRUE(platform::ReadTextLines(path, lines));
  EXPECT_EQ(23u, lines.size());
  const EnvironmentFileText file(lines);
  EXPECT_TRUE(file.HasHeader());
  EXPECT_EQ("0001", file.Value("Mcu Unit Code"));
  EXPECT_EQ("KF8A100", file.Value("Device Name"));
  EXPECT_EQ("5", file.Value("Clock Timing Bps"));
  EXPECT_EQ("0000FFDF", file.Value("Secret Address"));
  EXPECT_EQ("1", file.Value("Secret Input Type"));
  EXPECT_EQ("0123456789ABCD", file.Value("Secret Code"));
  EXPECT_EQ("1", file.Value("T_VDD Output Type"));
  EXPECT_EQ("0032", file.Value("T_VDD Output Voltage"));
  EXPECT_EQ(path, logic.WorkingInfo().envFilePath);
  EXPECT_EQ(1, logic.WorkingInfo().offsetBlockPending);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(EnvSettingLogicTest, FileErrorIsShownOnceAndSetsNoPendingBlock) {
  EnvSettingLogic logic = Open(1);
  logic.EditEnvFilePath(ScratchFile("missing-folder/env.kvi"));
  logic.Ok(true);
  EXPECT_EQ(1u, boxes.size());
  EXPECT_EQ(0, logic.WorkingInfo().offsetBlockPending);
  EXPECT_EQ("KF8A100", ProfileValue("F8-UNIT", "Device Type"));  // the settings still saved
}

// The file is written under the name as typed: no extension is added.
TEST_F(EnvSettingLogicTest, APathWithoutExtensionIsWrittenAsTyped) {
  EnvSettingLogic logic = Open(1);
  const std::string path = ScratchFile("bench-setting");
  logic.EditEnvFilePath(path);
  logic.Ok(true);
  EXPECT_TRUE(boxes.empty());
  std::vector<std::string> lines;
  ASSERT_TRUE(platform::ReadTextLines(path, lines));
  EXPECT_EQ(kEnvFileHeader, lines.at(0));
  EXPECT_FALSE(platform::ReadTextLines(path + ".kvi", lines));
}

TEST_F(EnvSettingLogicTest, InterfaceClosedStoresTheInterfaceAndTheScriptSettingsOnly) {
  CurrentSettings.isRs232c = 0;
  EnvSettingLogic logic = Open(1, false);
  EXPECT_EQ(PAGE_HOST_COMM, logic.CurrentPage());
  EXPECT_FALSE(logic.Control(DeviceList).enabled);
  EXPECT_FALSE(logic.Control(EnvFilePath).enabled);
  EXPECT_TRUE(logic.Control(WorkFolder).enabled);
  // A work folder stored as "NONE" shows the program's folder.
  EXPECT_EQ(platform::ProgramFolder() + "/", logic.Control(WorkFolder).text);
  EXPECT_FALSE(logic.Control(ComPortList).enabled);

  logic.ClickRs232c();
  logic.SelectComPort(ItemOf(logic, ComPortList, "COM3"));
  logic.SelectBaudRate(ItemOf(logic, BaudRateList, "115200bps"));
  logic.EditWorkFolder("/scripts/kvz/");
  logic.SelectErrorProcess(1);
  logic.Ok(false);

  EXPECT_EQ(1, CurrentSettings.isRs232c);
  EXPECT_EQ(3, CurrentSettings.comPort);
  EXPECT_EQ(115200, CurrentSettings.baudRate);
  EXPECT_EQ(InterfaceType::kRs232c, logic.WorkingInfo().interfaceType);
  EXPECT_EQ("/scripts/kvz/", CurrentSettings.workFolder);
  EXPECT_EQ("/scripts/kvz/", ProfileValue("Script Setting", "Work folder"));
  EXPECT_EQ("1", ProfileValue("Script Setting", "Error Process"));
  EXPECT_EQ("<absent>", ProfileValue("F8-UNIT", "Device Type"));
}

// A line speed the programmer does not take (a hand-edited profile) would
// fail every start-up; the list shows and OK stores the default 9600 instead.
// A port beyond the list (COM10 and up name real ports) is kept.
TEST_F(EnvSettingLogicTest, AStoredSpeedTheListLacksBecomes9600WhileAStoredPortIsKept) {
  for (const int stored : {123, 0, -1, 230400}) {
    SCOPED_TRACE(stored);
    CurrentSettings.isRs232c = 1;
    CurrentSettings.comPort = 12;
    CurrentSettings.baudRate = stored;
    EnvSettingLogic logic = Open(1, false);
    EXPECT_EQ("9600bps", SelectedText(logic.Control(BaudRateList)));
    EXPECT_EQ("<none>", SelectedText(logic.Control(ComPortList)));
    logic.Ok(false);
    EXPECT_EQ(9600, CurrentSettings.baudRate);
    EXPECT_EQ(12, CurrentSettings.comPort);
  }
}

TEST_F(EnvSettingLogicTest, ClockSpeedShownAndStoredAgreeUpToTheDeviceMaximum) {
  EnvSettingLogic logic = Open(1);
  logic.WorkingInfo().devices[0].maxClockSpeed = 3;  // 1Mbps at most
  struct Case {
    int position, shown;
    const char* text;
  } cases[] = {{0, 0, "100Kbps"}, {2, 2, "500Kbps"}, {4, 3, "1Mbps"}, {5, 3, "1Mbps"}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.shown, logic.MoveClockTimingSlider(c.position));
    EXPECT_EQ(c.shown, logic.WorkingInfo().clockTimingBps);
    EXPECT_EQ(c.shown, logic.Control(ClockTimingSlider).position);
    EXPECT_EQ(c.text, logic.Control(ClockTimingText).text);
  }
}

TEST_F(EnvSettingLogicTest, ADeviceWithoutAnIdSectionShowsNoIdSettingOfTheDeviceBefore) {
  EnvSettingLogic logic = Open(1);
  logic.ClickIdAutoCheck(true);
  ASSERT_EQ("0000FFDFh", logic.Control(IdAddress).text);
  logic.SelectDevice(1);  // no ID section
  EXPECT_EQ("", logic.Control(IdAddress).text);
  EXPECT_FALSE(logic.Control(IdAutoCheck).checked);
  EXPECT_FALSE(logic.Control(IdAutoCheck).enabled);
  EXPECT_EQ(0, logic.WorkingInfo().idAutoCheck);
}

TEST_F(EnvSettingLogicTest, AHighLowClockDeviceStoresTheTimingItShows) {
  EnvSettingLogic logic = Open(1);
  ASSERT_EQ(3, logic.WorkingInfo().clockTimingBps);  // the first device: 1Mbps
  logic.SelectDevice(1);  // H/L: the device's default timing, fixed
  const EnvControl& slider = logic.Control(ClockTimingSlider);
  EXPECT_EQ("500Kbps", logic.Control(ClockTimingText).text);
  EXPECT_EQ(2, slider.position);
  EXPECT_EQ(2, logic.WorkingInfo().clockTimingBps);
  logic.Ok(true);
  EXPECT_EQ(2, CurrentSettings.clockTimingBps);
}

TEST_F(EnvSettingLogicTest, IdCodeLengthFollowsFormatAndSize) {
  EnvSettingLogic logic = Open(1);  // KF8A100: 7-byte ID code, 8-bit device
  struct Case {
    bool hex;
    std::string typed;
    std::string kept;
    int beeps;
  } cases[] = {{true, "0123456789ABCD", "0123456789ABCD", 0},
               {true, "0123456789ABCDE", "0123456789ABCD", 1},
               {false, "abcdefg", "abcdefg", 0},
               {false, "abcdefgh", "abcdefg", 1}};
  for (const Case& c : cases) {
    beeps = 0;
    if (c.hex) logic.ClickIdHex();
    else logic.ClickIdAscii();
    logic.EditIdCode(c.typed);
    EXPECT_EQ(c.kept, logic.Control(IdCode).text) << c.typed;
    EXPECT_EQ(c.kept, logic.WorkingInfo().idCode) << c.typed;
    EXPECT_EQ(c.beeps, beeps) << c.typed;
    EXPECT_FALSE(logic.Control(IdAll00).enabled);
  }
  logic.EditIdCode("");
  EXPECT_TRUE(logic.Control(IdAll00).enabled);
  logic.ClickIdHex();  // switching the format clears the code
  EXPECT_EQ("", logic.Control(IdCode).text);
  // The device's "ID Auto check": on, and cannot be switched off.
  EXPECT_TRUE(logic.Control(IdAutoCheck).checked);
  EXPECT_FALSE(logic.Control(IdAutoCheck).enabled);
}

TEST_F(EnvSettingLogicTest, InputClockAboveTheMaximumIsRefused) {
  EnvSettingLogic logic = Open(1);
  logic.SelectDevice(1);
  logic.EditInputClock("18", "43");
  EXPECT_EQ(1843, logic.WorkingInfo().gbdInputClock);
  EXPECT_EQ(0, beeps);
  logic.EditInputClock("400", "00");
  EXPECT_EQ(1, beeps);
  EXPECT_EQ("327", logic.Control(GbdInputClockMhz).text);
  EXPECT_EQ("67", logic.Control(GbdInputClockFraction).text);
  EXPECT_EQ(32767, logic.WorkingInfo().gbdInputClock);
}

TEST_F(EnvSettingLogicTest, RomProtectRowsSetTheirStatusBits) {
  EnvSettingLogic logic = Open(1);
  logic.ShowPage(PAGE_ROM_PROTECT);
  EXPECT_TRUE(logic.Control(ProtectAll).checked);
  EXPECT_FALSE(logic.Control(ProtectAreaList).enabled);
  logic.ClickProtectBlock();
  ASSERT_EQ(2u, logic.Control(ProtectAreaList).rows.size());
  EXPECT_EQ("00004000-00007FFF", logic.Control(ProtectAreaList).rows[0][0]);
  logic.ClickProtectRow(1);
  logic.SelectProtectStatus(ItemOf(logic, ProtectStatusList, "ON"));
  EXPECT_EQ(0x5u, logic.m_romProtectStatus);
  EXPECT_EQ("ON", logic.Control(ProtectAreaList).rows[1][1]);
  EXPECT_EQ("OFF", logic.Control(ProtectAreaList).rows[0][1]);
  logic.ClickProtectRow(-1);  // beside the rows: nothing changes
  EXPECT_EQ(2, logic.m_protectRowSelection);

  logic.Ok(true);
  EXPECT_EQ(1, CurrentSettings.romProtectType);
  EXPECT_EQ("00000005", ProfileValue("F8-UNIT KF8A100", "ROM Protect status"));
  EXPECT_EQ(1, logic.WorkingInfo().romProtectSelected);
  EXPECT_EQ(0x0004, logic.WorkingInfo().romProtectBits);

  logic.ClickProtectAll();  // the rows' bits stay, the list empties
  EXPECT_EQ(0x4u, logic.m_romProtectStatus);
  EXPECT_TRUE(logic.Control(ProtectAreaList).rows.empty());
}

TEST_F(EnvSettingLogicTest, RomProtectRowsBeyondTheStatusWordAreRefused) {
  EnvSettingLogic logic = Open(1);
  auto& areas = logic.WorkingInfo().protectAreas;
  for (int i = 0; i < 40; ++i) {
    CProtectArea area;
    area.areaText = platform::Format("%08X-%08X", {i * 0x100, i * 0x100 + 0xFF});
    areas.push_back(area);
  }
  logic.ShowPage(PAGE_ROM_PROTECT);
  logic.ClickProtectBlock();
  logic.ClickProtectRow(30);  // bit 31, the last one
  logic.SelectProtectStatus(ItemOf(logic, ProtectStatusList, "ON"));
  EXPECT_EQ(0x80000001u, logic.m_romProtectStatus);
  EXPECT_EQ(0, beeps);
  logic.ClickProtectRow(31);  // no bit left for it
  EXPECT_EQ(1, beeps);
  EXPECT_EQ(31, logic.m_protectRowSelection);
}

TEST_F(EnvSettingLogicTest, SoundChoicesAreSavedAtOnce) {
  EnvSettingLogic logic = Open(1);
  logic.ShowPage(PAGE_SOUND);
  ASSERT_EQ(4u, logic.Control(SoundEventList).rows.size());
  EXPECT_EQ("The Program command was completed normally.", logic.Control(SoundEventList).rows[2][0]);
  EXPECT_EQ("NONE", SelectedText(logic.Control(SoundFileList)));

  logic.ClickSoundEvent(SOUND_PROGRAM_END);
  const std::string wav = ScratchFile("done.wav");
  logic.ChooseSoundFile(wav);
  logic.ChooseSoundFile(wav);  // twice into the history
  EXPECT_EQ(wav, CurrentSettings.programEndWav);
  EXPECT_EQ(wav, ProfileValue("Sound Setting", "Program End Wav"));
  EXPECT_EQ(wav, ProfileValue("Sound File Hist", "1"));
  EXPECT_EQ(wav, ProfileValue("Sound File Hist", "2"));
  EXPECT_EQ(wav, logic.Control(SoundEventList).rows[2][1]);

  // The file does not exist: the box once, and the player gets it.
  logic.ClickPlay();
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ(" " + wav + " was not found.", boxes[0]);
  EXPECT_EQ(std::vector<std::string>{wav}, played);

  logic.SelectSoundFile(ItemOf(logic, SoundFileList, "NONE"));
  EXPECT_EQ("NONE", ProfileValue("Sound Setting", "Program End Wav"));
  logic.ClickPlay();  // "NONE" plays nothing
  EXPECT_EQ(1u, played.size());
}

}  // namespace
