#pragma once
// The rows of the dump window: per display mode the width of a unit, its
// format, the column header and the ASCII column, chosen by the device's
// byte order.
#include <string>
#include <vector>

#include "platform/Types.h"

struct DumpMode {
  int bits;
  int bytesPerUnit;
  int charsPerUnit;
  bool ascii;
  const char* littleHeader;  // column header for little-endian devices
  const char* bigHeader;     // and for big-endian ones
  const char* unitFormat;
};

class CDumpFormat {
 public:
  // 0 little-endian, 1 big-endian (the device's endian mode).
  explicit CDumpFormat(int endianMode = 0) : m_bigEndian(endianMode == 1) {}

  void SetEndianMode(int endianMode) { m_bigEndian = endianMode == 1; }
  // The mode of `bits` (8, 9, 10, 16 or 32; the 8-bit mode for any other);
  // returns its characters per unit.
  int SetDataWidth(int bits);
  const DumpMode& Mode() const { return *m_mode; }
  int Units() const { return 16 / m_mode->bytesPerUnit; }
  const char* Header() const { return m_bigEndian ? m_mode->bigHeader : m_mode->littleHeader; }
  [[nodiscard]] bool BigEndian() const { return m_bigEndian; }

  // One string per unit of the 16 cells, then the ASCII string when the
  // mode has one.
  std::vector<std::string> FormatRow(const WORD* cells, int count = 16) const;

 private:
  bool m_bigEndian;
  const DumpMode* m_mode = nullptr;
};
