// The link transport over a scripted serial line and over the recording USB
// driver seam.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "link/ProgrammerLink.h"
#include "platform/Clock.h"
#include "platform/Format.h"
#include "support/FakeLinkHost.h"
#include "support/FakeSerialLine.h"
#include "usb/ProgrammerUsbId.h"
#include "usb/RecordingSeam.h"

namespace {

using test_support::FakeSerialLine;
using usb::SeamCall;

// A reply frame with a correct length and checksum.
std::string Reply(unsigned command, unsigned first, unsigned status, const std::string& data = "") {
  const std::string inner = platform::Format(
      "%02X%02X%02X%04X%s", {unsigned(data.size() / 2 + 5), command, first, status, data});
  return platform::Format("[%s%02X]", {inner, CProgrammerLink::FrameChecksum(inner)});
}

// The full text is [08108C000001020356], 20 characters; the tests below cut it at fixed positions.
const std::string kVersionReply = Reply(0x10, 0x8C, 0, "010203");

// ---- RS-232C ----

class SerialTransport : public ::testing::Test {
 protected:
  void SetUp() override {
    host_.info.interfaceType = InterfaceType::kRs232c;
    ASSERT_TRUE(link_.Port().Open(1));
    // SetTimeouts stores its values for the interface selected in host_.info, so the type has to
    // be set first.
    link_.SetTimeouts(0, 0, 1000, 0, 0);
  }
  // The true marks this reply as the end of the exchange, with no data phase after it.
  bool Exchange() {
    std::string reply;
    return link_.PacketReadSystemVersion() && link_.ReceiveReply(reply, true);
  }
  bool Purged() const {
    const auto& e = line_->Events();
    return std::find(e.begin(), e.end(), "purge in") != e.end();
  }

  platform::TestClock clock_;
  platform::ScopedClock scoped_{&clock_};
  FakeLinkHost host_;
  // link_ owns the line through the unique_ptr below; this pointer is for scripting it and must be
  // declared before link_.
  FakeSerialLine* line_ = new FakeSerialLine;
  CProgrammerLink link_{host_, std::unique_ptr<platform::ISerialLine>(line_)};
};

TEST_F(SerialTransport, ReplyInSlowPiecesWithinTheCharacterTimeOutSucceeds) {
  // The delays follow one another, so the reply takes 2700 ms in all, while no gap reaches the
  // time-out of 1000 ms. The limit runs anew after characters arrive; counted over the whole reply
  // it would fail here.
  line_->AnswerNextWrite({{kVersionReply.substr(0, 5), 900},
                          {kVersionReply.substr(5, 6), 900},
                          {kVersionReply.substr(11), 900}});
  const std::uint32_t start = clock_.TickCount();
  ASSERT_TRUE(Exchange());
  EXPECT_GT(clock_.TickCount() - start, 1000u);
  EXPECT_EQ(link_.m_lastReply, kVersionReply);
  EXPECT_EQ(link_.m_status, 0u);
}

TEST_F(SerialTransport, ReplyFailuresSetTheirStatusAndPurge) {
  struct Case {
    const char* name;
    std::vector<FakeSerialLine::Piece> answer;
    DWORD status;
  };
  const Case cases[] = {
      {"first character not [", {{"X" + kVersionReply, 0}}, kStatusBadData},
      {"no ] in 300 characters", {{"[" + std::string(320, '0'), 0}}, kStatusBadData},
      {"silence", {}, kStatusReplyTimeout},
      {"reply cut short", {{kVersionReply.substr(0, 9), 0}}, kStatusReplyTimeout},
      {"gap longer than the time-out", {{"[0", 0}, {kVersionReply.substr(2), 1200}},
       kStatusReplyTimeout},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Purged() searches the whole record, so the purge of the previous case must be removed first.
    line_->ClearRecord();
    line_->AnswerNextWrite(c.answer);
    EXPECT_FALSE(Exchange());
    EXPECT_EQ(link_.m_status, c.status);
    EXPECT_TRUE(link_.m_lastReply.empty());
    EXPECT_TRUE(Purged());
    EXPECT_EQ(line_->Pending(), 0u);
    // In the last case the rest of the reply is due at 1200 ms, after the time-out at about 1000
    // ms. The clock is moved past it so that the purge below can remove it; otherwise it would
    // turn up in a later exchange.
    clock_.Advance(5000);  // whatever was still to come has come and gone
    EXPECT_TRUE(link_.Port().Purge(CSerialPort::kPurgeRxClear));
  }
}

TEST_F(SerialTransport, WrongFirstCharacterFailsAtOnce) {
  line_->AnswerNextWrite("X" + kVersionReply);
  const std::uint32_t start = clock_.TickCount();
  EXPECT_FALSE(Exchange());
  EXPECT_EQ(link_.m_status, kStatusBadData);
  // The test clock has not moved: a wrong first character ends the receive without waiting for the
  // rest.
  EXPECT_EQ(clock_.TickCount(), start);
}

TEST_F(SerialTransport, LineErrorsArePurgedOnceThenFail) {
  line_->AnswerNextWrite(kVersionReply);
  // An error reported once is answered with a purge, and receiving goes on, but the reply is gone
  // and the time-out follows. Reported a second time, it ends the receive with its own status.
  line_->FlagError(platform::kLineErrorFrame, 1);
  EXPECT_FALSE(Exchange());  // the purge took the reply with it
  EXPECT_EQ(link_.m_status, kStatusReplyTimeout);

  line_->AnswerNextWrite(kVersionReply);
  line_->FlagError(platform::kLineErrorFrame, 2);
  EXPECT_FALSE(Exchange());
  EXPECT_EQ(link_.m_status, kStatusReceiveFailed);
}

TEST_F(SerialTransport, DataPhases) {
  ASSERT_TRUE(link_.SendRamDataHex("0102FF7"));  // a trailing single digit is no byte
  EXPECT_EQ(line_->Writes().back(), std::string("\x01\x02\xFF", 3));

  // The length is given because the text holds a zero byte, which would otherwise end it.
  line_->Deliver(std::string("\x10\x00\xFE", 3));
  // Each byte received goes into a WORD of its own, and one more cell after the last is set to
  // zero. A caller must therefore provide one cell more than it asks for: four for three bytes.
  WORD cells[4] = {9, 9, 9, 9};
  ASSERT_TRUE(link_.Transport().ReceiveRamData(cells, 3));
  EXPECT_EQ(std::vector<WORD>(cells, cells + 4), (std::vector<WORD>{0x10, 0, 0xFE, 0}));

  line_->Deliver(std::string("\x10\x11", 2));
  EXPECT_FALSE(link_.Transport().ReceiveRamData(cells, 3));
  EXPECT_EQ(link_.m_status, kStatusBadData);
  // After a short read the two bytes that did come are not kept; all four cells are zero.
  EXPECT_EQ(std::vector<WORD>(cells, cells + 4), (std::vector<WORD>(4, 0)));
}

TEST_F(SerialTransport, DataPhaseLongerThanTheSendBufferIsRefused) {
  line_->ClearRecord();
  // This many digits make exactly kSendBufferSize bytes, and even that is refused, so a hex text
  // must stay below the buffer size. The status is kStatusEndBelowStart, whatever its name
  // suggests.
  EXPECT_FALSE(link_.SendRamDataHex(std::string(2 * CProgrammerLink::kSendBufferSize, 'A')));
  EXPECT_EQ(link_.m_status, kStatusEndBelowStart);
  EXPECT_FALSE(link_.SendRamDataBinary(CProgrammerLink::kSendBufferSize + 1));
  EXPECT_TRUE(line_->Writes().empty());
}

TEST_F(SerialTransport, ClosingReplyOfAWriteChecksTheSum) {
  ASSERT_TRUE(link_.PacketBeginRamWrite(0, 3));
  // The sum comes with its low word first: 1234 then ABCD means 0xABCD1234.
  line_->Deliver(Reply(0x32, 0x00, 0, "1234ABCD"));  // sum 0xABCD1234
  EXPECT_TRUE(link_.EndRamWriteChecked(0xABCD1234));
  line_->Deliver(Reply(0x32, 0x00, 0, "1234ABCD"));
  EXPECT_FALSE(link_.EndRamWriteChecked(0x1234));
  // A caller must look at the result, since the status does not tell a wrong sum from success.
  EXPECT_EQ(link_.m_status, 0u);  // a differing sum leaves the status
}

// ---- USB ----

// The recording seam with the programmer's reply packets: every control IN
// request takes the next packet (all zero when none is left) and lasts 10 ms
// of the test clock, as a driver's request would.
class ProgrammerSeam : public usb::RecordingSeam {
 public:
  std::deque<std::string> packets;
  bool receiveFails = false;
  bool sendFails = false;

  bool IoControl(usb::Handle handle, DWORD code, std::span<const BYTE> input,
                 std::span<BYTE> output, DWORD& returned) override {
    // Other requests go to the base class, which records them. A send that is to fail is recorded
    // as well, and just its result is turned into a failure.
    if (code != usb::kIoctlControlIn) {
      const bool ok = RecordingSeam::IoControl(handle, code, input, output, returned);
      return ok && !(sendFails && code == usb::kIoctlControlOut);
    }
    // The base class is not called for this request, so the call is recorded here.
    calls.push_back({SeamCall::Kind::kIoControl, handle, code, {}, {}, output.size()});
    // Without this step the test clock would stand still, and a transport polling for a missing
    // reply would never reach its time-out.
    platform::Sleep(10);
    std::fill(output.begin(), output.end(), BYTE{0});
    returned = 0;
    if (receiveFails) return false;
    if (!packets.empty()) {
      const std::string p = packets.front();
      packets.pop_front();
      // A packet longer than the caller's buffer is cut off, and the rest is dropped.
      returned = static_cast<DWORD>(std::min(p.size(), output.size()));
      std::copy_n(p.begin(), returned, output.begin());
    }
    return true;
  }

  std::vector<std::size_t> PipeWriteSizes() const {
    std::vector<std::size_t> sizes;
    for (const SeamCall& c : CallsOf(SeamCall::Kind::kWritePipe)) sizes.push_back(c.input.size());
    return sizes;
  }
  std::string SentFrame() const {
    const auto out = IoControls(usb::kIoctlControlOut);
    // The frame follows a header in the control request; a request too short to hold that header
    // gives an empty text. The last send is the one looked at.
    if (out.empty() || out.back().input.size() < usb::kControlHeaderSize) return "";
    return std::string(out.back().input.begin() + usb::kControlHeaderSize, out.back().input.end());
  }
};

class UsbTransport : public ::testing::Test {
 protected:
  void SetUp() override {
    host_.info.interfaceType = InterfaceType::kUsb;
    // The product number must equal the one in the descriptor below, or the link finds no
    // programmer.
    host_.info.usbProductId = 0x0201;
    usb::RecordingSeam::Device d;
    d.path = "usb:1-2";
    d.descriptor = usb::RecordingSeam::DeviceDescriptor(0xFF, 0, kProgrammerUsbVendorId, 0x0201, 1);
    seam_.devices = {d};
    link_.SetTimeouts(0, 0, 1000, 0, 0);
  }
  bool Exchange() {
    std::string reply;
    return link_.PacketReadSystemVersion() && link_.ReceiveReply(reply, true);
  }
  // The link's own view and the count of open handles are both checked, because a handle could
  // leak while the link believes it is closed.
  void ExpectClosed() {
    EXPECT_FALSE(link_.IsUsbDeviceOpen());
    EXPECT_EQ(seam_.OpenHandleCount(), 0u);
  }

  platform::TestClock clock_;
  platform::ScopedClock scoped_{&clock_};
  FakeLinkHost host_;
  ProgrammerSeam seam_;
  // This stands between seam_ and link_ on purpose: the seam is in place before the link is built
  // and is removed after the link is destroyed, so a handle that the link closes at its end still
  // reaches the seam.
  usb::ScopedSeam scopedSeam_{&seam_};
  CProgrammerLink link_{host_, std::make_unique<FakeSerialLine>()};
};

TEST_F(UsbTransport, ExchangeSkipsAcknowledgeAndForeignPacketsAndCloses) {
  // The first packet is an acknowledge character and the second answers 8B, while the request was
  // 8C. Both are passed over, which makes three requests for one reply.
  seam_.packets = {std::string("\x06", 1), Reply(0x10, 0x8B, 0, "010203"), kVersionReply};
  ASSERT_TRUE(Exchange());
  EXPECT_EQ(seam_.SentFrame(), "(03108C61)");
  EXPECT_EQ(link_.m_lastReply, kVersionReply);
  EXPECT_EQ(seam_.IoControls(usb::kIoctlControlIn).size(), 3u);
  ExpectClosed();
}

TEST_F(UsbTransport, ReplyFillingItsWholePacketIsRead) {
  // 50 digits bring the frame to 64 characters: 11 before the data, 50 of data, 3 after it. The
  // packet then has no zero after the ], so the end must come from the packet size.
  const std::string full = Reply(0x10, 0x8C, 0, std::string(50, '5'));
  ASSERT_EQ(full.size(), CProgrammerLink::kUsbReplyPacket);
  seam_.packets = {full + "trailing bytes beyond the packet"};
  ASSERT_TRUE(Exchange());
  EXPECT_EQ(link_.m_lastReply, full);
}

TEST_F(UsbTransport, FailuresLeaveNoSlotOpen) {
  struct Case {
    const char* name;
    std::function<void(ProgrammerSeam&)> arrange;
    DWORD status;
  };
  // Bytes 10 and 11 of a device descriptor hold the product number, low byte first, so 0x99 turns
  // 0201 into 0299. With no packet left the seam succeeds with zeros, which ends in the time-out;
  // a failing request gives kStatusBadData instead.
  const Case cases[] = {
      {"no programmer", [](ProgrammerSeam& s) { s.devices.clear(); }, kStatusSetupFailed},
      {"other product", [](ProgrammerSeam& s) { s.devices[0].descriptor[10] = 0x99; },
       kStatusSetupFailed},
      {"does not answer the check", [](ProgrammerSeam& s) { s.devices[0].checkWord = 0; },
       kStatusSetupFailed},
      {"pipes do not open", [](ProgrammerSeam& s) { s.pipeOpenFails = true; }, kStatusSetupFailed},
      {"send refused", [](ProgrammerSeam& s) { s.sendFails = true; }, kStatusSendFailed},
      {"receive fails", [](ProgrammerSeam& s) { s.receiveFails = true; }, kStatusBadData},
      {"no reply packet", [](ProgrammerSeam&) {}, kStatusReplyTimeout},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh seam per case keeps one arrangement from reaching the next. It is declared before
    // the ScopedSeam that installs it, and so outlives it.
    ProgrammerSeam seam;
    seam.devices = seam_.devices;
    c.arrange(seam);
    usb::ScopedSeam scoped(&seam);
    EXPECT_FALSE(Exchange());
    EXPECT_EQ(link_.m_status, c.status);
    EXPECT_FALSE(link_.IsUsbDeviceOpen());
    EXPECT_EQ(seam.OpenHandleCount(), 0u);
  }
}

TEST_F(UsbTransport, OpeningAgainClosesTheSlotStillOpen) {
  ASSERT_TRUE(link_.Transport().OpenExchange());
  ASSERT_TRUE(link_.Transport().OpenExchange());
  // Without the close in the second call there would be six.
  EXPECT_EQ(seam_.OpenHandleCount(), 3u);  // one device and its two pipes
  link_.Transport().CloseExchange();
  ExpectClosed();
}

TEST_F(UsbTransport, DataPhaseChunks) {
  struct Case {
    DWORD n;
    std::vector<std::size_t> writes;  // 0: zero-length packet
  };
  // Data goes out in writes of at most 256 bytes. A last write of 64 is followed by an empty
  // packet and one of 256 is not: 320 gives 256, 64, 0, but 512 gives 256, 256. In USB an empty
  // packet marks the end of a transfer whose last packet was full.
  const Case cases[] = {
      {64, {64, 0}}, {255, {255}},          {256, {256}},
      {320, {256, 64, 0}}, {512, {256, 256}}, {600, {256, 256, 88}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    for (DWORD i = 0; i < c.n; ++i) link_.SendBuffer()[i] = static_cast<BYTE>(i * 7);
    ASSERT_TRUE(link_.Transport().OpenExchange());
    // Opening the exchange makes calls of its own, so the record is cleared to leave just the data
    // phase.
    seam_.calls.clear();
    // A status other than zero shows that a successful send leaves it alone.
    link_.m_status = 0x42;
    ASSERT_TRUE(link_.SendRamDataBinary(c.n));
    EXPECT_EQ(link_.m_status, 0x42u);
    EXPECT_EQ(seam_.PipeWriteSizes(), c.writes);
    std::vector<BYTE> sent;
    for (const SeamCall& w : seam_.CallsOf(SeamCall::Kind::kWritePipe))
      sent.insert(sent.end(), w.input.begin(), w.input.end());
    EXPECT_TRUE(std::equal(sent.begin(), sent.end(), link_.SendBuffer()));
    link_.Transport().CloseExchange();
  }
}

TEST_F(UsbTransport, ShortPipeTransfersAreErrorsAndEndTheExchange) {
  ASSERT_TRUE(link_.Transport().OpenExchange());
  // 128 digits are 64 bytes, so a pipe that takes 63 is one short.
  seam_.writeMoves = 63;
  EXPECT_FALSE(link_.SendRamDataHex(std::string(128, '1')));
  EXPECT_EQ(link_.m_status, kStatusSendFailed);
  ExpectClosed();
  seam_.writeMoves.reset();

  ASSERT_TRUE(link_.Transport().OpenExchange());
  // The cell after the 16 read is for the closing zero; after the short read it is cleared
  // together with the rest.
  WORD cells[17];
  std::fill(std::begin(cells), std::end(cells), WORD{9});
  seam_.pipeReads = {std::vector<BYTE>(10, 0xAA)};
  EXPECT_FALSE(link_.Transport().ReceiveRamData(cells, 16));
  EXPECT_EQ(link_.m_status, kStatusBadData);
  EXPECT_TRUE(std::all_of(std::begin(cells), std::end(cells), [](WORD w) { return w == 0; }));
  ExpectClosed();

  // The failure closed the exchange, so it has to be opened again.
  ASSERT_TRUE(link_.Transport().OpenExchange());
  seam_.pipeReads = {std::vector<BYTE>(16, 0xAA)};
  ASSERT_TRUE(link_.Transport().ReceiveRamData(cells, 16));
  EXPECT_EQ(cells[15], 0xAA);
  EXPECT_EQ(cells[16], 0);
  link_.Transport().CloseExchange();
}

TEST_F(UsbTransport, ReadLongerThanTheReadBufferIsRefusedUnread) {
  ASSERT_TRUE(link_.Transport().OpenExchange());
  // The size is the count asked for plus the closing cell.
  std::vector<WORD> cells(CProgrammerLink::kUsbReadBufferSize + 2);
  EXPECT_FALSE(
      link_.Transport().ReceiveRamData(cells.data(), CProgrammerLink::kUsbReadBufferSize + 1));
  EXPECT_EQ(link_.m_status, kStatusBadData);
  EXPECT_TRUE(seam_.CallsOf(SeamCall::Kind::kReadPipe).empty());
  ExpectClosed();
}

TEST_F(UsbTransport, FailedFirstReplyClosesEvenWhenTheDataPhaseWasToFollow) {
  seam_.packets = {Reply(0x32, 0x01, 0x1410)};  // outside the RAM
  std::string reply;
  ASSERT_TRUE(link_.PacketBeginRamRead(0, 16));
  // The false announces a data phase, which would keep the device open. After an error status no
  // data follows, so the device is closed at once.
  EXPECT_FALSE(link_.ReceiveReply(reply, false));
  EXPECT_EQ(link_.m_status, 0x1410u);
  ExpectClosed();

  seam_.packets = {Reply(0x32, 0x01, 0)};
  ASSERT_TRUE(link_.PacketBeginRamRead(0, 16));
  EXPECT_TRUE(link_.ReceiveReply(reply, false));
  EXPECT_TRUE(link_.IsUsbDeviceOpen());  // open for the data phase
  // After a good reply, closing is left to the one who runs the data phase.
  link_.Transport().CloseExchange();
}

TEST_F(UsbTransport, ADeviceLeftOpenForItsDataPhaseClosesWithTheLink) {
  {
    // The inner scope ends the link's life before the last check, so its destructor has to close
    // the three handles.
    CProgrammerLink link{host_, std::make_unique<FakeSerialLine>()};
    seam_.packets = {Reply(0x32, 0x01, 0)};
    ASSERT_TRUE(link.BeginRamRead(0, 16, false)) << std::hex << link.m_status;
    EXPECT_TRUE(link.IsUsbDeviceOpen());
    EXPECT_EQ(seam_.OpenHandleCount(), 3u);  // the device and its two pipes
  }
  EXPECT_EQ(seam_.OpenHandleCount(), 0u);
}

TEST_F(UsbTransport, ADeviceLeftOpenClosesWhenTheInterfaceTurnsToRs232c) {
  seam_.packets = {Reply(0x32, 0x01, 0)};
  ASSERT_TRUE(link_.BeginRamRead(0, 16, false)) << std::hex << link_.m_status;
  ASSERT_EQ(seam_.OpenHandleCount(), 3u);
  host_.info.interfaceType = InterfaceType::kRs232c;
  // The call fails, but before that it notices the new interface and closes the USB device, which
  // would otherwise stay open unused.
  EXPECT_FALSE(link_.PacketStatusRead());  // serial port not open
  EXPECT_FALSE(link_.IsUsbDeviceOpen());
  EXPECT_EQ(seam_.OpenHandleCount(), 0u);
}

TEST_F(UsbTransport, InterfaceIsReadOnEveryCall) {
  link_.SetTimeouts(0, 0, 30000, 0, 0);
  host_.info.interfaceType = InterfaceType::kRs232c;
  link_.SetTimeouts(0, 0, 2000, 0, 0);
  // Each interface keeps its own time-out: the second SetTimeouts changed the serial one and left
  // the 30000 for USB.
  EXPECT_EQ(link_.ReplyTimeout(InterfaceType::kUsb), 30000u);
  EXPECT_EQ(link_.ReplyTimeout(InterfaceType::kRs232c), 2000u);
  EXPECT_FALSE(link_.PacketStatusRead());  // serial port not open
  EXPECT_EQ(link_.m_status, kStatusSendFailed);
  EXPECT_TRUE(seam_.calls.empty());
}

}  // namespace
