#pragma once
// The device dump: a range of programmer RAM read row by row (16 addresses
// a row) and written into the log as a hexadecimal dump under a column
// header, in one of five layouts: bytes, 16-bit words, 32-bit words, 9-bit
// and 10-bit cells (two byte planes: the low plane at the address, the high
// plane 0x1000 or 0x4000 above it). After every row the events of its
// Command Cancel window run; Cancel ends the dump after the current row,
// as a success.
#include <string>

#include "device/McuInfo.h"
#include "link/ProgrammerLink.h"
#include "operations/CancelableOperation.h"
#include "platform/Types.h"

class CWinKVZDoc;

class CDeviceDump : public CCancelableOperation {
 public:
  CDeviceDump(CProgrammerLink& link, CWinKVZDoc& document, IJobWindows* windows, bool showWindow);

  static constexpr BYTE kBytes = 0;
  static constexpr BYTE kWords = 1;
  static constexpr BYTE kDoubleWords = 2;
  static constexpr BYTE k9BitCells = 3;
  static constexpr BYTE k10BitCells = 4;

  // TRUE when every row was written or the user cancelled. The result text
  // is composed (theLogMessage) except when the window cannot be opened
  // (Composed() tells).
  [[nodiscard]] bool Dump(DWORD start, DWORD end, BYTE layout);
  [[nodiscard]] bool Composed() const { return m_composed; }

  // The header line and the row line of a layout (cells: the 16 bytes of
  // the row, or of its low plane, and for 9-bit and 10-bit cells the high
  // plane's).
  static std::string HeaderLine(BYTE layout);
  static std::string RowLine(BYTE layout, DWORD address, const WORD* cells, const WORD* high);

 private:
  [[nodiscard]] bool Finish_(bool result);

  CProgrammerLink& m_link;
  CWinKVZDoc& m_document;
  bool m_composed = false;
};
