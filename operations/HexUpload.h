#pragma once
// The HEX upload: a range of programmer RAM read through the programmer
// link and written to a HEX file, as Intel HEX with segment records ("Intel
// expansion HEX format") or as Motorola S records ("Motorola S format"):
// upper-case digits, CR LF line ends, no S0 record.
//
// The file is written into a temporary file in the target's folder and
// renamed over the target only when the whole range was read and written;
// a failed or cancelled upload leaves an existing file exactly as it was
// and no partial file behind.
//
// RS-232C: one read command for the first partial record (a start that is
// not a multiple of 16), then one for the rest, paced by one acknowledge
// byte per 16 bytes. USB: pieces of 256, 128, 64 and 16 bytes (and the
// rest), each under its own read command; with the newer firmware all
// whole 256-byte pieces under one streamed read command.
//
// Between pieces the progress window's events run; its Cancel stops the
// upload as a failure (kStatusNotExecuted).
#include <string>

#include "device/McuInfo.h"
#include "link/ProgrammerLink.h"
#include "operations/CancelableOperation.h"
#include "platform/TextFile.h"
#include "platform/Types.h"

class CHexUpload : public CCancelableOperation {
 public:
  // `info`: the device information in force (interface and firmware flags).
  CHexUpload(CProgrammerLink& link, const CMcuInfo& info, IJobWindows* windows, bool showWindow);

  static constexpr BYTE kIntel = 0;
  static constexpr BYTE kMotorola = 1;
  // The highest file address that segment records can express.
  static constexpr DWORD kIntelTop = 0xFFFFF;

  // start .. end (inclusive) are file addresses; RAM is read at those plus
  // `offset` (unsigned 32-bit, it wraps). `log`: a file that cannot be
  // created composes the result text (the other failures always do).
  [[nodiscard]] bool Run(const std::string& path, DWORD start, DWORD end, DWORD offset, BYTE format,
                         bool log);

 private:
  [[nodiscard]] bool Run_(const std::string& path, DWORD start, DWORD end, DWORD offset,
                          BYTE format, bool log);
  // One record of `count` bytes at file address `address`.
  void Record_(DWORD address, const WORD* cells, DWORD count);
  void Ends_();
  // The next `count` bytes of the read data phase into count + 1 cells,
  // through the link's transport (on RS-232C after an acknowledge byte, at
  // which the programmer sends them).
  [[nodiscard]] bool ReadPiece_(WORD* cells, DWORD count);
  // The first record of a start that is not a multiple of 16, under a read
  // command of its own; FALSE on a failure or a cancel.
  [[nodiscard]] bool FirstRecord_(DWORD& address, DWORD& done, DWORD length, DWORD offset);
  [[nodiscard]] bool ReadSerial_(DWORD start, DWORD length, DWORD offset);
  [[nodiscard]] bool ReadUsb_(DWORD start, DWORD length, DWORD offset);
  // A piece of `count` cells into records from `address` on.
  void Records_(DWORD address, const WORD* cells, DWORD count);
  // After a cancel inside a serial read command: the rest of its data is
  // let go.
  void DrainSerial_();
  [[nodiscard]] bool Flush_(bool force);
  bool Fail_();  // always FALSE

  CProgrammerLink& m_link;
  const CMcuInfo& m_info;
  BYTE m_format = kIntel;
  DWORD m_end = 0;
  bool m_anyS1 = false, m_anyS2 = false, m_anyS3 = false;
  std::string m_text;  // records not yet written to the file
  platform::AtomicFileWriter m_file;
  bool m_writeFailed = false;
};
