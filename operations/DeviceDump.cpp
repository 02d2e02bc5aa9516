#include "operations/DeviceDump.h"

#include <vector>

#include "link/LinkStatus.h"
#include "link/LogMessage.h"
#include "operations/WinKVZDoc.h"
#include "platform/Format.h"

namespace {

constexpr DWORD kRowCells = 16;
constexpr DWORD kPlane9Bit = 0x1000;
constexpr DWORD kPlane10Bit = 0x4000;
constexpr char kCaption[] = "Dumping...";

std::string Ascii(const WORD* cells) {
  std::string text;
  for (DWORD i = 0; i < kRowCells; ++i) {
    const BYTE b = static_cast<BYTE>(cells[i]);
    text.push_back(b >= 0x20 && b < 0x7F ? static_cast<char>(b) : '.');
  }
  return text;
}

std::string Hex2(DWORD v) { return platform::Format("%02X", {v & 0xFF}); }

}  // namespace

CDeviceDump::CDeviceDump(CProgrammerLink& link, CWinKVZDoc& document, IJobWindows* windows,
                         bool showWindow)
    : CCancelableOperation(windows, showWindow), m_link(link), m_document(document) {}

std::string CDeviceDump::HeaderLine(BYTE layout) {
  switch (layout) {
    case kBytes: return "  Address    0  1  2  3  4  5  6  7  8  9  A  B  C  D  E  F  ASCII";
    case kWords: return "  Address      0    2    4    6    8    A    C    E  ASCII";
    case kDoubleWords: return "  Address          0        4        8        C  ASCII";
    default: return "  Address     0   1   2   3   4   5   6   7   8   9   A   B   C   D   E   F";
  }
}

std::string CDeviceDump::RowLine(BYTE layout, DWORD address, const WORD* cells, const WORD* high) {
  std::string data;
  switch (layout) {
    case kBytes:
      for (DWORD i = 0; i < kRowCells; ++i) data += " " + Hex2(cells[i]);
      break;
    case kWords:
      for (DWORD i = 0; i < kRowCells; i += 2) data += " " + Hex2(cells[i + 1]) + Hex2(cells[i]);
      break;
    case kDoubleWords:
      for (DWORD i = 0; i < kRowCells; i += 4)
        data += " " + Hex2(cells[i + 3]) + Hex2(cells[i + 2]) + Hex2(cells[i + 1]) + Hex2(cells[i]);
      break;
    case k9BitCells:
      for (DWORD i = 0; i < kRowCells; ++i)
        data += platform::Format(" %03X", {DWORD((high[i] & 0x01) << 8 | (cells[i] & 0xFF))});
      break;
    default:
      for (DWORD i = 0; i < kRowCells; ++i)
        data += platform::Format(" %03X", {DWORD((high[i] & 0x1F) << 5 | (cells[i] & 0x1F))});
      break;
  }
  if (layout == k9BitCells || layout == k10BitCells)
    return platform::Format(" %08XH %s", {address, data});
  return platform::Format(" %08XH %s  %s", {address, data, Ascii(cells)});
}

bool CDeviceDump::Finish_(bool result) {
  CloseJobWindow();
  theLogMessage.FormatDump(m_link.m_status);
  m_composed = true;
  return result;
}

bool CDeviceDump::Dump(DWORD start, DWORD end, BYTE layout) {
  const CMcuInfo& info = m_document.m_mcuInfo;
  const DWORD diff = info.offsetDumpView == 1 ? static_cast<DWORD>(info.ramOffsetDiff1) : 0;
  const DWORD ramStart = start + diff, ramEnd = end + diff;
  if (layout > k10BitCells) {
    m_link.m_status = kStatusArgumentUnjust;
    return Finish_(false);
  }
  if (start % kRowCells != 0) {
    m_link.m_status = kStatusStartNotAllowed;
    return Finish_(false);
  }
  if ((end & 0xF) != 0xF) {
    m_link.m_status = kStatusEndNotAllowed;
    return Finish_(false);
  }
  if (!m_link.CheckRamRange(0, ramStart, ramEnd)) return Finish_(false);
  DWORD plane = 0;
  if (layout == k9BitCells) plane = kPlane9Bit;
  if (layout == k10BitCells) plane = kPlane10Bit;
  if (plane != 0 && ramEnd >= plane) {
    m_link.m_status = kStatusEndNotAllowed;
    return Finish_(false);
  }
  if (ShowsWindow() && !ShowCancelWindow(kCaption)) return false;

  const DWORD rows = (end - start + 1) / kRowCells;
  m_document.OutputLog(HeaderLine(layout), true);
  std::vector<WORD> low(kRowCells + 1), high(kRowCells + 1);
  for (DWORD row = 0; row < rows; ++row) {
    const DWORD offset = row * kRowCells;
    const DWORD first = ramStart + offset;
    if (!m_link.ReadRamData(first, first + kRowCells - 1, low.data())) return Finish_(false);
    if (plane != 0 &&
        !m_link.ReadRamData(first + plane, first + plane + kRowCells - 1, high.data()))
      return Finish_(false);
    m_document.OutputLog(RowLine(layout, start + offset, low.data(), high.data()), true);
    if (PollCancel()) break;
  }
  return Finish_(true);
}

bool CWinKVZDoc::Dump(DWORD start, DWORD end, BYTE layout, bool log) {
  CDeviceDump job(m_link, *this, m_ui.jobs, true);
  const bool ok = job.Dump(start, end, layout);
  if (log && job.Composed()) OutputLogMessage(true);
  return ok;
}
