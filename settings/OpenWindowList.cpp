#include "settings/OpenWindowList.h"

#include <algorithm>

void OpenWindowList::Add(DWORD id) {
  Remove(id);
  ids_.push_back(id);
}

void OpenWindowList::Remove(DWORD id) { std::erase(ids_, id); }

bool OpenWindowList::Contains(DWORD id) const {
  return std::find(ids_.begin(), ids_.end(), id) != ids_.end();
}
