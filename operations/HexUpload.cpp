#include "operations/HexUpload.h"

#include <cerrno>
#include <cstdint>
#include <vector>

#include "device/HexRecords.h"
#include "link/LinkStatus.h"
#include "link/LogMessage.h"
#include "operations/WinKVZDoc.h"
#include "platform/Clock.h"
#include "platform/Paths.h"

namespace {

constexpr char kProgressMessage[] = "RAM data is uploading...";
constexpr char kProgressCaption[] = "Upload progression";
constexpr char kLineEnd[] = "\r\n";
constexpr DWORD kRecordBytes = 16;
constexpr DWORD kUsbPiece = 256;
constexpr DWORD kSegmentSpan = 0x10000;
// Records are written to the file in pieces of about this size.
constexpr std::size_t kFlushBytes = 64 * 1024;
// RS-232C: the events run and Cancel is looked at every this many bytes.
constexpr DWORD kSerialPollBytes = 256;
// USB: inside one streamed read the events run every this many bytes.
constexpr DWORD kUsbPollBytes = 64 * 1024;
// After a cancel inside a serial read: quiet time that ends the draining,
// and the longest it may take.
constexpr DWORD kDrainQuietMs = 100;
constexpr int kDrainMaxRounds = 200;

}  // namespace

CHexUpload::CHexUpload(CProgrammerLink& link, const CMcuInfo& info, IJobWindows* windows,
                       bool showWindow)
    : CCancelableOperation(windows, showWindow), m_link(link), m_info(info) {}

// ---- Records ----

void CHexUpload::Record_(DWORD address, const WORD* cells, DWORD count) {
  BYTE data[kRecordBytes];
  for (DWORD i = 0; i < count; ++i) data[i] = static_cast<BYTE>(cells[i]);
  if (m_format == kIntel) {
    hexrec::AppendIntelRecord(m_text, 0x00, static_cast<WORD>(address & 0xFFFF), data, count);
    m_text += kLineEnd;
    // A segment record before the data of the next 64 KiB, when more follows.
    const DWORD next = address + count;
    if (next % kSegmentSpan == 0 && next - 1 < m_end) {
      const BYTE segment[2] = {static_cast<BYTE>((next >> 12) & 0xF0), 0};
      hexrec::AppendIntelRecord(m_text, 0x02, 0, segment, 2);
      m_text += kLineEnd;
    }
    return;
  }
  char kind = '3';
  if (address <= 0xFFFF) {
    kind = '1';
    m_anyS1 = true;
  } else if (address <= 0xFFFFFF) {
    kind = '2';
    m_anyS2 = true;
  } else {
    m_anyS3 = true;
  }
  hexrec::AppendSRecord(m_text, kind, address, data, count);
  m_text += kLineEnd;
}

void CHexUpload::Records_(DWORD address, const WORD* cells, DWORD count) {
  for (DWORD done = 0; done < count; done += kRecordBytes) {
    const DWORD n = count - done < kRecordBytes ? count - done : kRecordBytes;
    Record_(address + done, cells + done, n);
  }
}

void CHexUpload::Ends_() {
  if (m_format == kIntel) {
    m_text += ":00000001FF";
    m_text += kLineEnd;
    return;
  }
  if (m_anyS3) m_text += std::string("S70500000000FA") + kLineEnd;
  if (m_anyS2) m_text += std::string("S804000000FB") + kLineEnd;
  if (m_anyS1) m_text += std::string("S9030000FC") + kLineEnd;
}

bool CHexUpload::Flush_(bool force) {
  if (m_text.empty() || (!force && m_text.size() < kFlushBytes)) return !m_writeFailed;
  if (!m_file.Write(m_text)) m_writeFailed = true;
  m_text.clear();
  return !m_writeFailed;
}

// ---- Progress and cancel ----

void CHexUpload::DrainSerial_() {
  for (int round = 0; round < kDrainMaxRounds; ++round) {
    (void)m_link.Port().Purge(CSerialPort::kPurgeRxClear);  // best effort: drains what it can
    if (!m_link.Port().WaitForInput(kDrainQuietMs)) break;
  }
  (void)m_link.Port().Purge(CSerialPort::kPurgeRxClear);  // as above
}

bool CHexUpload::Fail_() {
  CloseJobWindow();
  return false;
}

// ---- Reading ----

bool CHexUpload::ReadPiece_(WORD* cells, DWORD count) {
  ILinkTransport& transport = m_link.Transport();
  return transport.StartRamRead(false) && transport.ReceiveRamData(cells, count);
}

bool CHexUpload::FirstRecord_(DWORD& address, DWORD& done, DWORD length, DWORD offset) {
  const DWORD first = address % kRecordBytes ? kRecordBytes - address % kRecordBytes : 0;
  if (first == 0) return true;
  const DWORD m = first < length ? first : length;
  WORD cells[kRecordBytes + 1];
  std::string reply;
  if (!m_link.BeginRamRead(address + offset, m, false) || !ReadPiece_(cells, m) ||
      !m_link.ReceiveReply(reply, true))
    return false;
  Record_(address, cells, m);
  address += m;
  done += m;
  if (!Flush_(false)) return false;
  SetProgress(static_cast<int>(done));
  return done == length || !PollCancel();
}

bool CHexUpload::ReadSerial_(DWORD start, DWORD length, DWORD offset) {
  std::vector<WORD> cells(kRecordBytes + 1);
  std::string reply;
  DWORD address = start, done = 0;
  if (!FirstRecord_(address, done, length, offset)) return false;
  if (done == length) return true;
  if (!m_link.BeginRamRead(address + offset, length - done, false)) return false;
  while (done < length) {
    const DWORD n = length - done < kRecordBytes ? length - done : kRecordBytes;
    if (!ReadPiece_(cells.data(), n)) return false;
    Record_(address, cells.data(), n);
    address += n;
    done += n;
    if (!Flush_(false)) return false;
    SetProgress(static_cast<int>(done));
    if (address % kSerialPollBytes == 0 && done < length && PollCancel()) {
      DrainSerial_();
      return false;
    }
  }
  return m_link.ReceiveReply(reply, true);
}

bool CHexUpload::ReadUsb_(DWORD start, DWORD length, DWORD offset) {
  std::vector<WORD> cells(kUsbPiece + 1);
  std::string reply;
  const bool newer = m_info.newerFirmware == 1;
  // Below 256 bytes: streamed for S records with the newer firmware.
  const bool streamedSmall = m_format == kMotorola && newer;
  DWORD address = start, done = 0;
  if (!FirstRecord_(address, done, length, offset)) return false;
  while (done < length) {
    const DWORD r = length - done;
    DWORD piece;
    bool streamed;
    if (r >= kUsbPiece) {
      piece = newer ? r - r % kUsbPiece : kUsbPiece;
      streamed = newer;
    } else {
      piece = r >= 128 ? 128 : r >= 64 ? 64 : r >= 16 ? 16 : r;
      streamed = streamedSmall;
    }
    if (!m_link.BeginRamRead(address + offset, piece, streamed)) return false;
    for (DWORD got = 0; got < piece;) {
      const DWORD n = piece - got < kUsbPiece ? piece - got : kUsbPiece;
      if (!ReadPiece_(cells.data(), n)) return false;
      Records_(address, cells.data(), n);
      address += n;
      got += n;
      done += n;
      if (!Flush_(false)) return false;
      SetProgress(static_cast<int>(done));
      // A streamed read can cover the whole range: the window is kept
      // painted inside it. The programmer sends the whole piece whatever
      // happens here, so a Cancel takes effect once the piece and its
      // reply are in.
      if (got < piece && got % kUsbPollBytes == 0) (void)PollCancel();  // taken after the piece
    }
    if (!m_link.ReceiveReply(reply, true)) return false;
    if (UserCancelled() || (done < length && PollCancel())) return false;
  }
  return true;
}

// ---- The upload ----

bool CHexUpload::Run(const std::string& path, DWORD start, DWORD end, DWORD offset, BYTE format,
                     bool log) {
  const bool ok = Run_(path, start, end, offset, format, log);
  if (!ok) m_file.Abandon();  // an existing file stays exactly as it was
  return ok;
}

bool CHexUpload::Run_(const std::string& path, DWORD start, DWORD end, DWORD offset, BYTE format,
                      bool log) {
  m_format = format == kMotorola ? kMotorola : kIntel;
  m_end = end;
  const std::int64_t started = platform::Seconds();
  auto compose = [&](int seconds) {
    theLogMessage.FormatUpload(m_link.m_status, m_info, path, m_format, start, end, seconds);
    return false;
  };
  if (!m_link.CheckRamRange(0, start + offset, end + offset)) return compose(0);
  // Segment records carry file addresses up to 0xFFFFF only: a range beyond
  // is refused before anything is read.
  if (m_format == kIntel && (start > kIntelTop || end > kIntelTop)) {
    m_link.m_status = start > kIntelTop ? kStatusStartNotAllowed : kStatusEndNotAllowed;
    return compose(0);
  }
  if (!m_file.Open(path)) {
    m_link.m_status = kStatusFileOpenFailed;
    if (log) compose(0);
    return false;
  }

  const DWORD length = end - start + 1;
  if (ShowsWindow() &&
      !ShowProgressWindow(kProgressMessage, kProgressCaption, 0, static_cast<int>(length), 0))
    return false;
  if (m_format == kIntel) {
    const BYTE segment[2] = {static_cast<BYTE>((start >> 12) & 0xF0), 0};
    m_text += hexrec::IntelRecord(0x02, 0, segment, 2);
    m_text += kLineEnd;
  }
  const bool serial = m_info.interfaceType == InterfaceType::kRs232c;
  const bool read = serial ? ReadSerial_(start, length, offset) : ReadUsb_(start, length, offset);
  if (!read) {
    Fail_();
    if (UserCancelled()) {
      m_link.m_status = kStatusNotExecuted;
      compose(static_cast<int>(platform::Seconds() - started));
      theLogMessage.error = CCancelableOperation::kCancelledText;
      theLogMessage.Compose();
      return false;
    }
    if (m_writeFailed) m_link.m_status = kStatusFileOpenFailed;
    return compose(0);
  }
  Ends_();
  if (!Flush_(true) || !m_file.Commit()) {
    Fail_();
    m_link.m_status = kStatusFileOpenFailed;
    return compose(0);
  }
  CloseJobWindow();
  compose(static_cast<int>(platform::Seconds() - started));
  return true;
}

// ---- The document's entry points ----

bool CWinKVZDoc::Upload(const std::string& path, DWORD start, DWORD end, int format, bool log) {
  SetCurrentDirToExeDir();  // a name without a folder is one in the program folder
  const DWORD offset =
      m_mcuInfo.offsetDumpView == 1 ? static_cast<DWORD>(m_mcuInfo.ramOffsetDiff1) : 0;
  CHexUpload job(m_link, m_mcuInfo, m_ui.jobs, true);
  m_pLogMessage->Clear();  // a job that composes nothing leaves no earlier text to log
  const bool ok = job.Run(path, start, end, offset, static_cast<BYTE>(format), log);
  if (log && !m_pLogMessage->text.empty()) OutputLogMessage(true);
  return ok;
}
