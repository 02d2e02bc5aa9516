// The dump window's rows and block cache without a window: the row of every
// display mode and byte order against golden rows, and the cache's reads,
// hits and victim rule.
#include <gtest/gtest.h>

#include <map>

#include "ui/DumpFormat.h"
#include "ui/RamBlockCache.h"

namespace {

std::string Joined(const std::vector<std::string>& row) {
  std::string text;
  for (const std::string& unit : row) text += unit + "|";
  return text;
}

TEST(DumpFormat, RowsOfEveryModeAndByteOrder) {
  WORD cells[16];
  for (int i = 0; i < 16; ++i) cells[i] = static_cast<WORD>(0x30 + i);
  cells[0] = 0x12;
  cells[1] = 0x34;
  cells[15] = 0x3FF;  // a 10-bit value
  struct Case {
    int bits, endian, chars;
    const char* header;
    const char* row;
  } cases[] = {
      {8, 0, 3, "  0  1  2  3  4  5  6  7  8  9  A  B  C  D  E  F  ASCII           ",
       " 12| 34| 32| 33| 34| 35| 36| 37| 38| 39| 3A| 3B| 3C| 3D| 3E| FF|.423456789:;<=>.|"},
      {9, 0, 4, "   0   1   2   3   4   5   6   7   8   9   A   B   C   D   E   F  ",
       " 012| 034| 032| 033| 034| 035| 036| 037| 038| 039| 03A| 03B| 03C| 03D| 03E| 1FF|"},
      {10, 1, 4, "   0   1   2   3   4   5   6   7   8   9   A   B   C   D   E   F  ",
       " 012| 034| 032| 033| 034| 035| 036| 037| 038| 039| 03A| 03B| 03C| 03D| 03E| 3FF|"},
      {16, 0, 5, "    0    2    4    6    8    A    C    E  ASCII           ",
       " 3412| 3332| 3534| 3736| 3938| 3B3A| 3D3C| FF3E|.423456789:;<=>.|"},
      {16, 1, 5, " 0    2    4    6    8    A    C    E     ASCII           ",
       " 1234| 3233| 3435| 3637| 3839| 3A3B| 3C3D| 3EFF|.423456789:;<=>.|"},
      {32, 0, 9, "        0        4        8        C  ASCII           ",
       " 33323412| 37363534| 3B3A3938| FF3E3D3C|.423456789:;<=>.|"},
      {32, 1, 9, " 0        4        8        C         ASCII           ",
       " 12343233| 34353637| 38393A3B| 3C3D3EFF|.423456789:;<=>.|"},
      {7, 1, 3, "  0  1  2  3  4  5  6  7  8  9  A  B  C  D  E  F  ASCII           ",
       " 12| 34| 32| 33| 34| 35| 36| 37| 38| 39| 3A| 3B| 3C| 3D| 3E| FF|.423456789:;<=>.|"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.bits) + (c.endian ? " big" : " little"));
    CDumpFormat format(c.endian);
    EXPECT_EQ(c.chars, format.SetDataWidth(c.bits));
    EXPECT_EQ(std::string(c.header), format.Header());
    EXPECT_EQ(std::string(c.row), Joined(format.FormatRow(cells)));
  }
}

// A RAM whose cell at each address is its low byte; reads are counted.
struct CountingRam {
  std::map<DWORD, int> readsAt;
  bool fail = false;
  CRamBlockCache::Reader Reader() {
    return [this](DWORD start, DWORD end, WORD* cells) {
      ++readsAt[start];
      if (fail) return false;
      for (DWORD a = start; a <= end + 1; ++a) cells[a - start] = static_cast<WORD>(a & 0xFF);
      return true;
    };
  }
};

TEST(RamBlockCache, ABlockIsReadOnceAndServedFromTheCacheThen) {
  CountingRam ram;
  CRamBlockCache cache(ram.Reader());
  EXPECT_EQ(CRamBlockCache::kEntries, cache.Size());
  WORD cells[16];
  ASSERT_TRUE(cache.GetBlock(0x100, 0x10F, cells));
  EXPECT_EQ(0x0F, cells[15]);
  ASSERT_TRUE(cache.GetBlock(0x100, 0x10F, cells));
  ASSERT_TRUE(cache.GetBlock(0x104, 0x107, cells));  // inside a cached block
  EXPECT_EQ(0x04, cells[0]);
  EXPECT_EQ(1, cache.Reads());
  EXPECT_EQ(3u, cache.Entry(0).hits);
  cache.Reset();
  ASSERT_TRUE(cache.GetBlock(0x100, 0x10F, cells));
  EXPECT_EQ(2, cache.Reads());

  ram.fail = true;
  cells[0] = 0x55;
  EXPECT_FALSE(cache.GetBlock(0x200, 0x20F, cells));
  EXPECT_EQ(0, cells[0]);  // zeros for a block that cannot be read
  EXPECT_EQ(0x100u, cache.Entry(0).start);  // the entry kept what it held
}

TEST(RamBlockCache, WhenFullTheLeastUsedEntryGoesTheLowestIndexAmongEquals) {
  CountingRam ram;
  CRamBlockCache cache(ram.Reader(), 3);
  WORD cells[16];
  // The reads fill the cache (the RAM never fails); which entry goes is tested.
  for (DWORD block : {0u, 1u, 2u}) (void)cache.GetBlock(block * 16, block * 16 + 15, cells);
  (void)cache.GetBlock(0, 15, cells);  // entry 0: 2 hits; entries 1 and 2: 1 hit
  EXPECT_EQ(1, cache.FindVictim());
  (void)cache.GetBlock(0x30, 0x3F, cells);
  EXPECT_EQ(0x30u, cache.Entry(1).start);
  (void)cache.GetBlock(0x20, 0x2F, cells);  // entry 2: 2 hits
  EXPECT_EQ(1, cache.FindVictim());
  (void)cache.GetBlock(0x40, 0x4F, cells);
  EXPECT_EQ(0x40u, cache.Entry(1).start);
  EXPECT_EQ(0x00u, cache.Entry(0).start);
  EXPECT_EQ(0x20u, cache.Entry(2).start);
  EXPECT_EQ(5, cache.Reads());
}

}  // namespace
