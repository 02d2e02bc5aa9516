/*
 * Checks INI profiles by reading and writing real files in a temporary folder. One group reads a
 * shared sample full of odd lines; another edits small files and compares the resulting bytes, so
 * that untouched lines are covered too. Further tests go round the profile functions with
 * WriteBytes, a second path or several threads, to show that remembered contents never hide a
 * change. The last ones cover what the path may name: a file without write permission, a link,
 * something that is no regular file, or a file with leftover temporaries beside it.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/TempFolder.h"
#include "platform/Profile.h"

using namespace platform;
using platform_test::ReadBytes;
using platform_test::TempFolder;
using platform_test::WriteBytes;

namespace {

// The sample holds the cases in which readers tend to differ: a key repeated in another case, a
// section that occurs twice, blanks round names and values, matched and unmatched quotes, a tab
// against a blank within a key, and a line without an equals sign. The read tests rely on the
// order of the lines, so a key added to the first [Device] section also changes the expected key
// list.
const char kSample[] =
    "; comment=not a key\r\n"
    "top=before any section\r\n"
    "[Device]\r\n"
    "Key=first\r\n"
    " KEY = second\r\n"
    "Empty=\r\n"
    "Spaced =   padded value \t \r\n"
    "Quoted=\"  kept inside  \"\r\n"
    "Single='x'\r\n"
    "Half=\"open\r\n"
    "Mixed=\"a'\r\n"
    "Inner=a \"b\" c\r\n"
    "Flash\tErase=tab\r\n"
    "Flash Erase=blank\r\n"
    "NoEquals\r\n"
    ";Commented=1\n"  // LF alone is a line end as well
    "[device]\r\n"
    "Other=from the second section\r\n"
    "Key=second section\r\n"
    "[  Spaced Section  ]\r\n"
    "k=v\r\n"
    "[Ints]\r\n"
    "Neg=-42abc\r\n"
    "Plus= +7\r\n"
    "None=NONE\r\n"
    "Empty=\r\n"
    "Big=99999999999\r\n"
    "Hex=0x10\r\n"
    "Quoted=\"12\"\r\n";

// GoogleTest builds a new fixture for each test, so files written by one test are not seen by
// another.
class ProfileTest : public ::testing::Test {
 protected:
  std::string Sample() {
    std::string path = dir_ / "WinKVZ2.INI";
    WriteBytes(path, kSample);
    return path;
  }
  TempFolder dir_;
};

TEST_F(ProfileTest, ReadsLikeThePrivateProfileFunctions) {
  const std::string file = Sample();
  // The default text is one that the sample does not contain, which tells a missing key from an
  // empty value: "Empty" gives "", "Absent" gives the default. Blanks round a value are trimmed
  // first, then one pair of equal quotes is removed, so the blanks inside "Quoted" stay. "Half"
  // and "Mixed" have no matching pair and keep their quotes.
  const struct {
    const char* section;
    const char* key;
    const char* expected;
  } cases[] = {
      {"device", "key", "first"},                // case and the first key win
      {"Device", "Other", "<default>"},          // only the first section counts
      {"Device", "Empty", ""},
      {"Device", "Absent", "<default>"},
      {"No Section", "Key", "<default>"},
      {"  DEVICE\t", " spaced ", "padded value"},
      {"Device", "Quoted", "  kept inside  "},
      {"Device", "Single", "x"},
      {"Device", "Half", "\"open"},
      {"Device", "Mixed", "\"a'"},
      {"Device", "Inner", "a \"b\" c"},
      {"Device", "Flash\tErase", "tab"},
      {"Device", "FLASH\tERASE", "tab"},
      {"Device", "Flash Erase", "blank"},
      {"Device", "NoEquals", "<default>"},
      {"Device", ";Commented", "<default>"},
      {"", "top", "<default>"},
      {"spaced section", "K", "v"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(GetProfileString(c.section, c.key, "<default>", file), c.expected)
        << c.section << "/" << c.key;
  EXPECT_EQ(GetProfileString("Device", "Key", "<default>", dir_ / "absent.ini"), "<default>");
  // The list has file order and spelling. The repeated "KEY" appears once, as "Key"; the comment,
  // the line without an equals sign and the second [device] section add nothing.
  EXPECT_EQ(GetProfileKeys("DEVICE", file),
            (std::vector<std::string>{"Key", "Empty", "Spaced", "Quoted", "Single", "Half",
                                      "Mixed", "Inner", "Flash\tErase", "Flash Erase"}));
  EXPECT_TRUE(GetProfileKeys("Absent", file).empty());
}

TEST_F(ProfileTest, IntegerReadsTakeTheSignedDecimalPrefix) {
  const std::string file = Sample();
  // Reading stops at the first character that is no digit: "-42abc" gives -42 and "0x10" gives 0.
  // Too large a number stops at INT_MAX, and quotes are removed before the digits are read. A key
  // that is present without a number gives 0; the default 5 is for an absent key.
  const struct {
    const char* key;
    int expected;
  } cases[] = {
      {"Neg", -42}, {"Plus", 7}, {"None", 0}, {"Empty", 0},
      {"Big", INT_MAX}, {"Hex", 0}, {"Quoted", 12}, {"Absent", 5},
  };
  for (const auto& c : cases) EXPECT_EQ(GetProfileInt("Ints", c.key, 5, file), c.expected) << c.key;
  EXPECT_EQ(GetProfileInt("Ints", "Neg", 5, dir_ / "absent.ini"), 5);
}

TEST_F(ProfileTest, WritesKeepEveryOtherLine) {
  const std::string file = dir_ / "edit.ini";
  // The lines end in LF alone here, while the expected bytes have CR LF throughout: a write
  // converts the whole file, not just the changed line.
  WriteBytes(file,
             "; settings\n"
             "[A]\n"
             "x=1\n"
             "; inner comment\n"
             " X = 2\n"
             "\n"
             "[B]\n"
             "y=2\n");
  EXPECT_TRUE(WriteProfileString("a", "X", "10", file));   // first occurrence, file's spelling
  EXPECT_TRUE(WriteProfileString("A", "new", "n", file));  // after the last line of [A]
  EXPECT_TRUE(WriteProfileString("C", "k", "v", file));    // a new section at the end
  EXPECT_TRUE(WriteProfileString("b", "Y", "", file));
  EXPECT_TRUE(WriteProfileInt("C", "n", -5, file));
  // The new key stands before the blank line that separates [A] from [B], and the second " X = 2"
  // keeps its own spacing.
  EXPECT_EQ(ReadBytes(file),
            "; settings\r\n[A]\r\nx=10\r\n; inner comment\r\n X = 2\r\nnew=n\r\n\r\n"
            "[B]\r\ny=\r\n[C]\r\nk=v\r\nn=-5\r\n");

  EXPECT_TRUE(DeleteProfileKey("A", "x", file));  // the second "x" comes to light
  // Deleting a key that is not there counts as success and leaves the file alone, as the bytes
  // below confirm.
  EXPECT_TRUE(DeleteProfileKey("A", "absent", file));
  EXPECT_EQ(GetProfileString("A", "x", "", file), "2");
  EXPECT_EQ(GetProfileInt("C", "n", 0, file), -5);
  EXPECT_EQ(ReadBytes(file),
            "; settings\r\n[A]\r\n; inner comment\r\n X = 2\r\nnew=n\r\n\r\n"
            "[B]\r\ny=\r\n[C]\r\nk=v\r\nn=-5\r\n");

  std::size_t entries = 0;  // no temporary file stays behind
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir_.Path())) ++entries;
  EXPECT_EQ(entries, 1u);
}

TEST_F(ProfileTest, WritingCreatesTheFileAndKeepsTabKeysApart) {
  // The config folder does not exist yet, so the first write has to create it along with the file.
  const std::string file = dir_ / "config/WinKVZ2.INI";
  EXPECT_TRUE(WriteProfileString("R8C M16C", "BOOT\tRead Addr", "00000000-0000FFFF", file));
  EXPECT_TRUE(WriteProfileString("R8C M16C", "BOOT Read Addr", "NONE", file));
  // Replaces the value of the tab key and must leave the key with a blank as it is; treating tab
  // and blank alike would merge the two.
  EXPECT_TRUE(WriteProfileString("R8C M16C", "BOOT\tRead Addr", "00001000-00001FFF", file));
  EXPECT_EQ(ReadBytes(file),
            "[R8C M16C]\r\nBOOT\tRead Addr=00001000-00001FFF\r\nBOOT Read Addr=NONE\r\n");
  EXPECT_EQ(GetProfileString("r8c m16c", "boot\tread addr", "", file), "00001000-00001FFF");
  EXPECT_EQ(GetProfileString("r8c m16c", "boot read addr", "", file), "NONE");
}

TEST_F(ProfileTest, ATextWithALineEndIsRefusedAndAddsNoKeys) {
  const std::string file = dir_ / "WinKVZ2.INI";
  ASSERT_TRUE(WriteProfileString("Download", "File0", "a.hex", file));
  const std::string before = ReadBytes(file);
  // A file name may hold line ends: written, it would add a section of its own.
  for (const std::string& value :
       {std::string("b.hex\r\n[Settings]\r\nCom Port=9"), std::string("b.hex\n[Settings]"),
        std::string("b.hex\0x", 7)}) {
    // The values hold CR LF, LF alone and a zero byte; the length 7 is given so that the string
    // does not end at that zero. Each is tried as a new value for an existing key, as the value of
    // a new key, as a section name and as a key name, since all four end up in the file's text.
    EXPECT_FALSE(WriteProfileString("Download", "File0", value, file));
    EXPECT_FALSE(WriteProfileString("Download", "File1", value, file));
    EXPECT_FALSE(WriteProfileString(value, "File0", "a.hex", file));
    EXPECT_FALSE(WriteProfileString("Download", value, "a.hex", file));
  }
  // Comparing bytes also catches a refused write that has altered the file in some other way.
  EXPECT_EQ(ReadBytes(file), before);
  EXPECT_EQ(GetProfileString("Settings", "Com Port", "none", file), "none");
  EXPECT_EQ(GetProfileString("Download", "File0", "", file), "a.hex");
}

TEST_F(ProfileTest, LongValuesAreCut) {
  const std::string file = dir_ / "long.ini";
  ASSERT_TRUE(WriteProfileString("S", "k", std::string(5000, 'v'), file));
  // At most 4095 characters come back, and the same limit applies to a default text.
  EXPECT_EQ(GetProfileString("S", "k", "", file), std::string(4095, 'v'));
  EXPECT_EQ(GetProfileString("S", "absent", std::string(5000, 'd'), file).size(), 4095u);
}

TEST_F(ProfileTest, RereadsAfterAnOutsideEdit) {
  const std::string file = dir_ / "cache.ini";
  ASSERT_TRUE(WriteProfileString("S", "k", "cached", file));
  // This read must come before the edits below, so that there is something remembered that could
  // be out of date.
  ASSERT_EQ(GetProfileString("S", "k", "", file), "cached");

  WriteBytes(file, "[S]\nk=edited by hand\n");  // same inode, other size
  EXPECT_EQ(GetProfileString("S", "k", "", file), "edited by hand");

  struct stat before{};
  ASSERT_EQ(stat(file.c_str(), &before), 0);
  WriteBytes(file, "[S]\nk=EDITED BY HAND\n");  // same inode and size: only the time tells
  timespec times[2] = {before.st_atim, before.st_mtim};
  // Moves the modification time by one nanosecond. The remainder keeps the field in its valid
  // range: 999999999 becomes 0, which still differs from the old time.
  times[1].tv_nsec = (times[1].tv_nsec + 1) % 1000000000;
  ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
  EXPECT_EQ(GetProfileString("S", "k", "", file), "EDITED BY HAND");

  std::filesystem::remove(file);
  // A file that is gone must not live on in what was read before.
  EXPECT_EQ(GetProfileString("S", "k", "gone", file), "gone");
}

TEST_F(ProfileTest, TwoReadersSeeEachOthersWrites) {
  const std::string one = dir_ / "shared.ini";
  const std::string two = dir_.Path() + "/./shared.ini";  // another cache entry, same file
  ASSERT_TRUE(WriteProfileInt("S", "n", 1, one));
  // Reading through the second path first lets it remember n as 1; the next write through the
  // first path then makes that out of date.
  ASSERT_EQ(GetProfileInt("S", "n", 0, two), 1);
  ASSERT_TRUE(WriteProfileInt("S", "n", 2, one));
  EXPECT_EQ(GetProfileInt("S", "n", 0, two), 2);
  ASSERT_TRUE(WriteProfileInt("S", "m", 3, two));
  EXPECT_EQ(GetProfileInt("S", "m", 0, one), 3);
  // The write of m through the second path must start from the file as it is now, or it would put
  // back an older n.
  EXPECT_EQ(GetProfileInt("S", "n", 0, one), 2);
}

TEST_F(ProfileTest, ConcurrentWritersLoseNothing) {
  const std::string file = dir_ / "threads.ini";
  std::vector<std::thread> threads;
  // The thread takes t by copy, as the loop changes it while threads run. The file name is taken
  // by reference and outlives them because they are joined below.
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&file, t] {
      // Each write changes one key but has to keep the rest of the file. If two of them started
      // from the same old contents, the later one would drop the other's key.
      for (int i = 0; i < 8; ++i)
        WriteProfileInt("T" + std::to_string(t), "k" + std::to_string(i), t * 100 + i, file);
    });
  for (auto& th : threads) th.join();
  // Makes the checks read what is on disk, not what the writers left in memory.
  ForgetProfileCache(file);
  // The written values run from 0 to 307, for example 205 for k5 in T2, so the default -1 shows a
  // lost key.
  for (int t = 0; t < 4; ++t)
    for (int i = 0; i < 8; ++i)
      EXPECT_EQ(GetProfileInt("T" + std::to_string(t), "k" + std::to_string(i), -1, file),
                t * 100 + i);
}

}  // namespace

namespace {

// The names in the folder, sorted.
std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    names.push_back(e.path().filename().string());
  // A directory is listed in no particular order; sorting allows a comparison with a fixed list.
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(ProfileTest, AFileWithoutWritePermissionIsNotWritten) {
  const std::string path = Sample();
  // Replacing a file by rename needs write permission on the folder, not on the file, so the
  // refusal must depend on the file's own mode.
  chmod(path.c_str(), 0444);
  EXPECT_FALSE(WriteProfileString("Device", "Key", "changed", path));
  EXPECT_EQ(ReadBytes(path), kSample);
  struct stat st{};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0444u);
  EXPECT_EQ(GetProfileString("Device", "Key", "", path), "first");
}

TEST_F(ProfileTest, ALinkStaysALinkAndTheFileItNamesIsWritten) {
  // Both cases expect the same bytes: the existing target has its value changed, and the missing
  // one is created with the section and key.
  struct Case {
    const char* name;
    bool targetExists;
  } cases[] = {{"link to a profile", true}, {"dangling link", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder dir;
    std::filesystem::create_directories(dir / "real");
    const std::string target = dir / "real/WinKVZ2.INI";
    if (c.targetExists) WriteBytes(target, "[Device]\r\nKey=first\r\n");
    const std::string link = dir / "WinKVZ2.INI";
    // The link text is relative, so it is resolved from the folder that holds the link, not from
    // the current one.
    ASSERT_EQ(symlink("real/WinKVZ2.INI", link.c_str()), 0);
    ASSERT_TRUE(WriteProfileString("Device", "Key", "second", link));
    struct stat st{};
    // lstat looks at the link itself; stat would follow it and could not tell whether it had been
    // replaced by a file.
    ASSERT_EQ(lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(ReadBytes(target), "[Device]\r\nKey=second\r\n");
    // No temporary is left beside the target either.
    EXPECT_EQ(Entries(dir / "real"), std::vector<std::string>{"WinKVZ2.INI"});
  }
}

TEST_F(ProfileTest, TemporariesOfAKilledWriteAreRemovedByTheNextWrite) {
  const std::string path = Sample();
  // What a write killed before its rename leaves (a process that is gone),
  // beside a temporary of a live writer.
  pid_t gone = fork();
  // The child leaves through _exit, so it runs no exit handlers and none of the remaining tests.
  if (gone == 0) _exit(0);
  ASSERT_GT(gone, 0);
  // Until it is waited for, an ended child keeps its process number and would still look present.
  waitpid(gone, nullptr, 0);
  const std::string stale = dir_ / (".WinKVZ2.INI.tmp" + std::to_string(gone) + "_0");
  // The name carries the number of the process that made it. The parent of this test stands in for
  // another writer that is still running, so its temporary must stay.
  const std::string live = dir_ / (".WinKVZ2.INI.tmp" + std::to_string(getppid()) + "_3");
  WriteBytes(stale, "half");
  WriteBytes(live, "busy");
  ASSERT_TRUE(WriteProfileString("Device", "Key", "changed", path));
  EXPECT_EQ(Entries(dir_.Path()), (std::vector<std::string>{
                                      ".WinKVZ2.INI.tmp" + std::to_string(getppid()) + "_3",
                                      "WinKVZ2.INI"}));
}

TEST_F(ProfileTest, AProfileThatIsNoRegularFileIsNeitherReadNorReplaced) {
  const std::string fifo = dir_ / "fifo.INI";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string folder = dir_ / "folder.INI";
  std::filesystem::create_directories(folder);
  // Opening a FIFO for reading can block until a writer comes, and /dev/zero never reaches an end,
  // so reading these like a file could hang. All three give the default instead.
  for (const std::string& path : {fifo, folder, std::string("/dev/zero")}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(GetProfileString("Device", "Key", "default", path), "default");
    if (path != "/dev/zero") {
      EXPECT_FALSE(WriteProfileString("Device", "Key", "x", path));
    }
  }
  struct stat st{};
  ASSERT_EQ(lstat(fifo.c_str(), &st), 0);
  // A write that renamed a new file over the path would have turned the FIFO into a regular file.
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

}  // namespace
