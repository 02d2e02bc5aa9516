// Speed of the device-file readers, in one run:
//  - CHexFileInfo::Scan against srec_info (srecord) on the same generated
//    16 MiB Intel HEX file and on its Motorola S form;
//  - CMcuInfo::LoadTbl on generated tables of 500 and 5,000 devices.
// Goals: the scan at least 5 times as fast as srec_info; 5,000 devices at
// most 12 times as long as 500. Exit code 1 when a goal is missed.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "device/HexFileInfo.h"
#include "device/HexRecords.h"
#include "device/McuInfo.h"

namespace {

using Clock = std::chrono::steady_clock;

// Best wall time of `runs` calls, in seconds.
double BestOf(int runs, const std::function<void()>& f) {
  double best = 1e30;
  for (int i = 0; i < runs; ++i) {
    auto t0 = Clock::now();
    f();
    best = std::min(best, std::chrono::duration<double>(Clock::now() - t0).count());
  }
  return best;
}

struct Generated {
  std::size_t fileBytes = 0;
  DWORD dataBytes = 0;
  BYTE sum = 0;
};

// 16-byte records from address 0 until the file reaches `target` bytes; an
// extended linear address record (Intel) before every 64 KiB.
Generated WriteHex(const std::string& path, bool intel, std::size_t target) {
  std::ofstream out(path, std::ios::binary);
  Generated g;
  BYTE data[16];
  std::string text;
  for (DWORD address = 0; g.fileBytes < target; address += 16) {
    for (int i = 0; i < 16; ++i) {
      data[i] = static_cast<BYTE>(address * 7 + i * 13);
      g.sum = static_cast<BYTE>(g.sum + data[i]);
    }
    text.clear();
    if (intel) {
      if ((address & 0xFFFF) == 0) {
        BYTE upper[2] = {static_cast<BYTE>(address >> 24), static_cast<BYTE>(address >> 16)};
        text += hexrec::IntelRecord(0x04, 0, upper, 2) + "\r\n";
      }
      text += hexrec::IntelRecord(0x00, static_cast<WORD>(address), data, 16) + "\r\n";
    } else {
      text += hexrec::SRecord('2', address, data, 16) + "\r\n";
    }
    out << text;
    g.fileBytes += text.size();
    g.dataBytes += 16;
  }
  out << (intel ? ":00000001FF\r\n" : "S804000000FB\r\n");
  return g;
}

// One device block of the size of a real one (about 60 lines).
std::string DeviceBlock(int n) {
  char name[32];
  std::snprintf(name, sizeof name, "DEV%05d", n);
  std::string b;
  b += "[MCU]\r\nDevice name=" + std::string(name) + "\r\n";
  b += "Rom type=FLASH NORMAL+BOOT\r\nVDD input=ENABLE\r\nVDD output=50\r\nVPP output=50\r\n"
       "NORMAL address1=00004000-0000FFFF\r\nNORMAL address2=00010000-0001FFFF\r\n"
       "BOOT address=00001000-00001FFF\r\nRAM Offset=00000000-00000000\r\nMCU Offset=00000000-00000000\r\n"
       "Entry algorithm=10-11\r\nClock timing=ENABLE\r\nDefault clock timing=1Mbps\r\n"
       "Lock type=ENABLE\r\nDump mode=BYTE\r\nChecksum type=WORD\r\nVDD In/Output Type=In/3.3V/5V\r\n"
       "Map File=MAP.MOT\r\nPNC1 LABEL=MODE\r\n"
       "[Generic Boot Device]\r\nDevice code=K8\r\nClock Type=External/Internal\r\nClock mode=01-02\r\n"
       "[MCU Rom]\r\nMcu Rom type=NORMAL\r\nMcu Rom address=00004000-0000FFFF\r\n"
       "[Erase Comm. NORMAL]\r\nPNC output=**LLHL\r\nCommand algorithm=20\r\nComm. VDD output=50\r\n"
       "Erase type=All Erase\r\nErase addr=00004000\r\nErase type=00004000-00007FFF\r\n"
       "Erase block=00004000-00007FFF\r\nErase addr=00004000\r\n"
       "[Erase Comm. BOOT]\r\nCommand algorithm=21\r\nErase type=All Erase\r\nErase addr=00001000\r\n"
       "[Read Comm. NORMAL]\r\nPNC output=**LLHL\r\nCommand algorithm=30\r\nCommand mode=NORMAL READ\r\n"
       "Blank address=00004000-0000FFFF\r\n"
       "[Read Comm. BOOT]\r\nCommand algorithm=31\r\n"
       "[Program Comm. NORMAL]\r\nCommand algorithm=40\r\nQzROM optimization mode=4BYTE\r\n"
       "1Byte Mode Alg.=41\r\n4Byte Mode Alg.=44\r\n"
       "[Program Comm. BOOT]\r\nCommand algorithm=42\r\n"
       "[BlockSet Comm. NORMAL]\r\nCommand algorithm=50\r\nBlock type=Block 0\r\nBlock addr=00004000\r\n"
       "[ID Comm.]\r\nCommand algorithm=60\r\nID code address=0000FFDF\r\nID code size=7\r\n"
       "[Rom Protect]\r\nRom Protect area=ALL\r\nRom Protect bit=0001\r\n"
       "}\r\n";
  return b;
}

void WriteTable(const std::string& path, int devices) {
  std::ofstream out(path, std::ios::binary);
  out << "// generated table\r\n[TBL Version]\r\nB 1.00\r\n[Unit]\r\nUnit name=BENCH\r\n"
         "[Pin Contact]\r\nData contact=0-7\r\n";
  for (int i = 0; i < devices; ++i) out << DeviceBlock(i);
}

// Runs a command with its output discarded; FALSE when it did not succeed.
bool RunQuiet(const std::vector<std::string>& args) {
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    std::freopen("/dev/null", "w", stdout);
    std::freopen("/dev/null", "w", stderr);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) < 0) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Runs a command and returns what it printed (empty when it failed).
std::string RunCapture(const std::vector<std::string>& args) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], 1);
    close(fds[0]);
    close(fds[1]);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(fds[1]);
  std::string out;
  char buf[256];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<std::size_t>(n));
  close(fds[0]);
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
  return out;
}

// Child mode: one LoadTbl in a fresh process, as the program loads a table
// once per set-up; prints the seconds and the device count.
int LoadOnce(const char* home, const char* name) {
  setenv("WINKVZ2_HOME", home, 1);
  CMcuInfo info;
  auto t0 = Clock::now();
  int result = info.LoadTbl(name);
  double t = std::chrono::duration<double>(Clock::now() - t0).count();
  std::printf("%.9f %d\n", t, result == 0 ? info.GetDeviceCount() : -1);
  return 0;
}

bool ReportScan(const char* label, const std::string& path, const Generated& g, bool intel, bool& ok) {
  CHexFileInfo info;
  double scan = BestOf(9, [&] { info.Scan(path); });
  if (info.Scan(path) != 0 || info.lowestAddress != 0 || info.byteCount != g.dataBytes || info.byteSum != g.sum) {
    std::printf("%s: the scan gave wrong results\n", label);
    ok = false;
    return false;
  }
  std::vector<std::string> cmd = {"srec_info", path};
  if (intel) cmd.push_back("-intel");
  bool ran = true;
  double reference = BestOf(3, [&] { ran = RunQuiet(cmd) && ran; });
  if (!ran) {
    std::printf("%s: srec_info could not be run (Debian package srecord)\n", label);
    ok = false;
    return false;
  }
  double ratio = reference / scan;
  std::printf("%-22s %6.1f MiB  Scan %8.2f ms  srec_info %8.2f ms  ratio %6.1fx  (goal >= 5x) %s\n", label,
              g.fileBytes / 1048576.0, scan * 1e3, reference * 1e3, ratio, ratio >= 5 ? "met" : "MISSED");
  if (ratio < 5) ok = false;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--load") return LoadOnce(argv[2], argv[3]);
  namespace fs = std::filesystem;
  std::string pattern = (fs::temp_directory_path() / "winkvz-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return 2;
  const fs::path dir = pattern;
  bool ok = true;

  const std::size_t kSize = 16u << 20;
  const std::string hex = (dir / "bench.hex").string(), mot = (dir / "bench.mot").string();
  Generated gi = WriteHex(hex, true, kSize);
  Generated gm = WriteHex(mot, false, kSize);
  ReportScan("Intel HEX", hex, gi, true, ok);
  ReportScan("Motorola S", mot, gm, false, ok);

  fs::create_directories(dir / "TBL");
  setenv("WINKVZ2_HOME", dir.c_str(), 1);
  const int counts[2] = {500, 5000};
  std::string names[2];
  for (int i = 0; i < 2; ++i) {
    names[i] = "BENCH" + std::to_string(counts[i]) + ".TBL";
    WriteTable((dir / "TBL" / names[i]).string(), counts[i]);
  }
  // Each load in a fresh process, the two sizes in turn, best of seven: a
  // busy moment of the machine does not weigh on one size only.
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  double times[2] = {1e30, 1e30};
  for (int run = 0; run < 7; ++run) {
    for (int i = 0; i < 2; ++i) {
      std::string out = RunCapture({self, "--load", dir.string(), names[i]});
      double t = 0;
      int devices = -1;
      if (std::sscanf(out.c_str(), "%lf %d", &t, &devices) != 2 || devices != counts[i]) {
        std::printf("LoadTbl of %d devices failed\n", counts[i]);
        ok = false;
        continue;
      }
      times[i] = std::min(times[i], t);
    }
  }
  for (int i = 0; i < 2; ++i) std::printf("LoadTbl %5d devices  %8.2f ms\n", counts[i], times[i] * 1e3);
  // For information: loads repeated in one process, where the table of
  // 5,000 devices (some 40 MB of lines and records) no longer stays in the
  // caches between the runs.
  double warm[2] = {1e30, 1e30};
  for (int run = 0; run < 7; ++run) {
    for (int i = 0; i < 2; ++i) {
      CMcuInfo info;
      warm[i] = std::min(warm[i], BestOf(1, [&] { info.LoadTbl(names[i]); }));
    }
  }
  std::printf("LoadTbl repeated in one process: %.2f ms / %.2f ms, ratio %.1fx (information)\n",
              warm[0] * 1e3, warm[1] * 1e3, warm[1] / warm[0]);
  double growth = times[1] / times[0];
  std::printf("LoadTbl 5000 / 500    ratio %6.1fx  (goal <= 12x) %s\n", growth, growth <= 12 ? "met" : "MISSED");
  if (growth > 12) ok = false;

  std::error_code ec;
  fs::remove_all(dir, ec);
  return ok ? 0 : 1;
}
