#pragma once
// The programmer link: every command to the KVZ-S2 programmer passes through
// it. It lays out command frames of ASCII hexadecimal characters, hands them
// to the transport of the active interface (RS-232C through the serial port
// it derives from, or USB through pipelink), checks the reply frames and
// keeps the status word of the last command (link/LinkStatus.h).
//
// Command frame (host to programmer), upper-case hexadecimal:
//   "(" LL CC P... SS ")"
//   LL  number of bytes after LL: P/2 + 2 (command code, parameter bytes, SS)
//   CC  command code
//   P   parameter bytes, two digits each; the first is the command's
//       sub-command or type byte, and every command has one
//   SS  checksum
// Reply frame (programmer to host):
//   "[" LL CC P0 STST data... SS "]", 2 * LL + 4 characters
//   characters 3-4 echo the command code, 5-6 the first parameter byte,
//   7-10 the 16-bit status, data byte k at 11 + 2k.
// Checksum: two's complement of the sum of the byte values from LL up to
// the byte before SS, modulo 256 (LL + bytes + SS is 0 modulo 256).
//
// One command: SetTimeouts(0, 0, reply time-out, 0, 0); a packet builder
// formats the parameter text, BuildFrame, SendFrame; when that succeeded
// ReceiveReply(reply, true), which checks the reply and sets the status
// word; the command reads its data fields with GetReplyField and returns
// whether the status word is below 0x100.
//
// Reading reply fields: GetReplyField(position, digits, value) reads the
// last reply and is the reader for command methods. A field that lies
// beyond the reply's data bytes reads as 0 and gives FALSE; when the reply
// reported success the status word becomes 0xB500 (so a command never
// returns a value that was never sent), after an error reply the
// programmer's status stands.
#include <cstddef>
#include <memory>
#include <string>

#include "link/LinkStatus.h"
#include "link/SerialPort.h"
#include "platform/Types.h"
#include "usb/pipelink.h"

class CProgrammerLink : public CSerialPort {
 public:
  // Sizes the programmer's protocol works in.
  static constexpr std::size_t kTextSize = 310;          // last reply / last sent frame, with NUL
  static constexpr std::size_t kReplySize = 300;         // longest reply in characters
  static constexpr std::size_t kFrameSize = 256;         // command frame, with NUL
  static constexpr std::size_t kMaxParameterChars = 248; // parameter text of one frame
  static constexpr std::size_t kMinReplyChars = 14;      // reply without data bytes
  static constexpr std::size_t kSendBufferSize = 6144;   // data phase, host to programmer
  static constexpr std::size_t kUsbReadBufferSize = 1025;
  static constexpr std::size_t kUsbWriteBufferSize = 257;
  static constexpr std::size_t kUsbReplyPacket = 64;
  static constexpr std::size_t kUsbChunk = 256;
  static constexpr BYTE kAck = 0x06;
  static constexpr DWORD kDefaultReplyTimeout = 7000;    // until a command sets its own

  // Port closed, texts empty, counters 0, USB closed, send buffer allocated.
  CProgrammerLink();
  // The same over the given serial line (tests pass a fake).
  explicit CProgrammerLink(std::unique_ptr<platform::ISerialLine> line);
  // Frees the buffers and closes the USB device; the port closes with the base.
  ~CProgrammerLink() override;

  // ---- Frames and replies ----

  // Builds the command frame of `command` with `parameters` into `frame`
  // and sets the expected echo from it. Refuses (FALSE, frame empty, status
  // 0x2004) a command code above 0xFF and a parameter text that is longer
  // than 248 characters, of odd length or not hexadecimal, so that no field
  // is wider than its layout; builders then send nothing.
  bool BuildFrame(unsigned command, std::string& frame, const std::string& parameters);
  // Checksum of a text of hexadecimal pairs (a trailing single digit counts
  // as a pair of its own); 0 for an empty text.
  static BYTE FrameChecksum(const std::string& text);
  // FrameChecksum over reply characters 1 to length - 4.
  static BYTE ReplyChecksum(const std::string& reply);
  // Checks a reply and sets the status word: shorter than 14 characters or
  // not 2 * LL + 4 long: 0xB500 and the reply in a message box captioned
  // "Error:"; a non-hexadecimal character between "[" and "]": 0xB400; echo
  // differing from characters 3 to 6 of the last sent frame: 0xB600; wrong
  // checksum: 0xB700; otherwise the reply's status. TRUE when below 0x100.
  bool CheckReply(const std::string& reply);
  // Value of `count` hexadecimal digits at character `offset` (0 when count
  // is 0). Digits beyond the end of the text are not read.
  static unsigned GetHexField(const std::string& text, std::size_t offset, std::size_t count);
  // The checked reader of the last reply's fields (see the top of the file).
  bool GetReplyField(std::size_t position, std::size_t digits, DWORD& value);
  // TRUE when `digits` characters at `position` lie within the last reply's
  // header and data bytes (before its checksum).
  bool HasReplyField(std::size_t position, std::size_t digits) const;

  // Sum of the byte values of the text's whole hexadecimal pairs (a
  // trailing single digit is ignored).
  static int SumHexTextBytes(const std::string& hexText);
  // Sum of the first n bytes of the send buffer (n is limited to its size);
  // 0 for n <= 0.
  int SumSendBufferBytes(int n) const;

  // Keep the texts within their 310-character areas.
  void SetLastReply(const std::string& reply);
  void SetLastSentFrame(const std::string& frame);

  // ---- Transport ----

  // Stores the read constant as the reply time-out of the active interface;
  // the other values and the line's own time-outs are left alone. TRUE.
  bool SetTimeouts(DWORD readInterval, DWORD readMultiplier, DWORD readConstant,
                   DWORD writeMultiplier, DWORD writeConstant) override;
  // Sends `length` characters of the frame (all when longer than the frame)
  // over the active interface.
  bool SendFrame(const std::string& frame, std::size_t length = std::string::npos);
  // Receives one reply (at most 300 characters) over the active interface;
  // on USB closes the device afterwards when asked; keeps it as the last
  // reply and checks it.
  bool ReceiveReply(std::string& reply, bool closeAfter);
  bool ReceiveReplySerial(std::string& reply, char start, char end);
  // Waits until the input queue holds `count` bytes, then reads them.
  bool ReadSerialBytes(void* destination, DWORD count, DWORD* countRead = nullptr);
  bool ReceiveReplyUsb(std::string& reply, char start, char end);
  bool OpenUsb();
  void CloseUsb();
  bool WritePipe(const BYTE* bytes, DWORD count);
  bool WriteZeroLengthPacket();
  // Reads `count` bytes (at most 1025) into the read buffer and widens them
  // into `cells`, followed by a cell of 0 (count + 1 cells).
  bool ReadPipe(WORD* cells, DWORD count);
  bool SendRamDataHex(const std::string& hexText);
  bool SendRamDataBinary(DWORD count);
  bool ReceiveRamDataSerial(WORD* cells, DWORD count);
  bool ReceiveRamDataUsb(WORD* cells, DWORD count);
  bool EndRamWrite();
  bool EndRamWriteChecked(DWORD expectedSum);

  // TRUE while the active interface (of the device information in force)
  // is USB.
  bool IsUsbActive() const;
  BYTE* SendBuffer() { return m_sendBuffer.get(); }
  const BYTE* SendBuffer() const { return m_sendBuffer.get(); }

  // ---- State (read and written by the document, dialogs and scripts) ----

  std::string m_lastReply;         // last reply that passed the transport; "" after a failed receive
  std::string m_lastSentFrame;     // last frame sent; "" after a failed send
  DWORD m_lastResult = 0;          // 32-bit sum kept by the sum-reading commands
  DWORD m_status = 0;              // status word of the last command
  std::unique_ptr<BYTE[]> m_sendBuffer;  // kSendBufferSize bytes of a sending data phase
  int m_lockStatus = 0;            // lock-bit state of the last block-set command
  int m_bpStatus = 0;              // protect-bit state of the last B.P. bit command
  DWORD m_usbReplyTimeout = kDefaultReplyTimeout;  // ms, while the interface is USB
  DWORD m_expectedEcho = 0;        // characters 3 to 6 of the frame being sent, as a number
  int m_usbSlot = -1;              // open USB device, -1 when closed
  UUSBD_PIPE m_readPipe = UUSBD_INVALID_PIPE;   // programmer to host, while open
  UUSBD_PIPE m_writePipe = UUSBD_INVALID_PIPE;  // host to programmer, while open
  std::unique_ptr<BYTE[]> m_readBuffer;   // kUsbReadBufferSize bytes while the device is open
  std::unique_ptr<BYTE[]> m_writeBuffer;  // kUsbWriteBufferSize bytes while the device is open
  DWORD m_serialReplyTimeout = kDefaultReplyTimeout;  // ms, while the interface is RS-232C
};
