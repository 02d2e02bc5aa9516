// Speed of one command exchange on RS-232C, in one run over the same
// pseudo-terminal against the in-process emulated programmer:
//  - raw: the frame written with write(), its reply read with read() up to
//    "]", no link code;
//  - link: CProgrammerLink::SendFrame + CProgrammerLink::ReceiveReply.
// Raw and link batches alternate; the ratio is the median of the pairs.
// Goal: the link at least 0.8 of the raw round trip. Exit code 1 when missed.
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "device/McuInfo.h"
#include "emulator/Programmer.h"
#include "emulator/PtyServer.h"
#include "link/LinkHost.h"
#include "link/ProgrammerLink.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWarmUp = 200;
constexpr int kFrames = 500;   // exchanges of one batch
constexpr int kPairs = 41;     // a raw batch and a link batch, one after the other

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

class BenchHost : public BenchHostBase {
 public:
  BenchHost() { info.interfaceType = InterfaceType::kRs232c; }
};

// Exchanges per second of one batch of kFrames.
double BatchRate(const std::function<bool()>& exchange) {
  const auto t0 = Clock::now();
  for (int i = 0; i < kFrames; ++i)
    if (!exchange()) return 0;
  return kFrames / std::chrono::duration<double>(Clock::now() - t0).count();
}

// The raw round trip: write the frame, read until "]".
bool RawExchange(int fd, const std::string& frame) {
  if (write(fd, frame.data(), frame.size()) != static_cast<ssize_t>(frame.size())) return false;
  char buffer[512];
  std::size_t got = 0;
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 5000) <= 0) return false;
    const ssize_t n = read(fd, buffer + got, sizeof buffer - got);
    if (n <= 0) return false;
    got += static_cast<std::size_t>(n);
    if (buffer[got - 1] == ']') return true;
    if (got == sizeof buffer) return false;
  }
}

}  // namespace

int main() {
  emu::Programmer programmer;
  emu::PtyServer pty(programmer);
  std::string error;
  if (!pty.Start(&error)) {
    std::fprintf(stderr, "emulator: %s\n", error.c_str());
    return 2;
  }
  const std::string slave = pty.SlavePath();
  setenv("WINKVZ2_COM1", slave.c_str(), 1);

  BenchHost host;
  CProgrammerLink link{host};
  std::string frame;
  if (!link.BuildFrame(0x10, frame, "8C")) {  // system version read
    std::fprintf(stderr, "frame: refused\n");
    return 2;
  }

  // Both ends on the same terminal, used in turns, so that both see the
  // same load of the machine: the raw descriptor first, then the link's
  // port, opened as the document opens it.
  const int fd = open(slave.c_str(), O_RDWR | O_NOCTTY);
  if (fd < 0) {
    std::perror("open");
    return 2;
  }
  termios t{};
  tcgetattr(fd, &t);
  cfmakeraw(&t);
  tcsetattr(fd, TCSANOW, &t);
  if (!link.Port().Open(1) || !link.Port().SetState(9600, 8, 0, 2)) {
    std::fprintf(stderr, "cannot open %s\n", slave.c_str());
    return 2;
  }
  (void)link.Port().EscapeFunction(CSerialPort::kSetDtr);  // best effort: a pseudo-terminal has no DTR
  link.SetTimeouts(0, 0, 7000, 0, 0);

  std::string reply;
  const std::function<bool()> rawExchange = [&] { return RawExchange(fd, frame); };
  const std::function<bool()> linkExchange = [&] {
    return link.SendFrame(frame, frame.size()) && link.ReceiveReply(reply, true);
  };
  for (int i = 0; i < kWarmUp; ++i)
    if (!rawExchange() || !linkExchange()) break;
  // The machine's load changes from moment to moment: each pair of batches
  // sees nearly the same, so the ratio is the median of the pairs' ratios.
  std::vector<double> raws, links, ratios;
  for (int r = 0; r < kPairs; ++r) {
    const double raw = BatchRate(rawExchange);
    const double viaLink = BatchRate(linkExchange);
    if (raw == 0 || viaLink == 0) break;
    raws.push_back(raw);
    links.push_back(viaLink);
    ratios.push_back(viaLink / raw);
  }
  close(fd);
  (void)link.Port().Close();  // the measurement is done
  pty.Stop();

  if (ratios.size() != static_cast<std::size_t>(kPairs)) {
    std::fprintf(stderr, "an exchange failed (status %04X)\n", static_cast<unsigned>(link.m_status));
    return 2;
  }
  const double ratio = Median(ratios);
  std::printf("raw round trip   %9.0f frames/s (median of %d batches of %d)\n", Median(raws), kPairs,
              kFrames);
  std::printf("link exchange    %9.0f frames/s\n", Median(links));
  std::printf("ratio link/raw   %9.2f (median of the pairs; goal >= 0.80)\n", ratio);
  return ratio >= 0.8 ? 0 : 1;
}
