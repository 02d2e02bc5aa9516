#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <future>

#include <filesystem>
#include <string>
#include <vector>

#include "support/TempFolder.h"
#include "platform/RegularFile.h"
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

TEST(TextFile, WriterRefusesAFifoThatNobodyReadsWithoutWaiting) {
  TempFolder dir;
  const std::string fifo = dir / "log.fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  auto opened = std::async(std::launch::async, [&] {
    TextWriter w;
    errno = 0;
    const bool ok = w.Open(fifo);
    return std::make_pair(ok, errno);
  });
  if (opened.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);  // lets the open go on
    opened.wait();
    close(reader);
    FAIL() << "the open waits for a reader";
  }
  const auto [ok, error] = opened.get();
  EXPECT_FALSE(ok);
  EXPECT_EQ(error, ENXIO);

  // With a reader the log goes into the FIFO.
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  TextWriter w;
  ASSERT_TRUE(w.Open(fifo, true));
  EXPECT_TRUE(w.Write("line\n"));
  EXPECT_TRUE(w.Flush());
  char got[16] = {};
  EXPECT_EQ(read(reader, got, sizeof got), 6);
  EXPECT_EQ(std::string(got, 6), "line\r\n");
  EXPECT_TRUE(w.Close());
  close(reader);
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

namespace {

// A FIFO, a device or a folder is refused at once: no open that waits for a
// writer, no read without end.
TEST(TextFile, OnlyRegularFilesAreOpenedForReading) {
  TempFolder dir;
  const std::string fifo = dir / "table.tbl";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::filesystem::create_directories(dir / "folder");
  const std::string regular = dir / "file.txt";
  WriteBytes(regular, "one\n");
  const struct {
    std::string path;
    int error;
  } cases[] = {{fifo, EINVAL}, {dir / "folder", EISDIR}, {"/dev/zero", EINVAL},
               {dir / "absent", ENOENT}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    errno = 0;
    EXPECT_EQ(OpenRegularFile(c.path), -1);
    EXPECT_EQ(errno, c.error);
    Lines lines;
    EXPECT_FALSE(ReadTextLines(c.path, lines));
    EXPECT_FALSE(IsRegularFile(c.path));
  }
  EXPECT_TRUE(IsRegularFile(regular));
  Lines lines;
  EXPECT_TRUE(ReadTextLines(regular, lines));
  EXPECT_EQ(lines, Lines{"one"});
}

}  // namespace
