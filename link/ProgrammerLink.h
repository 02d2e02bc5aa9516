#pragma once
// The programmer link: every command to the KVZ-S2 programmer passes through
// it. It lays out command frames of ASCII hexadecimal characters, hands them
// to the transport of the active interface (link/LinkTransport.h: RS-232C
// through the serial port that transport owns, or USB through pipelink),
// checks the reply frames and keeps the status word of the last command
// (link/LinkStatus.h). The link holds both transports; the document reaches
// the serial port through Port().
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
#include <cstdint>
#include <memory>
#include <string>

#include "link/CommandParams.h"
#include "link/LinkHost.h"
#include "link/LinkStatus.h"
#include "link/LinkTransport.h"
#include "link/SerialPort.h"
#include "platform/Types.h"

class CMcuDevice;
enum class InterfaceType;

class CProgrammerLink {
 public:
  // Sizes the programmer's protocol works in.
  static constexpr std::size_t kTextSize = 310;          // last reply / last sent frame, with NUL
  static constexpr std::size_t kReplySize = 300;         // longest reply in characters
  static constexpr std::size_t kFrameSize = 256;         // command frame, with NUL
  // "(" LL CC, the parameters, SS ")": eight characters beside the
  // parameters, and at most 255 characters in all, since the programmer's
  // 256-byte buffer holds the NUL too; parameters come in whole bytes.
  static constexpr std::size_t kFrameOverheadChars = 8;
  static constexpr std::size_t kMaxParameterChars =
      (kFrameSize - 1 - kFrameOverheadChars) / 2 * 2;  // 246
  static constexpr std::size_t kMinReplyChars = 14;      // reply without data bytes
  static constexpr std::size_t kSendBufferSize = 6144;   // data phase, host to programmer
  static constexpr std::size_t kUsbReadBufferSize = 1025;
  static constexpr std::size_t kUsbWriteBufferSize = 257;
  static constexpr std::size_t kUsbReplyPacket = 64;
  static constexpr std::size_t kUsbChunk = 256;
  static constexpr BYTE kAck = 0x06;
  static constexpr DWORD kDefaultReplyTimeout = 7000;    // until a command sets its own

  // The link of `host` (the document that makes it, or a test's fake),
  // which it keeps for its life: port closed, texts empty, counters 0, USB
  // closed, send buffer allocated.
  explicit CProgrammerLink(ILinkHost& host);
  // The same with its serial port over the given line (tests pass a fake).
  CProgrammerLink(ILinkHost& host, std::unique_ptr<platform::ISerialLine> line);
  CProgrammerLink(const CProgrammerLink&) = delete;
  CProgrammerLink& operator=(const CProgrammerLink&) = delete;
  // The USB device and the port close with their transports.
  ~CProgrammerLink();

  // ---- Frames and replies ----

  // Builds the command frame of `command` with `parameters` into `frame`
  // and sets the expected echo from it. Refuses (FALSE, frame empty, status
  // 0x2004) a command code above 0xFF and a parameter text that is longer
  // than 246 characters, of odd length or not hexadecimal, so that no field
  // is wider than its layout; builders then send nothing.
  [[nodiscard]] bool BuildFrame(unsigned command, std::string& frame,
                                const std::string& parameters);
  // Checksum of a text of hexadecimal pairs (a trailing single digit counts
  // as a pair of its own); 0 for an empty text.
  [[nodiscard]] static BYTE FrameChecksum(const std::string& text);
  // FrameChecksum over reply characters 1 to length - 4.
  [[nodiscard]] static BYTE ReplyChecksum(const std::string& reply);
  // Checks a reply and sets the status word: shorter than 14 characters or
  // not 2 * LL + 4 long: 0xB500 and the reply in a message box captioned
  // "Error:"; a non-hexadecimal character between "[" and "]": 0xB400; echo
  // differing from characters 3 to 6 of the last sent frame: 0xB600; wrong
  // checksum: 0xB700; otherwise the reply's status. TRUE when below 0x100.
  [[nodiscard]] bool CheckReply(const std::string& reply);
  // Value of `count` hexadecimal digits at character `offset` (0 when count
  // is 0). Digits beyond the end of the text are not read.
  [[nodiscard]] static unsigned GetHexField(const std::string& text, std::size_t offset,
                                            std::size_t count);
  // The checked reader of the last reply's fields (see the top of the file).
  [[nodiscard]] bool GetReplyField(std::size_t position, std::size_t digits, DWORD& value);
  // TRUE when `digits` characters at `position` lie within the last reply's
  // header and data bytes (before its checksum).
  [[nodiscard]] bool HasReplyField(std::size_t position, std::size_t digits) const;

  // Sum of the byte values of the text's whole hexadecimal pairs (a
  // trailing single digit is ignored).
  [[nodiscard]] static int SumHexTextBytes(const std::string& hexText);
  // GetHexField(text, offset, 2), fast for two digits (offset + 1 < size).
  [[nodiscard]] static unsigned HexPairAt(const std::string& text, std::size_t offset);
  // Sum of the first n bytes of the send buffer (n is limited to its size);
  // 0 for n <= 0.
  [[nodiscard]] int SumSendBufferBytes(int n) const;

  // Keep the texts within their 310-character areas.
  void SetLastReply(const std::string& reply);
  void SetLastSentFrame(const std::string& frame);

  // ---- Transport ----

  // Stores the read constant as the reply time-out of the active interface;
  // the other values and the line's own time-outs are left alone. TRUE.
  bool SetTimeouts(DWORD readInterval, DWORD readMultiplier, DWORD readConstant,
                   DWORD writeMultiplier, DWORD writeConstant);
  // The reply time-out (ms) kept for the interface.
  DWORD ReplyTimeout(InterfaceType type) const;
  // Sends `length` characters of the frame (all when longer than the frame)
  // over the active interface; a USB device left open when the interface in
  // force is RS-232C is closed first.
  [[nodiscard]] bool SendFrame(const std::string& frame, std::size_t length = std::string::npos);
  // Receives one reply (at most 300 characters) over the active interface;
  // on USB closes the device afterwards when asked; keeps it as the last
  // reply and checks it.
  [[nodiscard]] bool ReceiveReply(std::string& reply, bool closeAfter);
  [[nodiscard]] bool SendRamDataHex(const std::string& hexText);
  [[nodiscard]] bool SendRamDataBinary(DWORD count);
  // Brings the programmer out of a RAM write that broke off inside its data
  // phase (m_dataPhaseOpen): on RS-232C the line stays silent until the
  // programmer has surely given the phase up (its data time-out and a
  // margin from the break; once more when it sent something meanwhile),
  // then both directions are purged. Every
  // frame sent over RS-232C does this first. Nothing when no phase is open;
  // over USB only the mark goes (a new frame ends the phase there).
  void LeaveDataPhase();
  // Sets m_dataPhaseOpen and notes when.
  void MarkDataPhaseOpen();
  [[nodiscard]] bool EndRamWrite();
  [[nodiscard]] bool EndRamWriteChecked(DWORD expectedSum);

  // TRUE while the active interface (of the host's device information) is
  // USB.
  [[nodiscard]] bool IsUsbActive() const;
  // The transport of the active interface, chosen anew on every call. RAM
  // data is read through it: StartRamRead, then ReceiveRamData.
  ILinkTransport& Transport();
  // The RS-232C port (the serial transport's), whatever the interface: the
  // document opens, sets up, closes and reads it here. Its PortErrorText
  // also tells why the last open of the USB programmer failed.
  CSerialPort& Port() { return m_serialTransport.Port(); }
  const CSerialPort& Port() const { return m_serialTransport.Port(); }
  // TRUE while the USB device is open (between the frame of an exchange and
  // the reply that ends it).
  bool IsUsbDeviceOpen() const { return m_usbTransport.IsDeviceOpen(); }
  // The host's live device information, read anew on every call, and its
  // selected device record.
  CMcuInfo& Info() const { return m_host.McuInfo(); }
  CMcuDevice Selected() const;
  BYTE* SendBuffer() { return m_sendBuffer.get(); }
  const BYTE* SendBuffer() const { return m_sendBuffer.get(); }

  // ---- Command parameter packets ----
  // One builder per command layout: formats the parameter text (upper-case
  // hexadecimal, fields zero-padded to their widths, no separators), builds
  // the frame and sends it; the result is that of SendFrame. A builder sets
  // no time-out and waits for no reply. Sub-command, type, mode, flags and
  // algorithm bytes keep their low 8 bits, the data words of 0x30 and 0x8B
  // and the two words of 0x10/13 their low 16 bits, the sum of 0x88 its low
  // 8 bits; any other value too wide for its field is refused (FALSE,
  // status 0x2004, nothing sent) so that no field shifts its neighbours.

  // Reply time-outs (ms) the command methods set before sending.
  static constexpr DWORD kTimeoutSystem = 5000;        // 0x10 subs 00, 05-13, 7E, 7F, 82, 83, 8E, 8F
  static constexpr DWORD kTimeoutBaudRate = 2000;      // 0x10/01
  static constexpr DWORD kTimeoutVersion = 2000;       // 0x10/8B, 0x10/8C
  static constexpr DWORD kTimeoutRamChecksum = 30000;  // 0x30
  static constexpr DWORD kTimeoutRamCopy = 30000;      // 0x31 copy and move
  static constexpr DWORD kTimeoutRamTransfer = 5000;   // 0x32 write, read, streamed read
  static constexpr DWORD kTimeoutReadMemory = 30000;   // 0x32 read of ReadMemory
  static constexpr DWORD kTimeoutRamClear = 15000;     // 0x33
  static constexpr DWORD kTimeoutRamFind = 15000;      // 0x34
  static constexpr DWORD kTimeoutRamFill = 30000;      // 0x35
  static constexpr DWORD kTimeoutRamClearRange = 15000;  // 0x35 of RamClearRange
  static constexpr DWORD kTimeoutRamExchange = 60000;  // 0x36
  static constexpr DWORD kTimeoutFirmwareProgram = 60000;  // 0x53
  static constexpr DWORD kTimeoutDeviceEntry = 20000;  // 0x80
  static constexpr DWORD kTimeoutErase = 60000;        // 0x81
  static constexpr DWORD kTimeoutFlashRead = 60000;    // 0x82 read, sum, blank, verify
  static constexpr DWORD kTimeoutProgram = 60000;      // 0x83
  static constexpr DWORD kTimeoutBlockSet = 30000;     // 0x84
  static constexpr DWORD kTimeoutIdCollation = 30000;  // 0x85
  static constexpr DWORD kTimeoutBootRead = 30000;     // 0x86
  static constexpr DWORD kTimeoutBootVersion = 15000;  // 0x87
  static constexpr DWORD kTimeoutBootDownload = 30000; // 0x88
  static constexpr DWORD kTimeoutStatusRead = 5000;    // 0x89
  static constexpr DWORD kTimeoutCustomProgram = 15000;  // 0x8B
  static constexpr DWORD kTimeoutCustomRead = 15000;   // 0x8C
  static constexpr DWORD kTimeoutBpBitSet = 15000;     // 0x8D
  static constexpr DWORD kTimeoutCrcSumRead = 15000;   // 0x8E
  static constexpr DWORD kTimeoutCrcVerify = 60000;    // 0x8E of the CRC verify

  // First parameter bytes of the 0x10 sub-commands, 0x31 and 0x32.
  static constexpr BYTE kSubOutputVoltage = 0x00;
  static constexpr BYTE kSubBaudRate = 0x01;
  static constexpr BYTE kSubLockType = 0x05;
  static constexpr BYTE kSubClockTiming = 0x06;
  static constexpr BYTE kSubSystemParam07 = 0x07;
  static constexpr BYTE kSubMcuClock = 0x08;
  static constexpr BYTE kSubSystemParam09 = 0x09;
  static constexpr BYTE kSubPortOutput = 0x0D;
  static constexpr BYTE kSubGbdParam11 = 0x11;
  static constexpr BYTE kSubGbdParam12 = 0x12;
  static constexpr BYTE kSubGbdParam13 = 0x13;
  static constexpr BYTE kSubInitClear7E = 0x7E;
  static constexpr BYTE kSubInitClear7F = 0x7F;
  static constexpr BYTE kSubReadUnitCode = 0x82;
  static constexpr BYTE kSubReadRamSizeId = 0x83;
  static constexpr BYTE kSubMonitorVersion = 0x8B;
  static constexpr BYTE kSubSystemVersion = 0x8C;
  static constexpr BYTE kSubTargetVdd = 0x8E;
  static constexpr BYTE kSubPinContact = 0x8F;
  static constexpr BYTE kRamCopyType = 0x00;
  static constexpr BYTE kRamMoveType = 0x01;
  static constexpr BYTE kRamWriteType = 0x00;
  static constexpr BYTE kRamReadType = 0x01;
  static constexpr BYTE kRamStreamReadType = 0x03;
  static constexpr WORD kPortOutputTResetHiZ = 0x2000;

  // System command 0x10. Voltages are in 0.05 V (the tenths doubled).
  [[nodiscard]] bool PacketOutputVoltage(DWORD flags, DWORD vdd, DWORD vpp);
  [[nodiscard]] bool PacketOutputVoltageExt(DWORD flags, DWORD vdd, DWORD vpp, DWORD flags2,
                                            DWORD vdd2, DWORD vpp2);
  [[nodiscard]] bool PacketSystemByte(DWORD sub, DWORD value);
  [[nodiscard]] bool PacketLockType(DWORD lockType);
  [[nodiscard]] bool PacketClockTiming(DWORD code, DWORD clock);
  [[nodiscard]] bool PacketSystemParam07(DWORD value);
  [[nodiscard]] bool PacketMcuClock(DWORD clock);
  [[nodiscard]] bool PacketSystemParam09(DWORD value);
  [[nodiscard]] bool PacketSystemWord(DWORD sub, DWORD word);
  [[nodiscard]] bool PacketGbdParam11(DWORD value);
  [[nodiscard]] bool PacketGbdParam12(DWORD value);
  // word2 arrives with bit 15 already set by the caller when it asks for it.
  [[nodiscard]] bool PacketGbdParam13(DWORD word1, DWORD word2, DWORD b1, DWORD b2, DWORD b3);
  [[nodiscard]] bool PacketSystemCommand(DWORD sub);
  [[nodiscard]] bool PacketReadUnitCode();
  [[nodiscard]] bool PacketReadRamSizeId();
  [[nodiscard]] bool PacketReadMonitorVersion();
  [[nodiscard]] bool PacketReadSystemVersion();
  [[nodiscard]] bool PacketReadTargetVdd();
  [[nodiscard]] bool PacketCheckPinContact();

  // Programmer-RAM commands 0x30 to 0x36 and the firmware program 0x53.
  [[nodiscard]] bool PacketRamChecksum(DWORD sumType, DWORD start, DWORD length, DWORD data);
  [[nodiscard]] bool PacketRamCopy(DWORD source, DWORD destination, DWORD length);
  [[nodiscard]] bool PacketRamMove(DWORD source, DWORD destination, DWORD length);
  [[nodiscard]] bool PacketBeginRamWrite(DWORD start, DWORD length);
  [[nodiscard]] bool PacketBeginRamRead(DWORD start, DWORD length);
  [[nodiscard]] bool PacketStreamRamRead(DWORD start, DWORD length);
  [[nodiscard]] bool PacketRamClear(DWORD mode);
  [[nodiscard]] bool PacketRamFind(DWORD dataType, DWORD start, DWORD length, DWORD data);
  [[nodiscard]] bool PacketRamFill(DWORD dataType, DWORD start, DWORD length, DWORD data);
  [[nodiscard]] bool PacketRamExchange(DWORD start, DWORD length);
  [[nodiscard]] bool PacketFirmwareProgram(DWORD mode);

  // Device commands 0x80 to 0x8E.
  [[nodiscard]] bool PacketDeviceEntry(DWORD mode, DWORD address, DWORD algorithm);
  [[nodiscard]] bool PacketErase(DWORD eraseType, DWORD address, DWORD algorithm, DWORD length);
  [[nodiscard]] bool PacketFlashRead(DWORD type, DWORD start, DWORD ramAddress, DWORD length,
                                     DWORD algorithm, DWORD mapAddress);
  [[nodiscard]] bool PacketProgram(DWORD type, DWORD start, DWORD ramAddress, DWORD length,
                                   DWORD algorithm, DWORD mapAddress);
  [[nodiscard]] bool PacketBlockSet(DWORD mode, DWORD address, DWORD algorithm);
  // The ID text goes out as given; its byte count is its length / 2.
  [[nodiscard]] bool PacketIdCollation(DWORD idType, DWORD address, const std::string& idText,
                                       DWORD algorithm, DWORD option);
  [[nodiscard]] bool PacketBootRead(DWORD start, DWORD ramAddress, DWORD length, DWORD algorithm);
  [[nodiscard]] bool PacketBootVersion(DWORD algorithm);
  [[nodiscard]] bool PacketBootDownload(DWORD ramAddress, DWORD byteCount, DWORD byteSum,
                                        DWORD algorithm);
  [[nodiscard]] bool PacketStatusRead();
  [[nodiscard]] bool PacketCustomProgram(DWORD address, DWORD data, DWORD algorithm);
  [[nodiscard]] bool PacketCustomRead(DWORD address, DWORD algorithm);
  [[nodiscard]] bool PacketBpBitSet(DWORD mode, DWORD address, DWORD algorithm);
  [[nodiscard]] bool PacketCrcSumRead(DWORD start, DWORD length, DWORD algorithm);
  // (end of command parameter packets)

  // ---- System commands and the pin-contact check ----
  // Command 0x10 with its sub-command. Every member sets its reply time-out,
  // sends, receives the reply (USB closed afterwards) and returns TRUE when
  // the status word is below 0x100. A value that does not fit its field,
  // and a line speed outside the rate table, is refused before anything is
  // sent: status 0x2005 (0x2004 for a count). A failure that has no result
  // text of its own leaves the error text of its status in theLogMessage.
  // Voltages are tenths of a volt; the frame carries them doubled.

  // Rates of the line-speed indexes 0 to 7.
  static constexpr DWORD kLineRates[8] = {9600, 19200, 38400, 57600,
                                          115200, 230400, 460800, 921600};
  // The wait between sending the line-speed change and switching the port.
  static constexpr DWORD kLineSwitchWaitMs = 30;
  // Volts per unit of the target-voltage reading (1023 is 6.7 V).
  static constexpr double kTargetVddFactor = 5 * 0.0013098730223264983;
  // Index of a rate in kLineRates; FALSE for a rate not in the table.
  [[nodiscard]] static bool LineSpeedIndex(DWORD rate, BYTE& index);
  // Clock-timing code of the index in the low byte: 0x49, 0x24, 0x0E,
  // 0x07, 0x04, 0x03 for 0 to 5, 0x00 for any other.
  [[nodiscard]] static BYTE ClockTimingCode(DWORD index);

  // Sub 00; flags bit 0 VDD not 0, bit 1 VPP not 0. Result text when `log`.
  [[nodiscard]] bool SetOutputVoltage(int vdd, int vpp, bool log);
  [[nodiscard]] bool SetOutputVoltageExt(int vdd, int vpp, int vdd2, int vpp2, bool log);
  // Sub 01: sends at the current speed, waits 30 ms, switches the port to
  // the rate (8 data bits, no parity, 2 stop bits; 0xB000 when refused)
  // and receives the reply at the new speed.
  [[nodiscard]] bool ChangeBaudRate(DWORD rate);
  [[nodiscard]] bool SetLockType(DWORD lockType);                  // sub 05
  [[nodiscard]] bool SetClockTiming(DWORD index, DWORD value);     // sub 06, code of the index
  [[nodiscard]] bool SetClockTimingCode(DWORD code, DWORD value);  // sub 06, code as given
  [[nodiscard]] bool SetSystemParam07(DWORD value);                // sub 07
  [[nodiscard]] bool SetMcuClock(DWORD value);                     // sub 08
  [[nodiscard]] bool SetSystemParam09(DWORD value);                // sub 09 (1, 2 or 3)
  [[nodiscard]] bool SetPncOutput(DWORD outputWord, bool log);     // sub 0D
  [[nodiscard]] bool SetGbdParam11(DWORD value);                   // sub 11
  [[nodiscard]] bool SetGbdParam12(DWORD value);                   // sub 12
  // Sub 13: word2 goes out with bit 15 set when mode is 1; bit 15 is the
  // mode's, so word2 itself must fit in 15 bits.
  [[nodiscard]] bool SetGbdParam13(DWORD word1, int mode, DWORD word2, DWORD b1, DWORD b2,
                                   DWORD b3);
  // Sub 7E or 7F (any other sub-command is refused).
  [[nodiscard]] bool InitClear(DWORD sub);
  // Sub 82: the 16-bit MCU unit code; written only on success.
  [[nodiscard]] bool ReadUnitCode(WORD& code);
  // Sub 83: the RAM-size id; written only on success.
  [[nodiscard]] bool ReadRamSizeId(BYTE& id);
  // Subs 8B and 8C: "%01X.%02X.%02X" of the three reply bytes into the
  // monitor or the system version text of the device information.
  [[nodiscard]] bool ReadMonitorVersion();
  [[nodiscard]] bool ReadSystemVersion();
  // System version, then monitor version; the version result text when
  // both succeeded.
  [[nodiscard]] bool ReadVersions();
  // Sub 8E: volts = reading * kTargetVddFactor, valid only on success; the
  // result text always.
  [[nodiscard]] bool ReadTargetVdd(double& volts);

  // Pin contacts (sub 8F after the unit code). Silent form (report FALSE):
  // counts the defects of the pins the unit uses; defects give 0x5F00 with
  // the count in the device information. Report form: the pin-contact
  // report as the result text; defects do not fail it. A pin read that
  // answers a non-zero status below 0x100 fails both forms with 0x5F00.
  [[nodiscard]] bool CheckPinContact(bool report);
  // Used pins (mask bit 1) whose state bit is 1, in the 12-digit pin text.
  [[nodiscard]] static BYTE CountContactDefects(const std::string& pinText, WORD dataMask,
                                                DWORD addressMask, BYTE extMask);
  // One report line: "OK  ", "NG  " or "----" for each of `pins` pins.
  [[nodiscard]] static std::string FormatPinLine(const std::string& lineFormat,
                                                 unsigned stateNibble, unsigned maskNibble,
                                                 int pins);
  // The lines of the data (4 digits), address (6 digits) and extended
  // address pins (2 digits).
  [[nodiscard]] static std::string FormatDataPinLines(const std::string& states, WORD mask);
  [[nodiscard]] static std::string FormatAddressPinLines(const std::string& states, DWORD mask);
  [[nodiscard]] static std::string FormatExtAddressPinLines(const std::string& states, BYTE mask);
  // (end of system commands)

  // ---- Programmer-RAM range checks, RAM commands and firmware program ----
  // Range checks: TRUE, or FALSE with a parameter error (0x2001 start,
  // 0x2002 end, 0x2003 room, 0x2004 order or length, 0x2005 data width);
  // a passing check leaves the status word as it was. The usable RAM is
  // ramStart .. ramDataEnd of the device information.

  // Word access exactly 1: even start, odd end. Then end >= start, and the
  // range within the usable RAM.
  [[nodiscard]] bool CheckRamRange(BYTE wordAccess, DWORD start, DWORD end);
  // Checksum types 2 (720 series) and 3 (4500 series) cap the end below
  // 0x1000 and 0x4000; then the tests of CheckRamRange without alignment.
  [[nodiscard]] bool CheckSeriesRamRange(BYTE sumType, DWORD start, DWORD end);
  // Dump modes 3 and 4: addresses at most 0xFFF / 0x3FFF, data at most
  // 0x1FF / 0x3FF; other devices pass.
  [[nodiscard]] bool CheckSeriesLimits(DWORD start, DWORD end, DWORD data);
  // `length` bytes fit between the destination and ramDataEnd.
  [[nodiscard]] bool CheckRamRoom(DWORD length, DWORD destination);
  // Flash range: alignment by the write unit ("WORD", "PAGE", "8BYTE",
  // "4BYTE", compared without case), order, the short-command length
  // (0xB019, 0xB01A: at most 255 bytes), and start and end within the
  // memory areas of the area (0 not BOOT, 1 BOOT, other: no area test).
  [[nodiscard]] bool CheckWriteUnitRange(DWORD start, DWORD end, const std::string& writeUnit,
                                         WORD command, int area);

  // RAM commands. Addresses are the caller's; in offset mode ("Offset Dump
  // Vew" 1) the members marked (offset) add ramOffsetDiff1 before the check
  // and the packet, and result texts show the caller's addresses. A failed
  // range check sends nothing. Cell buffers: a read of n = end - start + 1
  // bytes fills n + 1 cells (the bytes and a closing 0); the two-plane read
  // fills n words. No member returns with the USB device open, except a
  // successful BeginRamWrite or non-streamed BeginRamRead.

  // 0x30 (offset): sum types 0 BYTE, 1 WORD, 2 720 series, 3 4500 series,
  // 4 CRC (the data word is the CRC's, 0 for the others). `sum` is written
  // only on success; the result text when `log`.
  [[nodiscard]] bool RamChecksum(DWORD start, DWORD end, DWORD data, BYTE sumType, DWORD& sum,
                                 bool log);
  // 0x31 (offset): copy and move of source start .. end to the destination,
  // which lies below ramDataEnd with room for the length.
  [[nodiscard]] bool RamCopy(DWORD sourceStart, DWORD sourceEnd, DWORD destination);
  [[nodiscard]] bool RamMove(DWORD sourceStart, DWORD sourceEnd, DWORD destination);
  // 0x32/00: the caller sends the data and receives the closing reply
  // (SendRamDataHex / SendRamDataBinary, then EndRamWriteChecked / EndRamWrite).
  [[nodiscard]] bool BeginRamWrite(DWORD start, DWORD length, bool check);
  // 0x32/01, or 0x32/03 without any reply when streamed; the caller reads
  // the data and the closing reply.
  [[nodiscard]] bool BeginRamRead(DWORD start, DWORD length, bool streamed);
  // 0x32/01 with its data phase and closing reply; n + 1 cells. On USB one
  // read carries at most 1025 bytes; a longer range is refused (0x2004).
  [[nodiscard]] bool ReadRamData(DWORD start, DWORD end, WORD* cells);
  // Two ReadRamData, the high plane at +0x1000 (720 series) or +0x4000
  // (4500 series), combined into n data words.
  [[nodiscard]] bool ReadRamDataTwoPlanes(DWORD start, DWORD end, WORD* words, bool series720);
  // ReadRamData (offset) with the caller's type as the word-access flag.
  [[nodiscard]] bool ReadMemory(DWORD start, DWORD end, WORD* cells, BYTE type);
  // 0x33 with the mode byte (the document sends 1).
  [[nodiscard]] bool RamClear(DWORD mode);
  // 0x35 fill of start .. end with 0xFFFF, no offset and no range check;
  // the RAM clear result text.
  [[nodiscard]] bool RamClearRange(DWORD start, DWORD end, BYTE type);
  // 0x34 (offset) of the low 16 bits of data, types 0 BYTE, 1 WORD. The
  // found address (without the offset) goes into `found` when given.
  [[nodiscard]] bool RamFind(DWORD start, DWORD end, DWORD data, BYTE type, DWORD* found = nullptr);
  // 0x35 (offset) of the low 16 bits of data.
  [[nodiscard]] bool RamFill(DWORD start, DWORD end, DWORD data, BYTE type);
  // Two fills: the low bits at the address, the high bits in the plane at
  // +0x1000 (720 series: 8 + 1 bits) or +0x4000 (4500 series: 5 + 5 bits).
  [[nodiscard]] bool RamFillTwoPlanes(DWORD start, DWORD end, DWORD data, BYTE type,
                                      bool series720);
  // 0x36 (offset): the bytes of every word of start .. end (even, odd)
  // change places.
  [[nodiscard]] bool RamExchange(DWORD start, DWORD end);
  // 0x35 (offset) of the 16-bit value; no result text.
  [[nodiscard]] bool WriteMemory(DWORD start, DWORD end, DWORD data, BYTE type);
  // 0x53: 1 system program, other values firmware program.
  [[nodiscard]] bool FirmwareProgram(DWORD mode);
  // (end of RAM commands)

  // ---- Device entry, ID collation, preparation, boot, status and protection ----
  // Every member returns TRUE when the status word is below 0x100. A member
  // that fails without a result text of its own leaves the error text of
  // its status in theLogMessage, never the text of an earlier command.
  // Areas: 0 NORMAL, 1 BOOT. Operation codes: 0x81 erase, 0x83 program,
  // 0x84 block set, 0x85 ID collation and entry, 0x86-0x88 boot read,
  // version and download, 0x8B, 0x8C custom program and read, 0x8200 read,
  // 0x8210 blank check, 0x8220 verify, 0xFFFF device macro.
  //
  // Success details: the programmer answers entry on and ID collation with
  // 6 (all area erased), 0x16 (an ID check is necessary) or 0x26 (ID
  // matched, user boot area erasable). The single commands keep that
  // status for their caller; the sequences below give their result texts
  // with it and then leave 0, so that the guarded command that follows
  // (which refuses any status but 0) is not refused after a success.

  // Entry modes of 0x80 (the caller's low bits); DeviceEntry adds the flags.
  static constexpr DWORD kEntryOn = 0x00;
  static constexpr DWORD kEntryOff = 0x01;
  static constexpr DWORD kEntryOnWithId = 0x02;
  static constexpr DWORD kEntryFlagNoDeviceCheck = 0x04;  // script DEVICE CHECK OFF
  static constexpr DWORD kEntryFlagManualEntry = 0x10;    // "Device manual entry"
  // Option byte of 0x85 for the forced-erase ID code.
  static constexpr DWORD kIdOptionForcedErase = 0x20;
  // The wait between ending the entry and preparing again (re-entry blocks).
  static constexpr DWORD kReentryWaitMs = 500;

  // 0x80: the mode with its flags, the entry address and the algorithm.
  // DeviceEntry logs the 0x80 text, DeviceEntryOnOff the 0x8001/0x8002
  // text (when `log` is set).
  [[nodiscard]] bool DeviceEntry(DWORD entryAddress, DWORD algorithm, DWORD mode, bool log);
  [[nodiscard]] bool DeviceEntryOnOff(DWORD entryAddress, DWORD algorithm, DWORD mode, bool log);
  // 0x81 with the erase values of the area: output voltages first (when
  // not both 0), the erase result text on every path but a failed voltage
  // command. Refuses (earlier status, erase text, nothing sent) while the
  // status word is not 0.
  [[nodiscard]] bool Erase(DWORD eraseAddress, BYTE eraseType, const std::string& eraseTypeName,
                           int area);
  // 0x81 with the record's erase type, address, algorithm and length; adds
  // the elapsed seconds to the record. No voltages, no result text.
  [[nodiscard]] bool EraseSilent(CommandParams& params);

  // The entry-on sequence: unit code check (0xC000 on a mismatch), pin
  // pattern, output voltages or the target's VDD, clock, lock, MCU clock,
  // asynchronous clock and auto exchange settings as the device asks, then
  // DeviceEntry (the Reported twin: DeviceEntryOnOff) with mode 2 when
  // `withId` is set, else 0.
  [[nodiscard]] bool DeviceEntryOnSequence(DWORD entryAddress, DWORD pnc, int vdd, int vpp,
                                           int vdd2, int vpp2, DWORD algorithm, bool withId,
                                           bool log);
  [[nodiscard]] bool DeviceEntryOnSequenceReported(DWORD entryAddress, DWORD pnc, int vdd, int vpp,
                                                   int vdd2, int vpp2, DWORD algorithm, bool withId,
                                                   bool log);
  // The entry-on sequence of the preparation, pin pattern and voltages from
  // the block; no result text.
  [[nodiscard]] bool DeviceEntryOnShort(const BlockCommand& block, DWORD entryAddress,
                                        DWORD algorithm, bool withId);
  // The user's Device Entry On: the reported sequence with the device's
  // entry values when `doEntry` is set. The first four arguments are the
  // caller's (ID flag, ID address, ID code, generic boot flag) and are not
  // read: the sequence takes its values from the device record.
  [[nodiscard]] bool DeviceEntryOn(int hasIdCode, DWORD idAddress, const std::string& idCode,
                                   int genericBoot, bool doEntry, bool log);
  // Optional entry-on sequence (unreported, `log` passed on), the [ID
  // Comm.] voltages, then 0x85 with the built ID text; no result text.
  [[nodiscard]] bool IdCollationSilent(DWORD idAddress, const std::string& idText, bool entryFirst,
                                       bool log);
  // 0x85 with the 0x85 result text and its elapsed seconds. Refuses (FALSE,
  // nothing sent) while the status word holds an error class.
  [[nodiscard]] bool IdCollation(DWORD idAddress, const std::string& idText, bool unused = false);
  // The ID text 0x85 sends, upper case: bytes (two digits each) or, for the
  // 720 and 4500 series (dump mode 3, 4), 4-digit units. Not shortened.
  [[nodiscard]] std::string BuildIdCodeText(const std::string& idText);
  [[nodiscard]] std::string BuildIdCodeTextSeries(const std::string& idText, BYTE dumpMode);
  // Longest ID text (digits) that one 0x85 frame carries.
  static constexpr std::size_t kMaxIdTextChars = kMaxParameterChars - 18;
  // Entry off (mode 1, second entry algorithm) for an operation, then the
  // output voltages when the operation's voltage pair asks for them. Does
  // nothing on a device entered by hand; the Reported twin logs the entry.
  [[nodiscard]] bool EntryForOperation(DWORD operation, int area);
  [[nodiscard]] bool EntryForOperationReported(DWORD operation, int area, bool log);
  // Preparation before a flash command: init clear, pin contacts, automatic
  // ID collation, entry on, boot program, 4-bit protect checks.
  [[nodiscard]] bool PrepareDevice(const BlockCommand& block, DWORD operation);
  // Before every block command: OSD area selection, read-protect check.
  [[nodiscard]] bool PrepareBlockCommand(const BlockCommand& block);

  // 0x86 boot-area read into programmer RAM.
  [[nodiscard]] bool BootRead(DWORD start, DWORD end, DWORD ramAddress);
  // 0x87: the boot version (six digits kept as "%06x").
  [[nodiscard]] bool BootVersion();
  // Boot program download: when `checkVersion`, nothing is downloaded to a
  // device whose boot version is not older than the file's (its name's last
  // three characters); else the file goes into programmer RAM at
  // `ramAddress` and 0x88 hands it to the target. A file without data, or
  // whose lowest address lies above `ramAddress` (the offset would wrap),
  // fails with 0x1400, one of more than 0xFFFF bytes with 0x2004, before
  // anything is sent; a RAM write that fails without an error status (a
  // sum mismatch) fails with kStatusBootSumMismatch and sends no 0x88.
  [[nodiscard]] bool BootDownload(const std::string& path, DWORD ramAddress, bool checkVersion);
  // Unit code (0x10/82), then 0x89: the status register.
  [[nodiscard]] bool StatusRead();
  // 0x8B with the MemSet NORMAL algorithm.
  [[nodiscard]] bool ProtectBitWrite(DWORD address, DWORD data);
  [[nodiscard]] bool CustomProgram(DWORD address, DWORD data, int area);
  // 0x8C: one data word.
  [[nodiscard]] bool CustomRead(DWORD address, int area);
  [[nodiscard]] bool ChecksumRead(DWORD address, int area);
  // 0x8B of the checksum cut to the device's data width (9 bits for dump
  // mode 3, 10 bits for 4); the range is shown only.
  [[nodiscard]] bool ChecksumProgram(DWORD address, DWORD rangeStart, DWORD rangeEnd,
                                     DWORD checksum, int area);
  // 0x8C of the protect word; 0x5600 when the block lies below the series
  // limit and none of the "4bit Protect bit" bits are set. No result text.
  [[nodiscard]] bool CheckBlockReadProtect(DWORD protectAddress, DWORD blockAddress);
  // 0x8C of the protect word; 0xD000 when a protected area of the device's
  // "[Rom Protect]" list overlaps start..end. Leaves the list of protected
  // areas in the device information (protectListText). Not guarded.
  [[nodiscard]] bool CheckReadProtect(DWORD start, DWORD end, DWORD protectAddress);
  // 0x8D: the B.P. bit status goes into m_bpStatus.
  [[nodiscard]] bool BpBitSet(DWORD address, DWORD mode, int area);
  [[nodiscard]] bool DebugBpBitSet(DebugBitSetParams& params);
  // 0x84 with the record's values: the lock status goes into the record.
  [[nodiscard]] bool DebugBlockSet(DebugBitSetParams& params);
  // 0x8E: the CRC of start..end.
  [[nodiscard]] bool CrcSumRead(DWORD start, DWORD end);
  // 0x10/0D with the T_Reset Hi-Z word; its result text always.
  [[nodiscard]] bool SetTResetHiZ();
  // (end of entry commands)

  // ---- Erase walks, read, sum, blank check, verify, program and block set ----
  // Every member returns TRUE when the status word is below 0x100. A member
  // called while the status word is not 0 sends nothing and returns FALSE
  // (the members with a result text of their own report that status). A
  // failure never leaves an earlier command's text in theLogMessage: the
  // members without a result text of their own leave the error text of
  // their status there. A range whose end lies below its start, and an
  // erase whose block list from the document is empty, are refused before
  // anything is sent (0x2004, 0x5400).

  // Erase walks (0x81). The result texts are the erase text, or the text
  // with the lists "[Erase Block]" and "[Erase Error Block]" for a walk
  // that went through its blocks. The algorithm is the block-erase
  // algorithm of [Erase Comm. BOOT] for area 1, of NORMAL otherwise.

  // The erase text of the status word; a program defect (of the erase's
  // zero write) then leaves the host's link at 0x5D00.
  void ReportErase(int area, const std::string& description, int seconds);

  // Generic boot device: erase of one address between an opening and a
  // closing packet; a non-zero programmer detail of the erase becomes a
  // class (<< 8). The second argument is not read.
  [[nodiscard]] bool EraseByRecordType(DWORD eraseAddress, BYTE eraseType,
                                       const std::string& description, int area);
  // The script's erase with explicit type, address and algorithm.
  [[nodiscard]] bool DebugErase(DebugEraseParams& params);
  // Erase of the hexadecimal addresses of a list separated by ">" (at least
  // one ">"); empty tokens name no block. 0x5400 when no block is named.
  [[nodiscard]] bool EraseBlocks(const std::string& addressList, const std::string& description,
                                 int area);
  // The device's block-erase entries of the area whose erase address lies
  // within start .. end, block by block; class 0x53 is listed as an error
  // block and the walk goes on.
  [[nodiscard]] bool EraseBlockListNormal(DWORD start, DWORD end, const std::string& description,
                                          int area);
  // As EraseBlockListNormal for the blocks whose zero-write range begins or
  // ends within start .. end; each is zero-written by the document's
  // program first, then erased with its length. Every failure is fatal.
  [[nodiscard]] bool EraseBlockListBoot(DWORD start, DWORD end, const std::string& description,
                                        int area);
  // QzROM-type erase of every block-erase entry of the area (the range is
  // not consulted); a block answering class 0x53 is zero-written and
  // erased once more.
  [[nodiscard]] bool EraseBlockListWithProgram(DWORD start, DWORD end,
                                               const std::string& description, int area);
  // Generic boot device: the walk of EraseBlockListNormal between an
  // opening and a closing packet; 0x8051 is listed as an error block.
  [[nodiscard]] bool EraseBlockListAll(DWORD start, DWORD end, const std::string& description,
                                       int area);

  // Read, blank check, verify and program of the record's current block
  // (block start .. end, block RAM and map addresses, the record's
  // algorithm). Sums are accumulated into the record's data sum and kept
  // as the last result; elapsed seconds are added to the record's.
  [[nodiscard]] bool ReadDevice(CommandParams& params);
  [[nodiscard]] bool SumRead(CommandParams& params);  // 0x82/01, the sum read result text
  [[nodiscard]] bool BlankCheck(CommandParams& params, BYTE blankType);
  // With sumVerifyPending the accumulated sum (32 bits with dwordChecksum,
  // else 16) must equal sumVerifyValue, else 0x5E00.
  [[nodiscard]] bool Verify(CommandParams& params);
  // Type 0x80 with the zero-write flag 1. With sumVerifyPending the low
  // word of this reply's sum must equal sumVerifyValue, else 0x5E00.
  [[nodiscard]] bool Program(CommandParams& params);
  // The block forms for write unit 4 and 8: one packet per piece of
  // CMcuInfo::SplitRangeByUnit, the record's RAM and map addresses moving
  // on by each piece done; no expected-sum comparison.
  [[nodiscard]] bool ReadDeviceBlocks(CommandParams& params);
  [[nodiscard]] bool BlankCheckBlocks(CommandParams& params);
  [[nodiscard]] bool VerifyBlocks(CommandParams& params);
  [[nodiscard]] bool ProgramBlocks(CommandParams& params);
  // The script's forms with explicit values; each reports its result text.
  [[nodiscard]] bool DebugRead(DebugCommandParams& params);
  [[nodiscard]] bool DebugBlankCheck(DebugCommandParams& params);
  [[nodiscard]] bool DebugVerify(DebugCommandParams& params);
  [[nodiscard]] bool DebugProgram(DebugCommandParams& params);
  // Device-side sums of the range (CRC 0x8E, 0x82/01) or of the current
  // block (complement: 0x82/20) against the record's expected values:
  // 0xD100, 0xD200, 0xD300 when they differ.
  [[nodiscard]] bool VerifyCrcSum(CommandParams& params);
  [[nodiscard]] bool VerifyChecksum(CommandParams& params);
  [[nodiscard]] bool VerifyAllBlockChecksum(CommandParams& params);
  [[nodiscard]] bool VerifyComplementSum(CommandParams& params);
  // 0x82/01 of first .. last with the [Read Comm.] voltages and algorithm of
  // the area; the sum becomes the last result. The fourth argument is not
  // read.
  [[nodiscard]] bool SumReadRange(DWORD first, DWORD last, int area, DWORD unused = 0);
  // 0x84 lock bits of a block (mode 1 write, else read); the lock-bit
  // status of a good reply is kept.
  [[nodiscard]] bool BlockSet(DWORD blockAddress, int mode, const std::string& description,
                              int area);
  // Sends nothing: the device macro's result text of the status word.
  bool ReportDeviceMacro(DWORD start, DWORD end, int area, int seconds);
  // (end of flash commands)

  // ---- State (read and written by the document, dialogs and scripts) ----

  ILinkHost& m_host;               // the document (or a test's fake) the link works for
  std::string m_lastReply;         // last reply that passed the transport; "" after a failed receive
  std::string m_lastSentFrame;     // last frame sent; "" after a failed send
  DWORD m_lastResult = 0;          // 32-bit sum kept by the sum-reading commands
  DWORD m_status = 0;              // status word of the last command
  // A RAM write broke off inside its data phase (its first reply or its
  // data lost on the line, or no closing reply): the programmer may still
  // take every byte as data until its data time-out. Set by the RAM write
  // members, cleared by any reply that passes its checks and by whoever
  // waits the phase out.
  bool m_dataPhaseOpen = false;
  std::uint32_t m_dataPhaseBrokeAt = 0;  // tick count when m_dataPhaseOpen was set
  // The programmer's data time-out: it gives up a data phase that has had
  // no byte for this long (tests of a faster emulator shorten it).
  static constexpr DWORD kProgrammerDataTimeoutMs = 10000;
  DWORD m_programmerDataTimeout = kProgrammerDataTimeoutMs;
  std::unique_ptr<BYTE[]> m_sendBuffer;  // kSendBufferSize bytes of a sending data phase
  int m_lockStatus = 0;            // lock-bit state of the last block-set command
  int m_bpStatus = 0;              // protect-bit state of the last B.P. bit command
  DWORD m_expectedEcho = 0;        // characters 3 to 6 of the frame being sent, as a number

 private:
  // Last: they work on the state above. The USB device closes before the
  // port.
  CSerialLinkTransport m_serialTransport;
  CUsbLinkTransport m_usbTransport{*this};
};
