#pragma once
// The transports of the programmer link: how one exchange moves its frame,
// its reply and its RAM data over the interface in force. Each transport
// owns what its interface needs: the RS-232C transport the serial port and
// its reply time-out, the USB transport the open device, its pipes and
// buffers and its reply time-out. The link holds both and picks the
// transport of the host's interface type on every exchange, so a switch of
// interface between exchanges needs nothing more. The frame layout, the
// reply checks, the status word and the data-phase mark stay with the link;
// a transport sets the link's status word as it goes.
#include <cstddef>
#include <memory>
#include <string>

#include "link/SerialPort.h"
#include "platform/SerialLine.h"
#include "platform/Types.h"
#include "usb/pipelink.h"

class CProgrammerLink;

// What both transports keep: the link they work for and the reply time-out
// of their interface.
class ILinkTransport {
 public:
  virtual ~ILinkTransport() = default;
  ILinkTransport(const ILinkTransport&) = delete;
  ILinkTransport& operator=(const ILinkTransport&) = delete;
  // The reply time-out (ms) of this interface.
  void SetReplyTimeout(DWORD milliseconds) { m_replyTimeout = milliseconds; }
  DWORD ReplyTimeout() const { return m_replyTimeout; }
  // Makes the line or device ready for a frame. FALSE with the status word
  // set when it cannot be.
  [[nodiscard]] virtual bool OpenExchange() = 0;
  // Ends the exchange (the device is closed; nothing on a line).
  virtual void CloseExchange() = 0;
  // Sends n characters of a frame. FALSE when they did not go out.
  [[nodiscard]] virtual bool SendFrame(const char* frame, std::size_t n) = 0;
  // Receives one reply from `start` to `end`; the status word tells how.
  [[nodiscard]] virtual bool ReceiveReply(std::string& reply, char start, char end) = 0;
  // Sends the data phase of a RAM write; sets the status word.
  [[nodiscard]] virtual bool SendRamData(const BYTE* data, DWORD count) = 0;
  // The most bytes one read data phase carries.
  virtual DWORD MaxRamRead() const = 0;
  // Starts the data phase of a RAM read whose reply came, or the next piece
  // of it (on the line the acknowledge byte; the pause is the one a USB
  // device wants when asked).
  [[nodiscard]] virtual bool StartRamRead(bool pause) = 0;
  // Receives `count` bytes of a RAM read into count + 1 cells (the bytes and
  // a closing 0); all cells 0 on failure.
  [[nodiscard]] virtual bool ReceiveRamData(WORD* cells, DWORD count) = 0;
  // Leaves a data phase that broke off (m_dataPhaseOpen is set).
  virtual void LeaveDataPhase() = 0;

 protected:
  explicit ILinkTransport(CProgrammerLink& link);

  CProgrammerLink& m_link;

 private:
  DWORD m_replyTimeout;  // ms
};

// RS-232C over the serial port it owns: frames go out in one write, replies
// come in a character at a time, each within the reply time-out; a line that
// hung up is opened again before the next frame.
class CSerialLinkTransport final : public ILinkTransport {
 public:
  // The port over `line`, closed.
  CSerialLinkTransport(CProgrammerLink& link, std::unique_ptr<platform::ISerialLine> line);
  [[nodiscard]] bool OpenExchange() override;
  void CloseExchange() override {}
  [[nodiscard]] bool SendFrame(const char* frame, std::size_t n) override;
  [[nodiscard]] bool ReceiveReply(std::string& reply, char start, char end) override;
  [[nodiscard]] bool SendRamData(const BYTE* data, DWORD count) override;
  DWORD MaxRamRead() const override;
  [[nodiscard]] bool StartRamRead(bool pause) override;
  [[nodiscard]] bool ReceiveRamData(WORD* cells, DWORD count) override;
  void LeaveDataPhase() override;

  CSerialPort& Port() { return m_port; }
  const CSerialPort& Port() const { return m_port; }

 private:
  // Before a frame goes out: a port whose line hung up is opened again on
  // its device file at the line settings in force (ReopenLine), a data
  // phase that broke off is left, and the programmer must answer a
  // system-version read there. FALSE when the device file cannot be opened
  // (0xB000) or the programmer does not answer (the status of that read),
  // with the reason for the error text (SetLineFailureReason); the port
  // stays lost, so the next frame tries again. TRUE at once otherwise.
  bool RestoreLine_();
  // Waits until the input queue holds `count` bytes, then reads them.
  bool ReadBytes_(void* destination, DWORD count);

  CSerialPort m_port;
  bool m_checkingLine = false;  // RestoreLine_'s own exchange is under way
};

// USB through pipelink: every exchange opens the programmer's device and its
// last reply closes it; replies are 64-byte packets, data phases go through
// the pipes in 256-byte chunks.
class CUsbLinkTransport final : public ILinkTransport {
 public:
  explicit CUsbLinkTransport(CProgrammerLink& link);
  // Closes the device.
  ~CUsbLinkTransport() override;

  [[nodiscard]] bool OpenExchange() override;
  void CloseExchange() override;
  [[nodiscard]] bool SendFrame(const char* frame, std::size_t n) override;
  [[nodiscard]] bool ReceiveReply(std::string& reply, char start, char end) override;
  [[nodiscard]] bool SendRamData(const BYTE* data, DWORD count) override;
  DWORD MaxRamRead() const override;
  [[nodiscard]] bool StartRamRead(bool pause) override;
  [[nodiscard]] bool ReceiveRamData(WORD* cells, DWORD count) override;
  void LeaveDataPhase() override;

  bool IsDeviceOpen() const { return m_slot != -1; }

 private:
  // Opens the device and its pipes; a device still open from an earlier
  // exchange is closed first. The reason of a failure goes where the link's
  // port keeps why the last open failed.
  bool Open_();
  bool WritePipe_(const BYTE* bytes, DWORD count);
  // Reads `count` bytes (at most 1025) into the read buffer and widens them
  // into `cells`, followed by a cell of 0 (count + 1 cells).
  bool ReadPipe_(WORD* cells, DWORD count);

  int m_slot = -1;                              // open device, -1 when closed
  UUSBD_PIPE m_readPipe = UUSBD_INVALID_PIPE;   // programmer to host, while open
  UUSBD_PIPE m_writePipe = UUSBD_INVALID_PIPE;  // host to programmer, while open
  // kUsbReadBufferSize and kUsbWriteBufferSize bytes while the device is open.
  std::unique_ptr<BYTE[]> m_readBuffer;
  std::unique_ptr<BYTE[]> m_writeBuffer;
};
