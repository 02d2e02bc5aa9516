#pragma once
// A programmer played by the test over a FakeSerialLine: every frame the
// link writes is recorded and answered at once by the test's function (by
// default status 0 without data). For tests of the link's command sequences
// where the test chooses every status; the emulated programmer serves the
// tests of what the commands do to a target.
//
//   platform::TestClock clock; platform::ScopedClock scoped(&clock);
//   FakeLinkHost host;  host.info.interfaceType = InterfaceType::kRs232c;
//   auto* line = new FakeSerialLine;
//   CProgrammerLink link{host, std::unique_ptr<platform::ISerialLine>(line)};
//   link.Port().Open(1);
//   test_support::ScriptedProgrammer programmer(*line);
//   programmer.answer = [](const SentFrame& f) { return Answer{0x5301}; };
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "link/ProgrammerLink.h"
#include "platform/Format.h"
#include "support/FakeSerialLine.h"

namespace test_support {

// One command frame as the link sent it.
struct SentFrame {
  unsigned code = 0;
  std::string params;  // parameter digits, the first byte included

  unsigned First() const { return Field(0, 1); }
  // `bytes` parameter bytes from byte `at` (0 = the first byte).
  unsigned Field(std::size_t at, std::size_t bytes) const {
    return CProgrammerLink::GetHexField(params, 2 * at, 2 * bytes);
  }
};

class ScriptedProgrammer {
 public:
  struct Answer {
    Answer() = default;
    Answer(unsigned s, std::string d = "", bool quiet = false)
        : status(s), data(std::move(d)), silent(quiet) {}
    unsigned status = 0;
    std::string data;     // data digits after the status
    bool silent = false;  // no reply at all
  };

  explicit ScriptedProgrammer(FakeSerialLine& line) : line_(line) {
    line_.onWrite = [this](const std::string& written) {
      if (written.size() < 7 || written.front() != '(') return;  // not a frame
      SentFrame frame;
      frame.code = CProgrammerLink::GetHexField(written, 3, 2);
      frame.params = written.substr(5, written.size() - 8);
      frames.push_back(frame);
      const Answer a = answer ? answer(frame) : Answer{};
      if (!a.silent) line_.Deliver(Reply(frame.code, frame.First(), a.status, a.data));
    };
  }
  ~ScriptedProgrammer() { line_.onWrite = nullptr; }
  ScriptedProgrammer(const ScriptedProgrammer&) = delete;
  ScriptedProgrammer& operator=(const ScriptedProgrammer&) = delete;

  // A reply frame with a correct length and checksum.
  static std::string Reply(unsigned code, unsigned first, unsigned status,
                           const std::string& data = "") {
    const std::string inner = platform::Format(
        "%02X%02X%02X%04X%s", {unsigned(data.size() / 2 + 5), code, first, status, data});
    return platform::Format("[%s%02X]", {inner, CProgrammerLink::FrameChecksum(inner)});
  }

  // The data of a 0x82 / 0x83 reply: defect address, RAM data, flash data,
  // then the 32-bit sum as low word and high word.
  static std::string FlashData(DWORD sum, DWORD defectAddress = 0, WORD ram = 0, WORD flash = 0) {
    return platform::Format("%08X%04X%04X%04X%04X",
                            {defectAddress, ram, flash, sum & 0xFFFF, sum >> 16});
  }

  // The frames of one command code, in order.
  std::vector<SentFrame> Frames(unsigned code) const {
    std::vector<SentFrame> out;
    for (const SentFrame& f : frames)
      if (f.code == code) out.push_back(f);
    return out;
  }

  std::function<Answer(const SentFrame&)> answer;
  std::vector<SentFrame> frames;

 private:
  FakeSerialLine& line_;
};

}  // namespace test_support
