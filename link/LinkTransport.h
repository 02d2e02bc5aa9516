#pragma once
// The transports of the programmer link: how one exchange moves its frame,
// its reply and its RAM data over the interface in force. The link picks
// the transport of the host's interface type on every exchange; both work
// on the link's own line, device and buffers, so a switch of interface
// between exchanges needs nothing more.
#include <cstddef>
#include <string>

#include "platform/Types.h"

class CProgrammerLink;

class ILinkTransport {
 public:
  virtual ~ILinkTransport() = default;
  // Stores the reply time-out (ms) of this interface.
  virtual void SetReplyTimeout(DWORD milliseconds) = 0;
  // Makes the line or device ready for a frame. FALSE with the status word
  // set when it cannot be.
  virtual bool OpenExchange() = 0;
  // Ends the exchange (the device is closed; nothing on a line).
  virtual void CloseExchange() = 0;
  // Sends n characters of a frame. FALSE when they did not go out.
  virtual bool SendFrame(const char* frame, std::size_t n) = 0;
  // Receives one reply from `start` to `end`; the status word tells how.
  virtual bool ReceiveReply(std::string& reply, char start, char end) = 0;
  // Sends the data phase of a RAM write; sets the status word.
  virtual bool SendRamData(const BYTE* data, DWORD count) = 0;
  // The most bytes one read data phase carries.
  virtual DWORD MaxRamRead() const = 0;
  // Starts the data phase of a RAM read whose reply came (the pause is
  // the one a USB device wants when asked).
  virtual bool StartRamRead(bool pause) = 0;
  // Receives `count` bytes of a RAM read into count + 1 cells.
  virtual bool ReceiveRamData(WORD* cells, DWORD count) = 0;
  // Leaves a data phase that broke off (m_dataPhaseOpen is set).
  virtual void LeaveDataPhase() = 0;
};

// RS-232C: frames go out in one write, replies come in a character at a
// time; a line that hung up is opened again before the next frame.
class CSerialLinkTransport final : public ILinkTransport {
 public:
  explicit CSerialLinkTransport(CProgrammerLink& link) : m_link(link) {}
  void SetReplyTimeout(DWORD milliseconds) override;
  bool OpenExchange() override;
  void CloseExchange() override {}
  bool SendFrame(const char* frame, std::size_t n) override;
  bool ReceiveReply(std::string& reply, char start, char end) override;
  bool SendRamData(const BYTE* data, DWORD count) override;
  DWORD MaxRamRead() const override;
  bool StartRamRead(bool pause) override;
  bool ReceiveRamData(WORD* cells, DWORD count) override;
  void LeaveDataPhase() override;

 private:
  CProgrammerLink& m_link;
};

// USB: every exchange opens the programmer's device and its last reply
// closes it; replies are 64-byte packets, data phases go through the pipes.
class CUsbLinkTransport final : public ILinkTransport {
 public:
  explicit CUsbLinkTransport(CProgrammerLink& link) : m_link(link) {}
  void SetReplyTimeout(DWORD milliseconds) override;
  bool OpenExchange() override;
  void CloseExchange() override;
  bool SendFrame(const char* frame, std::size_t n) override;
  bool ReceiveReply(std::string& reply, char start, char end) override;
  bool SendRamData(const BYTE* data, DWORD count) override;
  DWORD MaxRamRead() const override;
  bool StartRamRead(bool pause) override;
  bool ReceiveRamData(WORD* cells, DWORD count) override;
  void LeaveDataPhase() override;

 private:
  CProgrammerLink& m_link;
};
