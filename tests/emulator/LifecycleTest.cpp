// Starting and stopping the transports leaves no descriptor, thread, link
// or socket file behind.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "HostSide.h"
#include "emulator/PtyServer.h"
#include "emulator/SocketServer.h"

namespace {

std::size_t Entries(const char* folder) {
  std::size_t n = 0;
  if (DIR* d = opendir(folder)) {
    while (readdir(d)) ++n;
    closedir(d);
  }
  return n;
}

bool Exists(const std::string& path) {
  struct stat st{};
  return lstat(path.c_str(), &st) == 0;
}

TEST(LifecycleTest, StopReleasesEverything) {
  const std::string base = ::testing::TempDir() + "kvzs2-life-" + std::to_string(getpid());
  {  // once before counting: runtimes may start helper threads of their own at the first thread
    emu::Programmer programmer;
    emu::SocketServer warmUp(programmer, base + ".sock");
    ASSERT_TRUE(warmUp.Start());
  }
  const std::size_t fds = Entries("/proc/self/fd"), threads = Entries("/proc/self/task");
  {
    emu::Programmer programmer;
    emu::PtyOptions pty;
    pty.linkPath = base + ".tty";
    emu::PtyServer line(programmer, pty);
    emu::SocketServer usb(programmer, base + ".sock");
    std::string error;
    ASSERT_TRUE(line.Start(&error)) << error;
    ASSERT_TRUE(usb.Start(&error)) << error;
    EXPECT_TRUE(Exists(pty.linkPath));
    {
      emutest::HostLine host(pty.linkPath);
      EXPECT_EQ(host.Exchange(0x10, "8C"), emutest::Reply(0x10, 0x8C, 0, "010016"));
    }
    line.Stop();
    usb.Stop();
    line.Stop();  // again: nothing happens
    EXPECT_FALSE(Exists(pty.linkPath));
    EXPECT_FALSE(Exists(base + ".sock"));
  }
  EXPECT_EQ(Entries("/proc/self/fd"), fds);
  EXPECT_EQ(Entries("/proc/self/task"), threads);
}

TEST(LifecycleTest, PathsInTheWayAreRefused) {
  const std::string file = ::testing::TempDir() + "kvzs2-life-file-" + std::to_string(getpid());
  FILE* f = std::fopen(file.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  emu::Programmer programmer;
  emu::PtyOptions pty;
  pty.linkPath = file;
  emu::PtyServer line(programmer, pty);
  emu::SocketServer usb(programmer, file);
  std::string error;
  EXPECT_FALSE(line.Start(&error));
  EXPECT_FALSE(usb.Start(&error));
  EXPECT_TRUE(Exists(file));
  unlink(file.c_str());
}

}  // namespace
