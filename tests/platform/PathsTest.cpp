/*
 * Checks path handling and DOS time packing. Real files in temporary folders serve the tests that
 * depend on the disk, such as name lookup without regard to case and modification times. The
 * folder tests set environment variables for a block and compare the program, profile and runtime
 * locations that follow from them.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <string>

#include "support/TempFolder.h"
#include "platform/Paths.h"

using namespace platform;
using platform_test::ScopedEnv;
using platform_test::TempFolder;
using platform_test::WriteBytes;

namespace {

TEST(Paths, PackDosTimeClampsToTheDosYears) {
  // The date holds years since 1980 from bit 9, the month from bit 5 and the day; the time holds
  // hours from bit 11, minutes from bit 5 and seconds halved, so 59 becomes 29. A year before 1980
  // gives the first DOS moment, 0x0021 and 0, and one after 2107 the last.
  const struct {
    int y, mo, d, h, mi, s;
    std::uint16_t date, time;
  } cases[] = {
      {1980, 1, 1, 0, 0, 0, 0x0021, 0x0000},
      {2026, 1, 2, 3, 4, 5, (46 << 9) | (1 << 5) | 2, (3 << 11) | (4 << 5) | 2},
      {2107, 12, 31, 23, 59, 59, (127 << 9) | (12 << 5) | 31, (23 << 11) | (59 << 5) | 29},
      {1979, 12, 31, 23, 59, 59, 0x0021, 0x0000},
      {1970, 6, 15, 12, 0, 0, 0x0021, 0x0000},
      {2108, 1, 1, 0, 0, 0, (127 << 9) | (12 << 5) | 31, (23 << 11) | (59 << 5) | 29},
  };
  for (const auto& c : cases) {
    std::uint16_t date = 0, time = 0;
    PackDosTime(c.y, c.mo, c.d, c.h, c.mi, c.s, date, time);
    EXPECT_EQ(date, c.date) << c.y;
    EXPECT_EQ(time, c.time) << c.y;
  }
}

TEST(Paths, FileDosTimeUsesTheLocalModificationTime) {
  TempFolder dir;
  std::string file = dir / "KVZS2.INF";
  WriteBytes(file, "x");
  std::tm tm{};
  // Months count from 0 here, so 6 is July, which PackDosTime below takes as 7. The -1 lets mktime
  // find out whether summer time applies.
  tm.tm_year = 2024 - 1900, tm.tm_mon = 6, tm.tm_mday = 15, tm.tm_hour = 13, tm.tm_min = 45,
  tm.tm_sec = 31, tm.tm_isdst = -1;
  // The first entry is the access time, the second the modification time.
  timespec times[2] = {{mktime(&tm), 0}, {mktime(&tm), 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);

  std::uint16_t date = 0, time = 0, wantDate = 0, wantTime = 0;
  ASSERT_TRUE(FileDosTime(file, date, time));
  PackDosTime(2024, 7, 15, 13, 45, 31, wantDate, wantTime);
  EXPECT_EQ(date, wantDate);
  EXPECT_EQ(time, wantTime);
  EXPECT_FALSE(FileDosTime(dir / "absent", date, time));
}

TEST(Paths, NameHelpers) {
  EXPECT_TRUE(HasFolder("/abs"));
  EXPECT_TRUE(HasFolder("TBL\\A.TBL"));
  EXPECT_TRUE(HasFolder("map/x.map"));
  // A drive letter without a slash does not count as a folder.
  EXPECT_FALSE(HasFolder("C:A.TBL"));
  EXPECT_FALSE(HasFolder("A.TBL"));

  EXPECT_EQ(JoinPath("/a/", "b"), "/a/b");
  EXPECT_EQ(JoinPath("/a", "/b"), "/a/b");
  EXPECT_EQ(JoinPath("/", "b"), "/b");
  EXPECT_EQ(JoinPath("", "b"), "b");

  EXPECT_EQ(FolderOf("/a/b/c.txt"), "/a/b");
  EXPECT_EQ(FolderOf("TBL\\c.tbl"), "TBL");
  // A file in the root keeps the slash as its folder, while a bare name has an empty one.
  EXPECT_EQ(FolderOf("/c"), "/");
  EXPECT_EQ(FolderOf("c"), "");
  EXPECT_EQ(FileNameOf("/a/b/c.txt"), "c.txt");
  EXPECT_EQ(FileNameOf("TBL\\c.tbl"), "c.tbl");
  EXPECT_EQ(FileNameOf("c"), "c");
}

TEST(Paths, ResolvePathMatchesEachComponentWithoutCase) {
  TempFolder home;
  std::filesystem::create_directories(home / "TBL");
  std::filesystem::create_directories(home / "Map/Sub");
  WriteBytes(home / "TBL/R8C_Unit.tbl", "");
  WriteBytes(home / "Map/Sub/a.MAP", "");
  WriteBytes(home / "exact.pbt", "");
  WriteBytes(home / "EXACT.pbt", "");

  // A component found on disk takes the spelling used there, and one that is not found keeps the
  // spelling asked for: "Tbl/missing.tbl" becomes "TBL/missing.tbl". An exact match wins over
  // others that differ in case; without one, "EXACT.pbt" sorts before "exact.pbt".
  const struct {
    const char* name;
    std::string expected;
  } cases[] = {
      {"tbl\\r8c_unit.TBL", home / "TBL/R8C_Unit.tbl"},
      {"MAP\\SUB\\A.map", home / "Map/Sub/a.MAP"},
      {"Tbl/missing.tbl", home / "TBL/missing.tbl"},
      {"nofolder\\X.TBL", home / "nofolder/X.TBL"},
      {"exact.pbt", home / "exact.pbt"},
      {"Exact.PBT", home / "EXACT.pbt"},  // of two matches, the smaller name
  };
  for (const auto& c : cases) EXPECT_EQ(ResolvePath(home.Path(), c.name), c.expected) << c.name;

  // An absolute name ignores the folder passed in, and its backslashes separate components as
  // well.
  std::string absolute = home.Path() + "\\tbl\\R8C_UNIT.TBL";
  EXPECT_EQ(ResolvePath("/elsewhere", absolute), home / "TBL/R8C_Unit.tbl");
}

TEST(Paths, EnvironmentChoosesTheFolders) {
  TempFolder dir;
  {
    ScopedEnv home("WINKVZ2_HOME", (dir.Path() + "/").c_str());
    // The slash at the end of the variable is dropped.
    EXPECT_EQ(ProgramFolder(), dir.Path());
  }
  {
    ScopedEnv home("WINKVZ2_HOME", nullptr);
    EXPECT_EQ(ProgramFolder(), FolderOf(ProgramFile()));
    EXPECT_TRUE(FileExists(ProgramFile()));
    EXPECT_TRUE(DirectoryExists(ProgramFolder()));
    EXPECT_FALSE(FileExists(ProgramFolder()));
  }
  {
    ScopedEnv profile("WINKVZ2_PROFILE", nullptr);
    ScopedEnv config("XDG_CONFIG_HOME", dir.Path().c_str());
    EXPECT_EQ(ProfilePath(), dir / "WinKVZ2.INI");
    ScopedEnv noConfig("XDG_CONFIG_HOME", nullptr);
    ScopedEnv homeVar("HOME", "/home/someone");
    // Without XDG_CONFIG_HOME the profile moves to .config under HOME. WINKVZ2_PROFILE, set next,
    // names the file itself and wins over HOME.
    EXPECT_EQ(ProfilePath(), "/home/someone/.config/WinKVZ2.INI");
    ScopedEnv named("WINKVZ2_PROFILE", "/x/test.ini");
    EXPECT_EQ(ProfilePath(), "/x/test.ini");
  }
  {
    ScopedEnv runtime("XDG_RUNTIME_DIR", dir.Path().c_str());
    EXPECT_EQ(RuntimeFolder(), dir.Path());
    ScopedEnv noRuntime("XDG_RUNTIME_DIR", nullptr);
    ScopedEnv tmp("TMPDIR", nullptr);
    EXPECT_EQ(RuntimeFolder(), "/tmp");
  }
}

}  // namespace
