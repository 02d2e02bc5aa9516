#pragma once
// The HEX download: a file of Intel HEX records, Motorola S records or the
// binary HXW format into programmer RAM through the programmer link, block
// by block (begin, data phase, end with the programmer's 32-bit sum
// checked). The first line chooses the kind: "KVZ-RC HXW file." (without
// regard to case) HXW, ":" Intel, "S" Motorola.
//
// Every address is the record's address plus the offset, in unsigned
// 32-bit arithmetic (it wraps). A text file is read and checked whole
// before the first RAM write (device/HexRecords.h, the reader the scanner
// shares): a file with a line that is not right is refused with the format
// error (0x1400), the line named in the result text, and programmer RAM is
// untouched. Records after an end record are still downloaded. Before the
// first RAM write, too, every block's RAM range (the offset applied; both
// planes of a word file) is checked: a file that runs past the RAM is
// refused with the range error and nothing is written.
//
// Between blocks the progress window's events run; its Cancel stops the
// download after the current block as a failure (kStatusNotExecuted). Once
// the last block is in, the download is done: a Cancel then changes nothing.
#include <cstdint>
#include <string>

#include "device/HexRecords.h"
#include "device/McuInfo.h"
#include "link/ProgrammerLink.h"
#include "operations/CancelableOperation.h"
#include "platform/Types.h"

class CHexDownload : public CCancelableOperation {
 public:
  // `info`: the device information in force (the dump mode of the selected
  // device decides the HXW word kind).
  CHexDownload(CProgrammerLink& link, const CMcuInfo& info, IJobWindows* windows,
               bool showWindow);

  // `log` asks for the progress window and the result text (theLogMessage);
  // a format error composes its text in any case. TRUE when every block was
  // written and its sum confirmed.
  [[nodiscard]] bool Download(const std::string& path, DWORD offset, bool log);

  // TRUE once a block's RAM write began: programmer RAM may have changed,
  // even when the download failed or was cancelled later.
  [[nodiscard]] bool WroteRam() const { return m_wroteRam; }

  // Blocks grow to at least this many bytes before they are sent.
  static constexpr std::size_t kBlockBytes = 2048;
  // Distance of the high plane of 9-bit and 10-bit words in programmer RAM.
  static constexpr DWORD kPlane9Bit = 0x1000;
  static constexpr DWORD kPlane10Bit = 0x4000;

 private:
  [[nodiscard]] bool DownloadText_(const std::string& path, DWORD offset, bool log);
  [[nodiscard]] bool DownloadHxw_(const std::string& path, DWORD offset, bool log);
  // One block into RAM; the pending text is emptied.
  [[nodiscard]] bool SendPending_(std::string& pending, DWORD nextAddress, DWORD offset);
  // BeginRamWrite; once it succeeded, WroteRam().
  [[nodiscard]] bool BeginWrite_(DWORD address, DWORD count);
  // The RAM ranges of `count` bytes from `address` in the blocks they are
  // sent in; FALSE with the link's range error at the first that does not
  // fit.
  [[nodiscard]] bool BlocksFit_(DWORD address, std::uint64_t count);
  [[nodiscard]] bool SendBuffer_(DWORD address, DWORD count);
  // The closing reply of a block with its sum checked.
  [[nodiscard]] bool EndWrite_(DWORD sum);
  bool Fail_(DWORD status, bool composeText);  // always FALSE
  [[nodiscard]] bool FailFormat_(std::size_t line, hexrec::HexProblem problem);
  [[nodiscard]] bool FailCancelled_();

  CProgrammerLink& m_link;
  const CMcuInfo& m_info;
  std::string m_path;
  std::int64_t m_startSeconds = 0;
  bool m_log = false;
  bool m_wroteRam = false;
};
