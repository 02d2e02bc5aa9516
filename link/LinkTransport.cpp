// The link transport: frames and data phases over RS-232C or USB.
//
// Placeholder bodies until the transport is written: every exchange fails
// with 0xB000 (nothing set up) and sends nothing. SetTimeouts and the
// choice of the interface are final.
#include "device/McuInfo.h"
#include "link/LinkHost.h"
#include "link/ProgrammerLink.h"

bool CProgrammerLink::IsUsbActive() const {
  ILinkHost* host = LinkHost();
  return host && host->McuInfo().interfaceType == 0;
}

bool CProgrammerLink::SetTimeouts(DWORD, DWORD, DWORD readConstant, DWORD, DWORD) {
  if (IsUsbActive())
    m_usbReplyTimeout = readConstant;
  else
    m_serialReplyTimeout = readConstant;
  return true;
}

namespace {
bool NotSetUp(DWORD& status) {
  status = kStatusSetupFailed;
  return false;
}
}  // namespace

bool CProgrammerLink::SendFrame(const std::string&, std::size_t) {
  m_lastSentFrame.clear();
  return NotSetUp(m_status);
}

bool CProgrammerLink::ReceiveReply(std::string& reply, bool) {
  reply.clear();
  m_lastReply.clear();
  return NotSetUp(m_status);
}

bool CProgrammerLink::ReceiveReplySerial(std::string& reply, char, char) {
  reply.clear();
  return NotSetUp(m_status);
}

bool CProgrammerLink::ReadSerialBytes(void*, DWORD, DWORD* countRead) {
  if (countRead) *countRead = 0;
  return NotSetUp(m_status);
}

bool CProgrammerLink::ReceiveReplyUsb(std::string& reply, char, char) {
  reply.clear();
  return NotSetUp(m_status);
}

bool CProgrammerLink::OpenUsb() { return false; }

void CProgrammerLink::CloseUsb() {}

bool CProgrammerLink::WritePipe(const BYTE*, DWORD) { return false; }

bool CProgrammerLink::WriteZeroLengthPacket() { return false; }

bool CProgrammerLink::ReadPipe(WORD*, DWORD) { return false; }

bool CProgrammerLink::SendRamDataHex(const std::string&) { return NotSetUp(m_status); }

bool CProgrammerLink::SendRamDataBinary(DWORD) { return NotSetUp(m_status); }

bool CProgrammerLink::ReceiveRamDataSerial(WORD*, DWORD) { return NotSetUp(m_status); }

bool CProgrammerLink::ReceiveRamDataUsb(WORD*, DWORD) { return NotSetUp(m_status); }

bool CProgrammerLink::EndRamWrite() { return NotSetUp(m_status); }

bool CProgrammerLink::EndRamWriteChecked(DWORD) { return NotSetUp(m_status); }
