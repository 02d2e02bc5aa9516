#pragma once
// The real document with the real link against the emulated programmer on
// a pseudo-terminal (COM1), a copy of the fixture device files as the
// program folder and a profile of its own in a temporary folder; the user
// interface is the fake. Nothing of the user's files is touched.
#include <filesystem>
#include <memory>
#include <string>

#include "device/DeviceText.h"
#include "emulator/Programmer.h"
#include "emulator/PtyServer.h"
#include "link/LogMessage.h"
#include "operations/WinKVZDoc.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "support/PortLink.h"
#include "support/TempFolder.h"
#include "settings/CurrentSettings.h"
#include "support/FakeDocumentUi.h"

namespace doc_test {

using platform_test::ReadBytes;
using platform_test::ScopedEnv;
using platform_test::TempFolder;
using platform_test::WriteBytes;

// RS-232C on COM1 and the device of the unit.
inline std::string DefaultProfile(const std::string& unit = "F8-UNIT",
                                  const std::string& device = "KF8A100") {
  return "[COM I/F]\nI/F Type=RS-232C\nCom Port=1\nBaud Rate=9600\n[" + unit +
         "]\nDevice Type=" + device + "\n";
}

// The home folder and the profile, installed for the lifetime of the object.
class TestFiles {
 public:
  // `profile`: the profile's text (LF line ends are fine).
  explicit TestFiles(const std::string& profile = doc_test::DefaultProfile())
      : home_(Home()), profileEnv_("WINKVZ2_PROFILE", (folder_ / "WinKVZ2.INI").c_str()),
        homeEnv_("WINKVZ2_HOME", home_.c_str()) {
    WriteBytes(folder_ / "WinKVZ2.INI", profile);
    platform::ForgetProfileCache(folder_ / "WinKVZ2.INI");
    CurrentSettings = CurrentSettingsRecord();
    theLogMessage.Clear();
  }

  static std::string DefaultProfile(const std::string& unit = "F8-UNIT",
                                    const std::string& device = "KF8A100") {
    return doc_test::DefaultProfile(unit, device);
  }

  const std::string& HomePath() const { return home_; }
  std::string ProfileFile() const { return folder_ / "WinKVZ2.INI"; }
  std::string Temp(const std::string& name) const { return folder_ / name; }
  std::string Profile(const std::string& section, const std::string& key) const {
    return platform::GetProfileString(section, key, "(absent)", ProfileFile());
  }

 private:
  std::string Home() {
    const std::string home = folder_ / "home";
    std::filesystem::copy(WINKVZ_FIXTURES_DIR, home, std::filesystem::copy_options::recursive);
    return home;
  }

  TempFolder folder_;
  std::string home_;
  ScopedEnv profileEnv_;
  ScopedEnv homeEnv_;
};

// The emulated programmer on COM1.
class EmulatedProgrammer {
 public:
  explicit EmulatedProgrammer(emu::ProgrammerOptions options = {})
      : programmer(std::move(options)), pty(programmer, test_support::WithPortLink({}, port_)) {}
  ~EmulatedProgrammer() { pty.Stop(); }

  bool Start() {
    if (!pty.Start()) return false;
    com1_ = std::make_unique<ScopedEnv>("WINKVZ2_COM1", test_support::PortLink(port_).c_str());
    return true;
  }

  TempFolder port_;  // before the emulator: its terminal's link lies in it
  emu::Programmer programmer;
  emu::PtyServer pty;

 private:
  std::unique_ptr<ScopedEnv> com1_;
};

// A document as the application starts it: the device information file
// read, the firmware file examined, the interface settings loaded.
class StartedDocument {
 public:
  StartedDocument() {
    doc.SetUi(ui.Parts());
    loaded = doc.m_mcuInfo.ReadSystemInf();
    doc.m_mcuInfo.hasFirmFile = doc.m_mcuInfo.ReadFirmwareFileInfo() ? 1 : 0;
    LoadComIfSettings();
  }
  ~StartedDocument() { doc.ClosePort(); }

  bool OpenSerial() { return doc.OpenPort(InterfaceType::kRs232c); }

  test_support::FakeDocumentUi ui;
  CWinKVZDoc doc;
  bool loaded = false;
};

}  // namespace doc_test
