#pragma once
// A programmer link on the emulated programmer, in-process: RS-232C over a
// real pseudo-terminal (WINKVZ2_COM1 names a link to it, the port opened
// as the document opens it: 9600 baud, 8 data bits, 2 stop bits, DTR, 7000
// ms), or USB over pipelink's socket back end. Header-only, so that only
// the test programs that include it need the emulator and pipelink.
//
//   FakeLinkHost host;
//   test_support::EmulatorLink emu(host, test_support::EmulatorLink::kSerial);
//   ASSERT_TRUE(emu.Start());
//   emu.link.ReadVersions();  emu.programmer.ReadRam(0, 16);
#include <memory>
#include <string>

#include "emulator/Programmer.h"
#include "emulator/PtyServer.h"
#include "emulator/SocketServer.h"
#include "link/ProgrammerLink.h"
#include "support/PortLink.h"
#include "support/TempFolder.h"
#include "support/FakeLinkHost.h"
#include "usb/DriverSeam.h"
#include "usb/EmulatorWire.h"

namespace test_support {

class EmulatorLink {
  platform_test::TempFolder folder_;  // first: the socket and the terminal's link lie in it

 public:
  // The interfaces, as test parameters.
  static constexpr int kUsb = 0;
  static constexpr int kSerial = 1;

  // The host's interface type is set to `interfaceType`, and its usable RAM
  // to the whole emulated RAM.
  EmulatorLink(FakeLinkHost& host, int interfaceType, emu::ProgrammerOptions options = {},
               emu::PtyOptions ptyOptions = {})
      : programmer(std::move(options)),
        pty(programmer, WithPortLink(ptyOptions, folder_)),
        socket(programmer, folder_ / "usb.sock"),
        link(host),
        serial_(interfaceType == kSerial),
        portPath_(WithPortLink(ptyOptions, folder_).linkPath) {
    host.info.interfaceType = serial_ ? InterfaceType::kRs232c : InterfaceType::kUsb;
    host.info.ramStart = 0;
    const auto ramSize = programmer.WithState([](emu::ProgrammerState& s) { return s.ram.size(); });
    host.info.ramEnd = host.info.ramDataEnd = static_cast<DWORD>(ramSize - 1);
  }
  ~EmulatorLink() {
    link.Transport().CloseExchange();
    (void)link.Port().Close();  // FALSE when it was not open
    pty.Stop();
    socket.Stop();
  }
  EmulatorLink(const EmulatorLink&) = delete;
  EmulatorLink& operator=(const EmulatorLink&) = delete;

  // Starts the emulator's end and opens the link's.
  bool Start(std::string* error = nullptr) {
    if (!serial_) {
      if (!socket.Start(error)) return false;
      platform_test::ScopedEnv socketEnv(usb::wire::kSocketEnv, socket.Path().c_str());
      seam_ = usb::CreateSeamFromEnvironment();
      if (!seam_) return false;
      scopedSeam_ = std::make_unique<usb::ScopedSeam>(seam_.get());
      return link.SetTimeouts(0, 0, 7000, 0, 0);
    }
    if (!pty.Start(error)) return false;
    com1_ = std::make_unique<platform_test::ScopedEnv>("WINKVZ2_COM1", portPath_.c_str());
    if (!link.Port().Open(1) || !link.Port().SetState(9600, 8, 0, 2)) return false;
    (void)link.Port().EscapeFunction(CSerialPort::kSetDtr);  // best effort: a pseudo-terminal has no DTR
    return link.SetTimeouts(0, 0, 7000, 0, 0);
  }

  bool IsSerial() const { return serial_; }

  emu::Programmer programmer;
  emu::PtyServer pty;
  emu::SocketServer socket;
  CProgrammerLink link;

 private:
  bool serial_;
  std::string portPath_;
  std::unique_ptr<platform_test::ScopedEnv> com1_;
  std::unique_ptr<usb::DriverSeam> seam_;
  std::unique_ptr<usb::ScopedSeam> scopedSeam_;
};

}  // namespace test_support
