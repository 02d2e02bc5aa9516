#include "device/SubTables.h"

CEraseBlock CEraseBlockArray::GetAt(int index) const {
  // An index outside the list gives a record with the reset defaults rather
  // than reading past the list.
  if (index < 0 || static_cast<size_type>(index) >= size()) return CEraseBlock{};
  return (*this)[static_cast<size_type>(index)];
}
