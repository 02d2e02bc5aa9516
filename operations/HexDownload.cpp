#include "operations/HexDownload.h"

#include <cstdio>
#include <string_view>
#include <vector>

#include "device/HexRecords.h"
#include "link/LinkStatus.h"
#include "link/LogMessage.h"
#include "operations/WinKVZDoc.h"
#include "platform/Clock.h"
#include "platform/Format.h"
#include "platform/Paths.h"
#include "platform/RegularFile.h"
#include "platform/Strings.h"

namespace {

constexpr char kHxwHeader[] = "KVZ-RC HXW file.";
constexpr char kProgressMessage[] = "The file is downloading...";
constexpr char kProgressCaption[] = "Download progression";

// HXW layout.
constexpr std::size_t kHxwStartAt = 18;
constexpr std::size_t kHxwEndAt = 27;
constexpr std::size_t kHxwKindAt = 37;
constexpr std::size_t kHxwDataAt = 512;
constexpr char kHxwKind9Bit = '1';
constexpr char kHxwKind10Bit = '3';
constexpr BYTE kDumpMode9Bit = 3;
constexpr BYTE kDumpMode10Bit = 4;

constexpr DWORD kNoAddress = 0xFFFFFFFF;

bool AllHex(std::string_view s) {
  for (const char c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

// The line's characters at pos .. pos + width, all hexadecimal digits.
bool HexAt(std::string_view line, std::size_t pos, std::size_t width) {
  return pos + width <= line.size() && AllHex(line.substr(pos, width));
}

}  // namespace

CHexDownload::CHexDownload(CProgrammerLink& link, const CMcuInfo& info, IJobWindows* windows,
                           bool showWindow)
    : CCancelableOperation(windows, showWindow), m_link(link), m_info(info) {}

bool CHexDownload::Fail_(DWORD status, bool composeText) {
  if (status != 0) m_link.m_status = status;
  if (m_log) CloseJobWindow();
  if (composeText)
    theLogMessage.FormatDownload(m_link.m_status, m_info, m_path,
                                 static_cast<int>(platform::Seconds() - m_startSeconds));
  return false;
}

bool CHexDownload::Download(const std::string& path, DWORD offset, bool log) {
  m_path = path;
  m_log = log;
  m_startSeconds = platform::Seconds();
  std::string first;
  {
    hexrec::LineReader reader;
    if (!reader.Open(path)) return Fail_(kStatusFileOpenFailed, log);
    std::string_view line;
    if (reader.Next(line)) first = std::string(line);
  }
  if (!first.empty() && platform::EqualsNoCase(first, kHxwHeader))
    return DownloadHxw_(path, offset, log);
  if (!first.empty() && (first[0] == ':' || first[0] == 'S')) return DownloadText_(path, offset, log);
  return FailFormat_(1, hexrec::HexProblem::kNoRecord);
}

bool CHexDownload::SendPending_(std::string& pending, DWORD nextAddress, DWORD offset) {
  const DWORD count = static_cast<DWORD>(pending.size() / 2);
  if (count == 0) {
    pending.clear();
    return true;
  }
  const DWORD address = nextAddress - count + offset;
  const bool ok = BeginWrite_(address, count) && m_link.SendRamDataHex(pending) &&
                  EndWrite_(static_cast<DWORD>(CProgrammerLink::SumHexTextBytes(pending)));
  pending.clear();
  return ok;
}

bool CHexDownload::FailCancelled_() {
  Fail_(kStatusNotExecuted, true);
  theLogMessage.error = CCancelableOperation::kCancelledText;
  theLogMessage.Compose();
  return false;
}

bool CHexDownload::FailFormat_(std::size_t line, hexrec::HexProblem problem) {
  Fail_(kStatusHexFormatError, true);
  theLogMessage.error += platform::Format(" Line %d: %s.\n", {static_cast<int>(line), hexrec::HexProblemText(problem)});
  theLogMessage.Compose();
  return false;
}

bool CHexDownload::DownloadText_(const std::string& path, DWORD offset, bool log) {
  // The whole file is read and checked, and its blocks gathered, before the
  // first RAM write: a file that is not right is refused whole and
  // programmer RAM stays as it was.
  struct Block {
    DWORD next;        // the address that continues the block
    std::string text;  // its bytes as hexadecimal digit pairs
    int progress;      // the bar's count once the block is sent
  };
  std::vector<Block> blocks;
  int progress = 0;
  int lines = 0;
  {
    hexrec::HexFileReader reader;
    if (!reader.Open(path)) {
      if (reader.Problem() == hexrec::HexProblem::kOpenFailed)
        return Fail_(kStatusFileOpenFailed, log);
      return FailFormat_(reader.Line(), reader.Problem());
    }
    const bool intel = reader.Intel();
    hexrec::HexRecord record;
    std::string pending;
    DWORD next = kNoAddress;
    DWORD base = 0;
    while (reader.Next(record)) {
      // Intel: every line counts, skipped ones too; S records: data records.
      if (intel) {
        progress = static_cast<int>(reader.Line());
        if (hexrec::IntelBaseOf(record, base)) continue;
      }
      if (!record.IsData()) continue;  // end, header, count and other records: reading goes on
      const DWORD address = (intel ? base : 0) + record.address;
      if (next == kNoAddress) next = address;
      if (address != next || pending.size() / 2 >= kBlockBytes) {
        if (!pending.empty()) blocks.push_back({next, std::move(pending), progress});
        pending.clear();
      }
      pending.append(record.data);
      next = address + record.Count();
      if (!intel) ++progress;
    }
    if (reader.Problem() != hexrec::HexProblem::kNone)
      return FailFormat_(reader.Line(), reader.Problem());
    if (!pending.empty()) blocks.push_back({next, std::move(pending), progress});
    lines = static_cast<int>(reader.Line());
    if (intel) progress = lines;
  }

  // Every block's RAM range, the offset applied, before the first write.
  for (const Block& block : blocks) {
    const DWORD count = static_cast<DWORD>(block.text.size() / 2);
    const DWORD address = block.next - count + offset;
    if (!m_link.CheckRamRange(0, address, address + count - 1)) return Fail_(0, log);
  }

  // The bar's range: the lines of the file.
  const int total = lines;
  if (log && ShowsWindow() && !ShowProgressWindow(kProgressMessage, kProgressCaption, 0, total, 0))
    return false;
  for (Block& block : blocks) {
    if (!SendPending_(block.text, block.next, offset)) return Fail_(0, log);
    if (log) SetProgress(block.progress);
    if (&block != &blocks.back() && PollCancel()) return FailCancelled_();
  }
  if (log) {
    SetProgress(progress);
    CloseJobWindow();
    theLogMessage.FormatDownload(m_link.m_status, m_info, m_path,
                                 static_cast<int>(platform::Seconds() - m_startSeconds));
  }
  return true;
}

bool CHexDownload::BeginWrite_(DWORD address, DWORD count) {
  if (!m_link.BeginRamWrite(address, count, true)) return false;
  m_wroteRam = true;
  return true;
}

bool CHexDownload::EndWrite_(DWORD sum) {
  if (m_link.EndRamWriteChecked(sum)) return true;
  // A good closing reply whose sum is not the block's: the data did not
  // arrive as sent, and the download says so (the boot download, without
  // a log, names its own error).
  if (m_log && IsStatusSuccess(m_link.m_status)) m_link.m_status = kStatusBadData;
  return false;
}

bool CHexDownload::BlocksFit_(DWORD address, std::uint64_t count) {
  for (std::uint64_t done = 0; done < count;) {
    const DWORD n = static_cast<DWORD>(count - done < kBlockBytes ? count - done : kBlockBytes);
    if (!m_link.CheckRamRange(0, address, address + n - 1)) return false;
    address += n;
    done += n;
  }
  return true;
}

bool CHexDownload::SendBuffer_(DWORD address, DWORD count) {
  return BeginWrite_(address, count) && m_link.SendRamDataBinary(count) &&
         EndWrite_(static_cast<DWORD>(m_link.SumSendBufferBytes(static_cast<int>(count))));
}

bool CHexDownload::DownloadHxw_(const std::string& path, DWORD offset, bool log) {
  std::FILE* file = platform::OpenRegularFileStream(path);
  if (!file) return Fail_(kStatusFileOpenFailed, log);
  struct Closer {
    std::FILE* f;
    ~Closer() { std::fclose(f); }
  } closer{file};

  char header[kHxwDataAt] = {};
  const std::size_t headerRead = std::fread(header, 1, sizeof header, file);
  const std::string_view head(header, headerRead);
  if (!HexAt(head, kHxwStartAt, 8) || !HexAt(head, kHxwEndAt, 8) || headerRead <= kHxwKindAt)
    return Fail_(kStatusHexFormatError, true);
  const char kind = header[kHxwKindAt];
  const BYTE dumpMode = m_info.GetDumpMode(m_info.selectedDevice);
  const bool fits = dumpMode == kDumpMode9Bit    ? kind == kHxwKind9Bit
                    : dumpMode == kDumpMode10Bit ? kind == kHxwKind10Bit
                                                 : kind != kHxwKind9Bit && kind != kHxwKind10Bit;
  if (!fits) return Fail_(kStatusHexFormatError, true);
  const DWORD first = hexrec::HexField(head, kHxwStartAt, 8);
  const DWORD last = hexrec::HexField(head, kHxwEndAt, 8);
  // A range that ends below its start, or data that the file does not
  // hold, is refused before anything is sent.
  if (last < first) return Fail_(kStatusHexFormatError, true);
  const std::uint64_t count = std::uint64_t{last} - first + 1;
  const bool words = kind == kHxwKind9Bit || kind == kHxwKind10Bit;
  std::fseek(file, 0, SEEK_END);
  const long size = std::ftell(file);
  if (size < 0 || static_cast<std::uint64_t>(size) < kHxwDataAt + count * (words ? 2 : 1))
    return Fail_(kStatusHexFormatError, true);

  // Every block's RAM range (both planes of words) before the first write.
  const bool nine = kind == kHxwKind9Bit;
  const DWORD plane = nine ? kPlane9Bit : kPlane10Bit;
  if (!BlocksFit_(first + offset, count) || (words && !BlocksFit_(first + offset + plane, count)))
    return Fail_(0, log);

  const int total = static_cast<int>(words ? 2 * count : count);
  if (log && ShowsWindow() && !ShowProgressWindow(kProgressMessage, kProgressCaption, 0, total, 0))
    return false;
  BYTE* buffer = m_link.SendBuffer();
  int progress = 0;
  if (!words) {
    std::fseek(file, static_cast<long>(kHxwDataAt), SEEK_SET);
    DWORD address = first + offset;
    for (std::uint64_t done = 0; done < count;) {
      const DWORD n = static_cast<DWORD>(count - done < kBlockBytes ? count - done : kBlockBytes);
      if (std::fread(buffer, 1, n, file) != n) return Fail_(kStatusHexFormatError, true);
      if (!SendBuffer_(address, n)) return Fail_(0, log);
      address += n;
      done += n;
      progress += static_cast<int>(n);
      if (log) SetProgress(progress);
      if (done < count && PollCancel()) return FailCancelled_();
    }
  } else {
    // Two byte planes: the low bits at the address, the high bits at the
    // plane distance above it.
    std::vector<BYTE> raw(2 * kBlockBytes);
    for (int high = 0; high < 2; ++high) {
      std::fseek(file, static_cast<long>(kHxwDataAt), SEEK_SET);
      DWORD address = first + offset + (high ? plane : 0);
      for (std::uint64_t done = 0; done < count;) {
        const DWORD n = static_cast<DWORD>(count - done < kBlockBytes ? count - done : kBlockBytes);
        if (std::fread(raw.data(), 1, 2 * n, file) != 2 * n) return Fail_(kStatusHexFormatError, true);
        for (DWORD i = 0; i < n; ++i) {
          const WORD word = static_cast<WORD>(raw[2 * i] | raw[2 * i + 1] << 8);
          if (high) buffer[i] = static_cast<BYTE>(nine ? word >> 8 : (word >> 5) & 0xFF);
          else buffer[i] = static_cast<BYTE>(nine ? word & 0xFF : word & 0x1F);
        }
        if (!SendBuffer_(address, n)) return Fail_(0, log);
        address += n;
        done += n;
        progress += static_cast<int>(n);
        if (log) SetProgress(progress);
        if ((done < count || !high) && PollCancel()) return FailCancelled_();
      }
    }
  }
  if (log) {
    CloseJobWindow();
    theLogMessage.FormatDownload(m_link.m_status, m_info, m_path,
                                 static_cast<int>(platform::Seconds() - m_startSeconds));
  }
  return true;
}

// ---- The document's downloads ----

bool CWinKVZDoc::Download(const std::string& path, bool log) {
  SetCurrentDirToExeDir();  // a name without a folder is one in the program folder
  CHexDownload job(m_link, m_mcuInfo, m_ui.jobs, true);
  m_pLogMessage->Clear();  // a job that composes nothing leaves no earlier text to log
  const bool ok = job.Download(path, static_cast<DWORD>(m_mcuInfo.ramOffsetDiff1), true);
  if (log && !m_pLogMessage->text.empty()) OutputLogMessage(true);
  // A download that failed or was cancelled after its first block has
  // changed programmer RAM too: the views show what is there now.
  if (ok || job.WroteRam()) UpdateAllViews(HINT_RAM_CHANGED);
  return ok;
}

bool CWinKVZDoc::DownloadAt(const std::string& path, DWORD offset) {
  CHexDownload job(m_link, m_mcuInfo, m_ui.jobs, true);
  const bool ok = job.Download(path, offset, false);
  // A block whose sum the programmer did not confirm leaves no error of
  // its own; the caller is told by a status that is not 0.
  if (!ok && IsStatusSuccess(m_link.m_status)) m_link.m_status = kStatusBootSumMismatch;
  return ok;
}
