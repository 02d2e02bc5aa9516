#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/TempFolder.h"
#include "platform/TextFile.h"

using namespace platform;
using platform_test::ReadBytes;
using platform_test::TempFolder;
using platform_test::WriteBytes;

namespace {

using Lines = std::vector<std::string>;

TEST(TextFile, LinesLoseTheirLineEndAndOneCarriageReturn) {
  const struct {
    std::string bytes;
    Lines lines;
  } cases[] = {
      {"", {}},
      {"a\r\nb\n", {"a", "b"}},
      {"a\r\r\n", {"a\r"}},
      {"tail  \t\r\n\r\n\n", {"tail  \t", "", ""}},
      {"last", {"last"}},
      {"x\nlast\r", {"x", "last"}},
      {std::string("n\0ul\xFF\n", 6), {std::string("n\0ul\xFF", 5)}},
      {"\r", {""}},
  };
  TempFolder dir;
  for (const auto& c : cases) {
    WriteBytes(dir / "t.txt", c.bytes);
    Lines lines;
    ASSERT_TRUE(ReadTextLines(dir / "t.txt", lines));
    EXPECT_EQ(lines, c.lines) << c.bytes;
  }
  Lines none{"stale"};
  EXPECT_FALSE(ReadTextLines(dir / "absent.txt", none));
  EXPECT_TRUE(none.empty());
}

TEST(TextFile, RewindStartsAgain) {
  TempFolder dir;
  WriteBytes(dir / "t.txt", "one\ntwo");
  TextReader reader;
  ASSERT_TRUE(reader.Open(dir / "t.txt"));
  std::string line;
  while (reader.ReadLine(line)) {
  }
  reader.Rewind();
  ASSERT_TRUE(reader.ReadLine(line));
  EXPECT_EQ(line, "one");
}

TEST(TextFile, WriterTurnsLineFeedsIntoCrLf) {
  TempFolder dir;
  std::string path = dir / "out.log";
  TextWriter w;
  ASSERT_TRUE(w.Open(path));
  EXPECT_TRUE(w.Write("a\nb\r\nc\r"));
  EXPECT_TRUE(w.Write("\n\n"));  // a CR at the end of one write pairs with the next LF
  EXPECT_TRUE(w.WriteLine(" [Logoff]"));
  EXPECT_TRUE(w.Close());
  EXPECT_EQ(ReadBytes(path), "a\r\nb\r\nc\r\n\r\n [Logoff]\r\n");

  ASSERT_TRUE(w.Open(path, true));
  EXPECT_TRUE(w.WriteLine("more"));
  EXPECT_TRUE(w.Close());
  EXPECT_EQ(ReadBytes(path), "a\r\nb\r\nc\r\n\r\n [Logoff]\r\nmore\r\n");

  EXPECT_FALSE(w.Open(dir / "no/such/folder.log"));
  EXPECT_FALSE(w.Write("x"));
}

TEST(TextFile, AtomicWriteReplacesTheWholeFileAndLeavesNoTemporary) {
  TempFolder dir;
  std::string path = dir / "upload.hex";
  WriteBytes(path, "old contents that are longer");
  chmod(path.c_str(), 0640);
  ASSERT_TRUE(WriteFileAtomic(path, "new\n"));
  EXPECT_EQ(ReadBytes(path), "new\n");

  struct stat st{};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.Path())) ++entries;
  EXPECT_EQ(entries, 1u);

  EXPECT_FALSE(WriteFileAtomic(dir / "no/such/file", "x"));
}

}  // namespace
