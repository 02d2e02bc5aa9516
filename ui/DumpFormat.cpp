/*
 * Turns a run of cells into the strings of one dump row, steered by a table of display modes.
 * SetDataWidth points m_mode at a table entry, and Mode, Units, Header and FormatRow all read
 * through that pointer. It starts as null, so SetDataWidth has to run before any of them. The byte
 * order is separate state and may change at any time without choosing the mode again.
 */
#include "ui/DumpFormat.h"

#include <cstdio>

namespace {

constexpr char kNineBitHeader[] =
    "   0   1   2   3   4   5   6   7   8   9   A   B   C   D   E   F  ";

// charsPerUnit counts the leading space of the format: 1 + 2 digits = 3 for 8 bits, 1 + 8 = 9 for
// 32 bits. Entry 0 is also the fallback of SetDataWidth, so the 8-bit mode must stay first.
const DumpMode kModes[] = {
    {8, 1, 3, true, "  0  1  2  3  4  5  6  7  8  9  A  B  C  D  E  F  ASCII           ",
     "  0  1  2  3  4  5  6  7  8  9  A  B  C  D  E  F  ASCII           ", " %02.2X"},
    {9, 1, 4, false, kNineBitHeader, kNineBitHeader, " %03.3X"},
    {10, 1, 4, false, kNineBitHeader, kNineBitHeader, " %03.3X"},
    {16, 2, 5, true, "    0    2    4    6    8    A    C    E  ASCII           ",
     " 0    2    4    6    8    A    C    E     ASCII           ", " %02.2X%02.2X"},
    {32, 4, 9, true, "        0        4        8        C  ASCII           ",
     " 0        4        8        C         ASCII           ", " %02.2X%02.2X%02.2X%02.2X"},
};

}  // namespace

int CDumpFormat::SetDataWidth(int bits) {
  m_mode = &kModes[0];
  for (const DumpMode& mode : kModes) {
    if (mode.bits == bits) m_mode = &mode;
  }
  return m_mode->charsPerUnit;
}

std::vector<std::string> CDumpFormat::FormatRow(const WORD* cells, int count) const {
  std::vector<std::string> row;
  const DumpMode& mode = Mode();
  const int bytes = mode.bytesPerUnit;
  char text[64];
  // Only whole units are formatted. With 6 cells in 32-bit mode the loop stops after cells 0 to 3,
  // while the ASCII string still covers all 6.
  for (int first = 0; first + bytes <= count; first += bytes) {
    if (mode.bits == 9 || mode.bits == 10) {
      const unsigned mask = mode.bits == 9 ? 0x1FF : 0x3FF;
      std::snprintf(text, sizeof text, mode.unitFormat, cells[first] & mask);
    } else {
      // The unit's bytes in display order: the higher address first on a
      // little-endian device, the lower first on a big-endian one.
      unsigned b[4] = {};
      for (int i = 0; i < bytes; ++i) {
        // In 32-bit mode the cells 11 22 33 44 give " 44332211" on a little-endian device and "
        // 11223344" on a big-endian one.
        const int cell = m_bigEndian ? first + i : first + bytes - 1 - i;
        b[i] = cells[cell] & 0xFF;
      }
      // All four bytes are passed for every mode; snprintf ignores those the format does not use.
      std::snprintf(text, sizeof text, mode.unitFormat, b[0], b[1], b[2], b[3]);
    }
    std::string unit = text;
    const auto limit = static_cast<std::size_t>(mode.charsPerUnit);
    if (unit.size() > limit) unit = " " + unit.substr(unit.size() - (limit - 1));
    row.push_back(unit);
  }
  if (mode.ascii) {
    std::string ascii;
    for (int i = 0; i < count; ++i) {
      const int c = cells[i] & 0xFF;
      // 0x20 to 0x7E are shown as they are; 0x7F and above become dots, like the control codes.
      ascii += c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '.';
    }
    row.push_back(ascii);
  }
  return row;
}
