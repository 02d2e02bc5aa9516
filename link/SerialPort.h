#pragma once
// The RS-232C port to the programmer: one serial line, COM1 to COM9.
//
// COMn names a device: the environment variable WINKVZ2_COMn when set, else
// the key COMn of the profile section [Linux Serial Ports] (for example
// COM1=/dev/ttyUSB0), else /dev/ttyS<n-1>.
//
// The port keeps no buffers and no time-outs of its own: settings, time-outs
// and error state belong to the line. The programmer link's RS-232C
// transport owns one port (link/LinkTransport.h); the document opens,
// closes and reads it through the link (CProgrammerLink::Port). The link's
// reply time-out is its own: SetTimeouts here sets the line's time-outs.
#include <memory>
#include <string>

#include "platform/SerialLine.h"
#include "platform/Types.h"

class CSerialPort {
 public:
  // Escape function codes (EscapeFunction).
  static constexpr int kSetXoff = 1;
  static constexpr int kSetXon = 2;
  static constexpr int kSetRts = 3;
  static constexpr int kClearRts = 4;
  static constexpr int kSetDtr = 5;
  static constexpr int kClearDtr = 6;
  static constexpr int kSetBreak = 8;
  static constexpr int kClearBreak = 9;

  // Purge flags (Purge). The aborts have nothing to do: every operation of
  // the port completes before it returns.
  static constexpr DWORD kPurgeTxAbort = 0x0001;
  static constexpr DWORD kPurgeRxAbort = 0x0002;
  static constexpr DWORD kPurgeTxClear = 0x0004;
  static constexpr DWORD kPurgeRxClear = 0x0008;

  // A port over the system's serial line.
  CSerialPort();
  // A port over the given line (tests pass a fake).
  explicit CSerialPort(std::unique_ptr<platform::ISerialLine> line);
  CSerialPort(const CSerialPort&) = delete;
  CSerialPort& operator=(const CSerialPort&) = delete;

  // Closes the port.
  ~CSerialPort();

  // Writes `count` bytes; `written` (may be null) receives the count that
  // went out. FALSE unless every byte was written.
  [[nodiscard]] bool Write(const void* buffer, DWORD count, DWORD* written = nullptr);
  // Sets the first byte of the buffer to 0, then reads up to `count` bytes
  // under the line's read time-outs; `read` (may be null) receives the count.
  [[nodiscard]] bool Read(void* buffer, DWORD count, DWORD* read = nullptr);
  // Reads the line state into every non-null output; on failure sets every
  // non-null output to 0 and returns FALSE. A lost line reports the
  // settings in force.
  [[nodiscard]] bool GetState(DWORD* baudRate, BYTE* byteSize, BYTE* parity, BYTE* stopBits);
  // Replaces exactly these four settings (parity 0 none, 1 odd, 2 even,
  // 3 mark, 4 space; stop bits 0 one, 1 one and a half, 2 two). When the
  // line refuses, its error state is cleared and the result is FALSE.
  [[nodiscard]] bool SetState(DWORD baudRate, BYTE byteSize, BYTE parity, BYTE stopBits);
  // The line's time-outs in milliseconds (see platform::LineTimeouts).
  bool SetTimeouts(DWORD readInterval, DWORD readMultiplier, DWORD readConstant,
                   DWORD writeMultiplier, DWORD writeConstant);

  // Opens COMn exclusively. Refuses n outside 1 to 9 (FALSE, nothing
  // changed). An open port is closed first. On failure the port is closed
  // and its number 0.
  [[nodiscard]] bool Open(unsigned portNumber);
  // FALSE when not open, or when closing failed. A lost line counts as
  // open.
  [[nodiscard]] bool Close();
  // One of the escape function codes above.
  [[nodiscard]] bool EscapeFunction(int function);
  // Any of the purge flags above.
  [[nodiscard]] bool Purge(DWORD flags);
  // Reads and clears the line's error bits (platform::kLineError*) and its
  // queue counts; either pointer may be null.
  [[nodiscard]] bool ClearError(DWORD* errors, platform::LineStatus* status);
  // Waits up to `milliseconds` for input: TRUE as soon as a byte is pending
  // or the line has an error to report, FALSE when the time ran out or the
  // port is closed. Reply waits use it with the time that is left.
  [[nodiscard]] bool WaitForInput(DWORD milliseconds);

  bool IsOpen() const { return m_line && m_line->IsOpen(); }
  // The open port's line hung up (its device went away), or could not be
  // opened again since: the port still stands for COMn, its device file and
  // the line settings in force, until ReopenLine brings it back or Close.
  bool IsLineLost() const;
  // A lost line is closed and its device file opened again, with the line
  // settings, time-outs and modem lines in force. TRUE at once when the
  // line is not lost. On failure the line stays lost and PortErrorText
  // says why.
  [[nodiscard]] bool ReopenLine();
  // TRUE once after ReopenLine brought a lost line back (the link then asks
  // the programmer whether it answers there); FALSE until it does again.
  bool TakeLineReopened();
  // The line opened again is taken for lost once more (the programmer does
  // not answer on it): the next ReopenLine opens its device file anew.
  void MarkLineLost() { m_lineLost = true; }
  DWORD PortNumber() const { return m_portNumber; }
  // The device that COMn names (see above); "" for n outside 1 to 9.
  static std::string DevicePath(unsigned portNumber);
  // Why the last open of the port (or of the USB programmer) failed, in the
  // system's words and naming the device ("/dev/ttyS0: No such file or
  // directory"); "" after an open that succeeded.
  const std::string& PortErrorText() const { return m_portError; }
  // The link's USB transport puts the reason of its open here ("" after an
  // open that succeeded), so that the one text tells why the last open
  // failed, whichever interface it was.
  void SetPortErrorText(const std::string& text) { m_portError = text; }

 private:
  bool Escape_(int function);
  // A line seen to hang up is closed at once and the port marked lost, so
  // that the device goes with its adapter and a replugged adapter comes back
  // under the same name for ReopenLine.
  void CloseIfHungUp_();

  std::string m_portError;
  std::unique_ptr<platform::ISerialLine> m_line;  // the port "handle"; closed when not open
  DWORD m_portNumber = 0;                         // 1 to 9 while open, else 0
  // What a lost line is opened again with.
  std::string m_devicePath;                       // the device file COMn named at Open
  platform::LineSettings m_settings;              // the last settings the line took
  bool m_haveSettings = false;
  platform::LineTimeouts m_timeouts = platform::kDefaultLineTimeouts;
  bool m_dtr = false, m_rts = false;              // raised by EscapeFunction
  bool m_lineLost = false;  // closed after a hang-up and not opened again yet
  bool m_lineReopened = false;  // opened again after a hang-up (TakeLineReopened)
};
