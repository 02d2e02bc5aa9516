#include "ui/RamBlockCache.h"

#include <algorithm>
#include <utility>

CRamBlockCache::CRamBlockCache(Reader reader, int entries)
    : m_reader(std::move(reader)), m_entries(static_cast<std::size_t>(entries)) {}

bool CRamBlockCache::GetBlock(DWORD start, DWORD end, WORD* cells) {
  const RamBlock* block = Find(start, end);
  if (!block) block = Load(start, end);
  if (!block) {
    std::fill(cells, cells + 16, WORD{0});
    return false;
  }
  // The cells of start .. end inside the entry's block.
  const DWORD offset = start - block->start;
  const DWORD count = std::min<DWORD>(end - start + 1, 16 - offset);
  std::copy_n(block->cells.begin() + offset, count, cells);
  std::fill(cells + count, cells + 16, WORD{0});
  return true;
}

const RamBlock* CRamBlockCache::Find(DWORD start, DWORD end) {
  RamBlock* found = nullptr;
  for (RamBlock& entry : m_entries) {
    if (!entry.free && entry.start <= start && end <= entry.end) {
      ++entry.hits;
      found = &entry;
    }
  }
  return found;
}

const RamBlock* CRamBlockCache::Load(DWORD start, DWORD end) {
  if (end < start || end - start > 15) return nullptr;
  // The link reads one cell more than the range holds.
  std::array<WORD, 18> cells{};
  ++m_reads;
  if (!m_reader || !m_reader(start, end, cells.data())) return nullptr;
  RamBlock& entry = m_entries[static_cast<std::size_t>(FindVictim())];
  entry.free = false;
  entry.hits = 1;
  entry.start = start;
  entry.end = end;
  entry.cells.fill(0);
  std::copy_n(cells.begin(), end - start + 1, entry.cells.begin());
  return &entry;
}

int CRamBlockCache::FindVictim() const {
  int victim = 0;
  for (int i = 0; i < Size(); ++i) {
    const RamBlock& entry = m_entries[static_cast<std::size_t>(i)];
    if (entry.free) return i;
    if (entry.hits < m_entries[static_cast<std::size_t>(victim)].hits) victim = i;
  }
  return victim;
}

void CRamBlockCache::Reset() {
  for (RamBlock& entry : m_entries) {
    entry.free = true;
    entry.hits = 0;
  }
}
