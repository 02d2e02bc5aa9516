// Speed of the programmer-RAM data phases over RS-232C: a 64 KiB write
// (BeginRamWrite, SendRamDataBinary, EndRamWriteChecked in 4 KiB pieces)
// and a 64 KiB read (ReadRamData in one command), over a pseudo-terminal
// against the in-process emulated programmer, which sends every byte at
// the line's speed after the link has switched both ends to 115200 baud.
//
// Printed: the data rate as a fraction of the line's byte rate, 115200 / 11
// bytes/s (8 data bits, 2 stop bits). Goal: at least 0.9 both ways; exit
// code 1 when a goal is missed. The emulator takes what the host sends as
// fast as the terminal moves it (only its own sending is paced), so the
// measured write figure shows the link's own overhead, not the line; the
// write is also given as the bound a paced line sets, data bytes over all
// bytes the write puts on the line (frames, replies and data), and the goal
// is tested on the lower of the two.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "bench/PacedSerial.h"
#include "device/McuInfo.h"
#include "emulator/Programmer.h"
#include "emulator/PtyServer.h"
#include "link/LinkHost.h"
#include "link/ProgrammerLink.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr DWORD kRate = 115200;
constexpr double kLineBytesPerSecond = kRate / 11.0;
constexpr DWORD kTotal = 64 * 1024;
constexpr DWORD kPiece = 4096;  // one write data phase
constexpr DWORD kStart = 0x10000;
constexpr double kGoal = 0.9;

double Seconds(Clock::time_point since) { return SecondsSince(since); }

double Report(const char* what, double seconds) {
  const double rate = kTotal / seconds;
  const double fraction = rate / kLineBytesPerSecond;
  std::printf("%-5s %u bytes in %.3f s: %.0f bytes/s = %.3f of the line's %.0f bytes/s\n", what,
              unsigned(kTotal), seconds, rate, fraction, kLineBytesPerSecond);
  return fraction;
}

bool Goal(const char* what, double fraction) {
  std::printf("%-5s %.3f (goal %.1f)%s\n", what, fraction, kGoal, fraction >= kGoal ? "" : "  MISSED");
  return fraction >= kGoal;
}

int Fail(const char* what, const CProgrammerLink& link) {
  std::fprintf(stderr, "%s failed: status %04X\n", what, unsigned(link.m_status));
  return 2;
}

}  // namespace

int main() {
  emu::Programmer programmer;
  emu::PtyServer server(programmer, PacedPty());
  if (!StartAsCom1(server)) return 2;
  BenchHostBase host;
  SetUpSerialHost(host);
  CProgrammerLink link{host};
  if (const char* step = OpenAtRate(link, kRate)) return Fail(step, link);

  std::vector<BYTE> data(kTotal);
  for (DWORD i = 0; i < kTotal; ++i) data[i] = static_cast<BYTE>(i * 131 + (i >> 8));

  std::size_t protocolBytes = 0;  // frames and replies of the write
  auto t0 = Clock::now();
  for (DWORD at = 0; at < kTotal; at += kPiece) {
    std::copy(data.begin() + at, data.begin() + at + kPiece, link.SendBuffer());
    const DWORD sum = std::accumulate(data.begin() + at, data.begin() + at + kPiece, DWORD{0});
    if (!link.BeginRamWrite(kStart + at, kPiece, true)) return Fail("write", link);
    protocolBytes += link.m_lastSentFrame.size() + link.m_lastReply.size();
    if (!link.SendRamDataBinary(kPiece) || !link.EndRamWriteChecked(sum)) return Fail("write", link);
    protocolBytes += link.m_lastReply.size();
  }
  const double writeSeconds = Seconds(t0);
  if (programmer.ReadRam(kStart, kTotal) != data) {
    std::fprintf(stderr, "write: RAM differs\n");
    return 2;
  }

  std::vector<WORD> cells(kTotal + 1);
  t0 = Clock::now();
  if (!link.ReadRamData(kStart, kStart + kTotal - 1, cells.data())) return Fail("read", link);
  const double readSeconds = Seconds(t0);
  for (DWORD i = 0; i < kTotal; ++i) {
    if (cells[i] != data[i]) {
      std::fprintf(stderr, "read: cell %u differs\n", unsigned(i));
      return 2;
    }
  }

  (void)link.ChangeBaudRate(9600);  // best effort: the measurement is done
  const double written = Report("write", writeSeconds);
  const double bound = double(kTotal) / double(kTotal + protocolBytes);
  std::printf("write on a paced line at most %.3f (%zu protocol bytes for %u data bytes)\n", bound,
              protocolBytes, unsigned(kTotal));
  const double read = Report("read", readSeconds);
  const bool writeOk = Goal("write", std::min(written, bound));
  const bool readOk = Goal("read", read);
  return writeOk && readOk ? 0 : 1;
}
