#pragma once
// Test beds of the entry, preparation, boot and protection commands: a
// programmer played by the test (every status chosen by the test), and the
// emulated programmer with a simulated target of the fixture tables.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "device/HexRecords.h"
#include "emulator/TargetDevice.h"
#include "link/LogMessage.h"
#include "link/ProgrammerLink.h"
#include "platform/Clock.h"
#include "support/TempFolder.h"
#include "support/EmulatorLink.h"
#include "support/FakeLinkHost.h"
#include "support/FakeSerialLine.h"
#include "support/ScriptedProgrammer.h"

namespace entry_test {

using test_support::FakeSerialLine;
using test_support::ScriptedProgrammer;
using test_support::SentFrame;
using Answer = ScriptedProgrammer::Answer;

inline std::string FixturePath(const std::string& name) {
  return std::string(WINKVZ_FIXTURES_DIR) + "/" + name;
}

// A device of a fixture table selected in the host's device information,
// with its sub-tables, as the document's set-up leaves it.
inline bool SelectFixtureDevice(CMcuInfo& info, const std::string& table,
                                const std::string& device, int unitCode) {
  const std::string path = FixturePath("TBL/" + table);
  if (info.LoadTbl(path) != 0) return false;
  info.selectedDevice = info.FindDevice(device);
  if (info.selectedDevice < 0 || info.LoadDeviceTables(path) != 0) return false;
  info.mcuUnitCode = unitCode;
  return true;
}

// The link on RS-232C against a programmer the test plays: the unit code
// read answers 0001, every other frame status 0 unless `answer` says more.
class ScriptedBed : public ::testing::Test {
 protected:
  ScriptedBed()
      : line_(new FakeSerialLine),
        link_(host_, std::unique_ptr<platform::ISerialLine>(line_)),
        programmer_(*line_) {
    programmer_.answer = [this](const SentFrame& f) {
      if (f.code == 0x10 && f.First() == 0x82) return Answer{0, platform::Format("%04X", {unitCode_})};
      return answer ? answer(f) : Answer{};
    };
  }

  void SetUp() override {
    host_.info.interfaceType = InterfaceType::kRs232c;
    host_.info.mcuUnitCode = 1;
    host_.info.tVddType = 1;  // the programmer outputs VDD: no measurement
    ASSERT_TRUE(link_.Port().Open(1));
  }

  // The device under test, appended and selected.
  CMcuDevice& Device() {
    if (host_.info.devices.empty()) host_.AddDevice();
    return host_.info.devices[host_.info.selectedDevice];
  }

  std::vector<SentFrame> Frames(unsigned code) const { return programmer_.Frames(code); }
  std::vector<SentFrame> System(unsigned sub) const {
    std::vector<SentFrame> out;
    for (const SentFrame& f : programmer_.frames)
      if (f.code == 0x10 && f.First() == sub) out.push_back(f);
    return out;
  }

  platform::TestClock clock_;
  platform::ScopedClock scopedClock_{&clock_};
  FakeLinkHost host_;
  FakeSerialLine* line_;
  CProgrammerLink link_{host_};
  ScriptedProgrammer programmer_;
  unsigned unitCode_ = 1;
  std::function<Answer(const SentFrame&)> answer;
};

// The link on RS-232C against the emulated programmer, its target one of
// the fixture tables' devices; the host's device information holds the
// same device.
class EmulatedBed : public ::testing::Test {
 protected:
  void Start(const std::string& table, const std::string& device, int unitCode,
             const std::vector<std::string>& presets = {}) {
    ASSERT_TRUE(SelectFixtureDevice(host_.info, table, device, unitCode));
    emu::ProgrammerOptions options;
    options.unitCode = static_cast<std::uint16_t>(unitCode);
    options.home = WINKVZ_FIXTURES_DIR;
    options.target = presets;
    emu_ = std::make_unique<test_support::EmulatorLink>(
        host_, test_support::EmulatorLink::kSerial, options);
    ASSERT_TRUE(emu_->Start());
    // The document's download job: the file's data into programmer RAM.
    host_.download = [this](const std::string& path, DWORD offset) {
      return DownloadInto(emu_->programmer, path, offset);
    };
  }

  static bool DownloadInto(emu::Programmer& programmer, const std::string& path, DWORD offset) {
    hexrec::LineReader file;
    if (!file.Open(path)) return false;
    std::string_view line;
    while (file.Next(line)) {
      hexrec::SRecordLine record;
      if (!hexrec::ParseSRecordLine(line, record)) continue;
      std::vector<std::uint8_t> bytes;
      for (std::size_t i = 0; i < record.dataBytes; ++i)
        bytes.push_back(hexrec::DataByte(record.data, i));
      if (!programmer.WriteRam(record.address + offset, bytes)) return false;
    }
    return true;
  }

  CProgrammerLink& Link() { return emu_->link; }
  CMcuDevice& Device() { return host_.info.devices[host_.info.selectedDevice]; }
  template <class F>
  auto OnTarget(F&& f) {
    return emu::WithTarget(emu_->programmer, std::forward<F>(f));
  }
  // The block the document's block list gives for `start`..`end`.
  BlockCommand Block(DWORD start, DWORD end, WORD area = 0) const {
    BlockCommand b;
    b.areaCode = area;
    b.start = start;
    b.end = end;
    return b;
  }

  platform_test::ScopedEnv home_{"WINKVZ2_HOME", WINKVZ_FIXTURES_DIR};
  FakeLinkHost host_;
  std::unique_ptr<test_support::EmulatorLink> emu_;
};

}  // namespace entry_test
