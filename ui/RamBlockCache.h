#pragma once
// The dump window's cache of 16-address blocks of programmer RAM: a fixed
// table of entries that count their uses; a miss reads the block and takes
// the first free entry, else the least used one (the lowest index among
// equals).
#include <array>
#include <functional>
#include <utility>
#include <vector>

#include "platform/Types.h"

struct RamBlock {
  bool free = true;
  unsigned hits = 0;
  DWORD start = 0;
  DWORD end = 0;
  std::array<WORD, 16> cells{};
};

class CRamBlockCache {
 public:
  // Reads start .. end into the cells; FALSE on a failed read.
  using Reader = std::function<bool(DWORD start, DWORD end, WORD* cells)>;
  static constexpr int kEntries = 6000;

  explicit CRamBlockCache(Reader reader, int entries = kEntries);
  // Where blocks are read from from now on.
  void SetReader(Reader reader) { m_reader = std::move(reader); }

  // The block from the cache or read; zeros and FALSE when it cannot be read.
  [[nodiscard]] bool GetBlock(DWORD start, DWORD end, WORD* cells);
  // The last used entry holding start .. end; every such entry gains a hit.
  // nullptr when none does.
  const RamBlock* Find(DWORD start, DWORD end);
  // Reads the block into the victim entry; nullptr (the entry unchanged)
  // when the read fails.
  const RamBlock* Load(DWORD start, DWORD end);
  int FindVictim() const;
  void Reset();

  const RamBlock& Entry(int index) const { return m_entries[static_cast<std::size_t>(index)]; }
  int Size() const { return static_cast<int>(m_entries.size()); }
  // The blocks read since construction.
  long Reads() const { return m_reads; }

 private:
  Reader m_reader;
  std::vector<RamBlock> m_entries;
  long m_reads = 0;
};
