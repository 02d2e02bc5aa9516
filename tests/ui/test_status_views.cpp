// The device status and Com I/F status views: their texts for the fixture
// devices, and the forms that show them.
#include <gtest/gtest.h>

#include "operations/DocumentUi.h"
#include "operations/WinKVZDoc.h"
#include "ui/StatusTexts.h"
#include "ui/StatusViews.h"
#include "ui/UiTestSupport.h"

namespace {

using StatusViews = uitest::UiFixture;

// The initializer is positional, so the arguments must stay in the member order of McuStatusTexts.
// The slot between lock and vcc is fixed at "NONE", so every case built here expects no text
// there.
McuStatusTexts Texts(std::string unit, std::string device, std::string label1, std::string area1,
                     std::string label2, std::string area2, std::string boot,
                     std::string clock, std::string uart, std::string lock, std::string vcc,
                     std::string vpp) {
  return {unit, device, label1, area1, label2, area2, boot, clock, uart, lock, "NONE", vcc, vpp};
}

// Each case loads its own unit and compares the whole struct, so a wrong text in any member fails
// it. The first two cases use the same device and differ only in the ROM type: with NORMAL2 in it,
// the second area turns from "NONE" into 00010000H - 0001FFFFH.
TEST_F(StatusViews, DeviceStatusOfTheFixtureDevices) {
  struct Case {
    const char* name;
    int unit, device;
    const char* romType;  // nullptr: the table's
    McuStatusTexts expected;
  } cases[] = {
      {"NORMAL and BOOT without OSD or NORMAL2", 1, 0, nullptr,
       Texts("F8-UNIT", "KF8A100", "Normal Address", "00004000H - 0000FFFFH", "Normal Address",
             "NONE", "00001000H - 00001FFFH", "1Mbps", "NONE", "Lock bit effective",
             "NONE", "NONE")},
      {"NORMAL2", 1, 0, "FLASH NORMAL+NORMAL2+BOOT",
       Texts("F8-UNIT", "KF8A100", "Normal Address", "00004000H - 0000FFFFH", "Normal Address",
             "00010000H - 0001FFFFH", "00001000H - 00001FFFH", "1Mbps", "NONE",
             "Lock bit effective", "NONE", "NONE")},
      {"generic boot device", 1, 1, nullptr,
       Texts("F8-UNIT", "KF8B200", "Normal Address", "00000000H - 0003FFFFH", "Normal Address",
             "NONE", "NONE", "1Mbps(High)", "9600bps", "NONE", "3.3V( KVZ-S2 -> Device )",
             "3.3V( KVZ-S2 -> Device )")},
      {"OSD first", 1, 1, "FLASH NORMAL+OSD",
       Texts("F8-UNIT", "KF8B200", "OSD Address", "00040000H - 000403FFH", "Normal Address",
             "00000000H - 0003FFFFH", "NONE", "1Mbps(High)", "9600bps", "NONE",
             "3.3V( KVZ-S2 -> Device )", "3.3V( KVZ-S2 -> Device )")},
      {"BOOT only", 2, 1, nullptr,
       Texts("M16-SERIAL", "KM16S32", "Normal Address", "NONE", "Normal Address", "NONE",
             "00000000H - 00007FFFH", "NONE", "NONE", "NONE", "3.3V( KVZ-S2 -> Device )",
             "NONE")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMcuInfo info = LoadUnit(c.unit, c.device);
    // The change lands in this iteration's own CMcuInfo, so the next case starts from a freshly
    // loaded unit.
    if (c.romType) info.devices[static_cast<std::size_t>(c.device)].romType = c.romType;
    // With 1 the voltage texts name KVZ-S2 as the source, as in "3.3V( KVZ-S2 -> Device )"; the
    // next test sets 0 and gets the measured voltage instead.
    info.tVddType = 1;
    EXPECT_EQ(BuildMcuStatus(info), c.expected);
  }
}

// The steps build on one CMcuInfo, so each expectation also depends on the settings made above it.
TEST_F(StatusViews, DeviceStatusSettingsInForce) {
  CMcuInfo info = LoadUnit(1, 1);  // KF8B200: clock H/L, no fixed VDD, no T_VDD choice
  info.clockTiming = 1;
  info.clockTimingBps = 2;
  info.tVddType = 0;
  // The text has one decimal, so 4.96 is rounded and shown as 5.0V, with the arrow pointing from
  // the device.
  info.measuredVdd = 4.96;
  McuStatusTexts t = BuildMcuStatus(info);
  EXPECT_EQ(t.clockTiming, "500Kbps(Low)");
  EXPECT_EQ(t.vcc, "5.0V ( Device -> KVZ-S2 )");
  // A T_VDD choice gives the chosen voltage.
  info.devices[1].vddInOutType = 3;
  info.tVddType = 1;
  // The chosen voltage is held in tenths of a volt: 50 is shown as 5.0V. The measured 4.96 is
  // still set but no longer used.
  info.tVddVoltage = 50;
  EXPECT_EQ(BuildMcuStatus(info).vcc, "5.0V( KVZ-S2 -> Device )");
  // The lock setting and the MCU clock of a device that has them.
  info.devices[1].lockType = 1;
  // The device entry says that the setting exists, while the members of info set below hold its
  // value. Both are needed for a text other than "NONE".
  info.devices[1].mcuClock = 1;
  info.lockType = 1;
  info.mcuClock = 1;
  t = BuildMcuStatus(info);
  EXPECT_EQ(t.lockType, "Lock bit ineffective");
  EXPECT_EQ(t.mcuClock, "Xin(1/1)");
  // Only the value changes here, so the two clock texts differ by it alone: 1 gives 1/1 and 0
  // gives 1/2.
  info.mcuClock = 0;
  EXPECT_EQ(BuildMcuStatus(info).mcuClock, "Xin(1/2)");
}

// The port and speed count only when both flags are true. The first call passes port 1 and 9600,
// yet everything after "USB" stays "NONE".
TEST(SerialStatus, InterfaceAndLine) {
  EXPECT_EQ(BuildSerialStatus(false, true, 1, 9600),
            (SerialStatusTexts{"USB", "NONE", "NONE", "NONE", "NONE", "NONE"}));
  EXPECT_EQ(BuildSerialStatus(true, false, 0, 0),
            (SerialStatusTexts{"RS-232C", "NONE", "NONE", "NONE", "NONE", "NONE"}));
  EXPECT_EQ(BuildSerialStatus(true, true, 3, 115200),
            (SerialStatusTexts{"RS-232C", "COM3", "115200bps", "8bit", "None", "2bit"}));
}

// Both forms read the document they were built on, so the test changes the document first and then
// sends a hint to see which form picks the change up.
TEST_F(StatusViews, TheFormsShowTheTextsAndTheDeviceViewFollowsTheSettingHint) {
  CWinKVZDoc document;
  document.m_mcuInfo = LoadUnit(1, 0);
  CMCUView device(document);
  device.OnInitialUpdate();
  // The form is compared with the builder's own output, so this checks that each text reaches its
  // control; the texts themselves are checked above.
  const McuStatusTexts expected = BuildMcuStatus(document.m_mcuInfo);
  for (int id : {mcuview::UnitName, mcuview::DeviceType, mcuview::FirstAreaLabel,
                 mcuview::FirstArea, mcuview::SecondArea, mcuview::BootArea, mcuview::Vcc,
                 mcuview::Vpp}) {
    EXPECT_EQ(device.ControlText(id), expected.Text(id)) << id;
  }
  // The document now points at the second device, but the RAM hint must leave the old name on the
  // form. Only the setting hint brings in KF8B200.
  document.m_mcuInfo.selectedDevice = 1;
  device.OnUpdate(HINT_RAM_CHANGED);
  EXPECT_EQ(device.ControlText(mcuview::DeviceType), "KF8A100");
  device.OnUpdate(HINT_SETTING_CHANGED);
  EXPECT_EQ(device.ControlText(mcuview::DeviceType), "KF8B200");

  document.m_mcuInfo.interfaceType = InterfaceType::kUsb;
  CSerialView serial(document);
  serial.OnInitialUpdate();
  EXPECT_EQ(serial.ControlText(serialview::ComType), "USB");
  EXPECT_EQ(serial.ControlText(serialview::StopBits), "NONE");
  // Filled only when it opens.
  document.m_mcuInfo.interfaceType = InterfaceType::kRs232c;
  // The hint that refreshed the device view has no effect on this one, so "USB" stays although the
  // document now says RS-232C.
  serial.OnUpdate(HINT_SETTING_CHANGED);
  EXPECT_EQ(serial.ControlText(serialview::ComType), "USB");
}

}  // namespace
