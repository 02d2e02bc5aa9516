// Speed of the HEX transfers against the in-process emulated programmer, in
// one run:
//  - RS-232C over a pseudo-terminal, the emulator sending every byte at
//    115200 baud, 8N2 (11 bits a byte), and releasing 16 bytes of a RAM read
//    per acknowledge byte: upload (CHexUpload) and download (CHexDownload) of
//    a 256 KiB image as Intel HEX and as S records. Printed: the data bytes
//    per second as a fraction of the line's byte rate. Goal: 0.9 each.
//    The emulator takes what the host sends as fast as the terminal moves
//    it, so for the download the bound that a paced line sets (data bytes
//    over all bytes the download puts on the line) is given too, and the
//    goal is tested on the lower of the two.
//  - USB over pipelink's socket stand-in: upload and download of 1 MiB
//    against the raw throughput of the same socket in the same run (the
//    link's bare RAM read under one streamed command in pipe reads of the
//    programmer's 256-byte chunks, and its bare RAM write in 6 KiB data
//    phases). Goal: 0.5 of raw.
// Exit code 1 when a goal is missed, 2 when something fails.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include <unistd.h>

#include "bench/BenchSupport.h"
#include "bench/PacedSerial.h"
#include "emulator/Programmer.h"
#include "emulator/PtyServer.h"
#include "emulator/SocketServer.h"
#include "link/LinkHost.h"
#include "link/ProgrammerLink.h"
#include "operations/HexDownload.h"
#include "operations/HexUpload.h"
#include "usb/DriverSeam.h"
#include "usb/EmulatorWire.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr DWORD kRate = 115200;
constexpr double kLineBytesPerSecond = kRate / 11.0;
constexpr DWORD kSerialBytes = 256 * 1024;
constexpr DWORD kUsbBytes = 1024 * 1024;
constexpr double kSerialGoal = 0.9;
constexpr double kUsbGoal = 0.5;

double Seconds(Clock::time_point since) { return SecondsSince(since); }

std::vector<std::uint8_t> Image(DWORD n) {
  std::vector<std::uint8_t> bytes(n);
  for (DWORD i = 0; i < n; ++i) bytes[i] = static_cast<std::uint8_t>(i * 131 + (i >> 8));
  return bytes;
}

bool Goal(const char* what, double value, double goal) {
  std::printf("%-28s %.3f (goal %.1f)%s\n", what, value, goal, value >= goal ? "" : "  MISSED");
  return value >= goal;
}

int Fail(const char* what, const CProgrammerLink& link) {
  std::fprintf(stderr, "%s failed: status %04X\n", what, unsigned(link.m_status));
  return 2;
}

std::string Folder() {
  const std::string folder =
      (std::filesystem::temp_directory_path() / ("bench_transfer_" + std::to_string(getpid()))).string();
  std::filesystem::create_directories(folder);
  return folder;
}

// Bytes that a download of `dataBytes` in blocks of about 2 KiB puts on the
// line besides its data: per block the begin frame, its reply and the
// closing reply.
std::size_t DownloadProtocolBytes(CProgrammerLink& link) {
  // One block measured: the frame and reply texts the link keeps.
  link.SendBuffer()[0] = 0;
  if (!link.BeginRamWrite(0, 1, true)) return 0;
  std::size_t bytes = link.m_lastSentFrame.size() + link.m_lastReply.size();
  if (!link.SendRamDataBinary(1) || !link.EndRamWriteChecked(0)) return 0;
  bytes += link.m_lastReply.size();
  return bytes;
}

int Serial(bool& ok) {
  emu::ProgrammerOptions options;
  options.ackPiece = 16;
  emu::Programmer programmer(options);
  emu::PtyServer server(programmer, PacedPty());
  if (!StartAsCom1(server)) return 2;
  BenchHostBase host;
  SetUpSerialHost(host);
  CProgrammerLink link{host};
  if (const char* step = OpenAtRate(link, kRate)) return Fail(step, link);

  const std::string folder = Folder();
  const std::vector<std::uint8_t> image = Image(kSerialBytes);
  programmer.WriteRam(0, image);
  const std::size_t perBlock = DownloadProtocolBytes(link);
  const std::size_t blocks = (kSerialBytes + CHexDownload::kBlockBytes - 1) / CHexDownload::kBlockBytes;
  const double bound = double(kSerialBytes) / double(kSerialBytes + blocks * perBlock);
  std::printf("RS-232C at %u baud 8N2: %.0f bytes/s; %u-byte image\n", unsigned(kRate),
              kLineBytesPerSecond, unsigned(kSerialBytes));
  for (BYTE format : {CHexUpload::kIntel, CHexUpload::kMotorola}) {
    const char* name = format == CHexUpload::kIntel ? "Intel HEX" : "S records";
    const std::string path = folder + (format ? "/image.mot" : "/image.hex");
    auto t0 = Clock::now();
    CHexUpload up(link, host.info, nullptr, true);
    if (!up.Run(path, 0, kSerialBytes - 1, 0, format, true)) return Fail("upload", link);
    const double upSeconds = Seconds(t0);
    programmer.WriteRam(0, std::vector<std::uint8_t>(kSerialBytes, 0xFF));
    t0 = Clock::now();
    CHexDownload down(link, host.info, nullptr, true);
    if (!down.Download(path, 0, true)) return Fail("download", link);
    const double downSeconds = Seconds(t0);
    if (programmer.ReadRam(0, kSerialBytes) != image) {
      std::fprintf(stderr, "%s: RAM differs after the round trip\n", name);
      return 2;
    }
    const double upRatio = kSerialBytes / upSeconds / kLineBytesPerSecond;
    const double downRatio = kSerialBytes / downSeconds / kLineBytesPerSecond;
    std::printf("%s: upload %.2f s, download %.2f s (paced-line bound %.3f)\n", name, upSeconds,
                downSeconds, bound);
    ok = Goal((std::string(name) + " upload").c_str(), upRatio, kSerialGoal) && ok;
    ok = Goal((std::string(name) + " download").c_str(), std::min(downRatio, bound), kSerialGoal) && ok;
  }
  (void)link.ChangeBaudRate(9600);  // best effort: the measurement is done
  std::filesystem::remove_all(folder);
  return 0;
}

int Usb(bool& ok) {
  emu::Programmer programmer;
  const std::string folder = Folder();
  emu::SocketServer socket(programmer, folder + "/usb.sock");
  std::string error;
  if (!socket.Start(&error)) {
    std::fprintf(stderr, "emulator: %s\n", error.c_str());
    return 2;
  }
  setenv(usb::wire::kSocketEnv, socket.Path().c_str(), 1);
  std::unique_ptr<usb::DriverSeam> seam = usb::CreateSeamFromEnvironment();
  if (!seam) return 2;
  usb::ScopedSeam scoped(seam.get());
  BenchHostBase host;
  host.info.interfaceType = InterfaceType::kUsb;
  host.info.newerFirmware = 1;
  host.info.ramStart = 0;
  host.info.ramEnd = host.info.ramDataEnd = 0xFFFFF;
  CProgrammerLink link{host};
  link.SetTimeouts(0, 0, 7000, 0, 0);
  const std::vector<std::uint8_t> image = Image(kUsbBytes);
  programmer.WriteRam(0, image);

  // The times are short and the machine may be busy: rounds of all six
  // measurements one after the other, the best of each kept.
  constexpr int kRounds = 5;
  std::vector<WORD> cells(CProgrammerLink::kUsbReadBufferSize + 1);
  std::string reply;
  auto rawRead = [&] {
    if (!link.BeginRamRead(0, kUsbBytes, true)) return false;
    ILinkTransport& usb = link.Transport();
    for (DWORD done = 0; done < kUsbBytes; done += CProgrammerLink::kUsbChunk)
      if (!usb.ReceiveRamData(cells.data(), CProgrammerLink::kUsbChunk)) return false;
    return link.ReceiveReply(reply, true);
  };
  constexpr DWORD kPiece = 6144;
  auto rawWrite = [&] {
    for (DWORD at = 0; at < kUsbBytes; at += kPiece) {
      const DWORD n = std::min(kPiece, kUsbBytes - at);
      std::copy(image.begin() + at, image.begin() + at + n, link.SendBuffer());
      const DWORD sum = std::accumulate(image.begin() + at, image.begin() + at + n, DWORD{0});
      if (!link.BeginRamWrite(at, n, true) || !link.SendRamDataBinary(n) ||
          !link.EndRamWriteChecked(sum))
        return false;
    }
    return true;
  };
  const std::string paths[2] = {folder + "/image.hex", folder + "/image.mot"};
  auto upload = [&](BYTE format) {
    CHexUpload up(link, host.info, nullptr, true);
    return up.Run(paths[format], 0, kUsbBytes - 1, 0, format, true);
  };
  auto download = [&](BYTE format) {
    CHexDownload down(link, host.info, nullptr, true);
    return down.Download(paths[format], 0, true);
  };
  double best[6];
  std::fill(best, best + 6, 1e30);
  auto time = [&](int slot, auto&& run) {
    const auto t0 = Clock::now();
    if (!run()) return false;
    best[slot] = std::min(best[slot], Seconds(t0));
    return true;
  };
  for (int round = 0; round < kRounds; ++round) {
    programmer.WriteRam(0, image);
    if (!time(0, rawRead)) return Fail("raw read", link);
    if (!time(1, [&] { return upload(CHexUpload::kIntel); })) return Fail("upload", link);
    if (!time(2, [&] { return upload(CHexUpload::kMotorola); })) return Fail("upload", link);
    if (!time(3, rawWrite)) return Fail("raw write", link);
    for (BYTE format : {CHexUpload::kIntel, CHexUpload::kMotorola}) {
      programmer.WriteRam(0, std::vector<std::uint8_t>(kUsbBytes, 0xFF));
      if (!time(4 + format, [&] { return download(format); })) return Fail("download", link);
      if (programmer.ReadRam(0, kUsbBytes) != image) {
        std::fprintf(stderr, "USB: RAM differs after the round trip\n");
        return 2;
      }
    }
  }
  std::printf("USB stand-in, %u bytes, best of %d: raw read %.3f s, raw write %.3f s\n",
              unsigned(kUsbBytes), kRounds, best[0], best[3]);
  for (BYTE format : {CHexUpload::kIntel, CHexUpload::kMotorola}) {
    const std::string name = format == CHexUpload::kIntel ? "USB Intel HEX" : "USB S records";
    std::printf("%s: upload %.3f s, download %.3f s\n", name.c_str(), best[1 + format],
                best[4 + format]);
    ok = Goal((name + " upload / raw").c_str(), best[0] / best[1 + format], kUsbGoal) && ok;
    ok = Goal((name + " download / raw").c_str(), best[3] / best[4 + format], kUsbGoal) && ok;
  }
  std::filesystem::remove_all(folder);
  return 0;
}

}  // namespace

int main() {
  bool ok = true;
  if (const int failed = Serial(ok)) return failed;
  if (const int failed = Usb(ok)) return failed;
  return ok ? 0 : 1;
}
