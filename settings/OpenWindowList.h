#pragma once
// The list of the menu command ids of the open child windows, in the order
// in which they were opened. Opening a window moves its id to the end;
// closing a window removes it.
#include <cstddef>
#include <vector>

#include "platform/Types.h"

class OpenWindowList {
 public:
  // Removes every entry equal to the id, then appends it.
  void Add(DWORD id);
  // Removes every entry equal to the id.
  void Remove(DWORD id);
  void Clear() { ids_.clear(); }

  int GetCount() const { return static_cast<int>(ids_.size()); }
  DWORD GetAt(int index) const { return ids_[static_cast<std::size_t>(index)]; }
  bool Contains(DWORD id) const;
  const std::vector<DWORD>& Ids() const { return ids_; }

 private:
  std::vector<DWORD> ids_;
};
