#pragma once
// The document set up for one fixture device against the emulated
// programmer and its simulated target: the program folder and profile of
// DocumentTestBed.h, the emulator reading the same device tables, the
// non-interactive initial setting run, the re-entry pauses skipped and the
// completion sounds recorded instead of played.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "DocumentTestBed.h"
#include "emulator/TargetDevice.h"
#include "operations/DeviceOperations.h"
#include "platform/Clock.h"
#include "platform/Sound.h"
#include "support/BytePattern.h"

namespace device_test {

using doc_test::EmulatedProgrammer;
using doc_test::StartedDocument;
using doc_test::TestFiles;

// The system clock, except that sleeping returns at once (and time moves
// on by the time slept).
class NoWaitClock : public platform::IClock {
 public:
  explicit NoWaitClock(platform::IClock& real) : real_(real) {}
  std::uint32_t TickCount() override {
    return real_.TickCount() + static_cast<std::uint32_t>(sleptMs_);
  }
  void Sleep(std::uint32_t ms) override { sleptMs_ += ms; }
  std::int64_t Seconds() override {
    return real_.Seconds() + static_cast<std::int64_t>(sleptMs_ / 1000);
  }
  platform::LocalTime Now() override { return real_.Now(); }
  std::uint64_t SleptMs() const { return sleptMs_; }

 private:
  platform::IClock& real_;
  std::uint64_t sleptMs_ = 0;
};

struct FixtureDevice {
  std::uint16_t unitCode;
  const char* unit;    // MCU-unit name (profile section)
  const char* device;  // device name
};
inline constexpr FixtureDevice kKF8A100{1, "F8-UNIT", "KF8A100"};  // NORMAL + BOOT, entered by hand
inline constexpr FixtureDevice kKF8B200{1, "F8-UNIT", "KF8B200"};  // two NORMAL areas with power, OSD
inline constexpr FixtureDevice kKM16X64{2, "M16-SERIAL", "KM16X64"};  // serial unit, unit forms

class DeviceBed {
 public:
  // `target`: the emulator's target options ("name=value").
  explicit DeviceBed(const FixtureDevice& fixture, std::vector<std::string> target = {})
      : fixture_(fixture),
        files_(TestFiles::DefaultProfile(fixture.unit, fixture.device)),
        emulator_(std::make_unique<EmulatedProgrammer>(Options(fixture, files_, std::move(target)))),
        clock_(platform::Clock()),
        scopedClock_(&clock_),
        started_(std::make_unique<StartedDocument>()),
        doc(started_->doc),
        ui(started_->ui) {
    previousPlayer_ = platform::SetSoundPlayer(
        [this](const std::string& path, bool wait) { sounds.push_back(path + (wait ? " (wait)" : "")); });
  }
  ~DeviceBed() {
    platform::SetSoundPlayer(previousPlayer_);
    started_.reset();
    emulator_.reset();
  }

  // The programmer up, the port open, the device of the profile set up.
  bool Start() {
    if (!emulator_->Start() || !started_->loaded || !started_->OpenSerial()) return false;
    if (!doc.InitialSetting(false)) return false;
    ui.logText.clear();
    ui.hints.clear();
    doc.m_link.m_status = 0;
    return doc.m_mcuInfo.GetDeviceName(doc.m_mcuInfo.selectedDevice) == fixture_.device;
  }

  // The device entry of a device entered by hand ("Device manual entry").
  bool EnterByHand() {
    const CMcuInfo& info = doc.m_mcuInfo;
    const int d = info.selectedDevice;
    const bool ok = doc.DeviceEntryOn(info.HasIdCode(d), info.GetIdCodeAddress(d), info.GetIdCode(),
                                      info.HasGenericBootDevice(d), false);
    doc.m_mcuInfo.deviceEntryOn = ok ? 1 : 0;
    doc.m_link.m_status = 0;
    return ok;
  }

  // The record of the selected device as the document reads it (tests
  // change it to reach other device kinds).
  CMcuDevice& Record() { return doc.m_mcuInfo.devices[doc.m_mcuInfo.selectedDevice]; }

  emu::Programmer& Programmer() { return emulator_->programmer; }
  template <class F>
  auto OnTarget(F&& f) {
    return emu::WithTarget(emulator_->programmer, std::forward<F>(f));
  }

  void WriteRam(DWORD address, const std::vector<std::uint8_t>& bytes) {
    ASSERT_TRUE(Programmer().WriteRam(address, bytes));
  }
  std::vector<std::uint8_t> Ram(DWORD address, DWORD length) {
    return Programmer().ReadRam(address, length);
  }
  std::vector<std::uint8_t> Flash(DWORD address, DWORD length) {
    return OnTarget([&](emu::TargetDevice& t) {
      std::vector<std::uint8_t> bytes;
      for (DWORD i = 0; i < length; ++i) bytes.push_back(t.Byte(address + i));
      return bytes;
    });
  }

  const CommandCounts& Counts(CommandCountIndex kind) const {
    return doc.m_mcuInfo.commandCounts[kind];
  }
  // The profile's text of a count key in the device's section.
  std::string ProfileCount(const std::string& key) const {
    return files_.Profile(std::string(fixture_.unit) + " " + fixture_.device, key);
  }
  const TestFiles& Files() const { return files_; }
  std::uint64_t SleptMs() const { return clock_.SleptMs(); }

  // The parameter block of a flash command over first .. last.
  static CommandParams Range(WORD command, DWORD first, DWORD last, int area = 0,
                             DWORD options = 0) {
    CommandParams p;
    p.command = command;
    p.rangeStart = first;
    p.rangeEnd = last;
    p.area = area;
    p.options = options;
    return p;
  }

  static std::vector<std::uint8_t> Pattern(std::size_t n, unsigned seed) {
    return test_support::Pattern(n, seed);
  }
  static DWORD SumOf(const std::vector<std::uint8_t>& bytes) { return test_support::SumOf(bytes); }

 private:
  static emu::ProgrammerOptions Options(const FixtureDevice& fixture, const TestFiles& files,
                                        std::vector<std::string> target) {
    emu::ProgrammerOptions options;
    options.unitCode = fixture.unitCode;
    options.home = files.HomePath();
    options.tblDir = files.HomePath() + "/TBL";
    options.target = std::move(target);
    return options;
  }

  FixtureDevice fixture_;
  TestFiles files_;
  std::unique_ptr<EmulatedProgrammer> emulator_;
  NoWaitClock clock_;
  platform::ScopedClock scopedClock_;
  std::unique_ptr<StartedDocument> started_;
  platform::SoundPlayer previousPlayer_;

 public:
  CWinKVZDoc& doc;
  test_support::FakeDocumentUi& ui;
  std::vector<std::string> sounds;  // completion sounds asked for
};

}  // namespace device_test
