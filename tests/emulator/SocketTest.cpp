// The emulated programmer behind the USB driver stand-in, driven by a tiny
// client of the wire format, as pipelink's emulator back end drives it.
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <memory>

#include "HostSide.h"
#include "emulator/SocketServer.h"
#include "platform/Strings.h"
#include "usb/EmulatorWire.h"

namespace {

namespace wire = usb::wire;
using emutest::Frame;
using emutest::Reply;
using platform::Hex;

// SendFrame uses the OUT code with an answer size of 0, ReceiveReply the IN code with a size of
// 64.
constexpr std::uint32_t kControlIn = 0x22000C, kControlOut = 0x220010;

// Vendor request 0 to interface 0: URB function 0x18, IN flag 2.
std::vector<std::uint8_t> Header(bool in) {
  // The other bytes stay 0, which already gives request 0 and interface 0. SendFrame puts the
  // frame directly behind these 16 bytes, so their count must not change.
  std::vector<std::uint8_t> h(16, 0);
  h[0] = 0x18;
  h[4] = in ? 2 : 0;
  return h;
}

// One connection that sends a request and waits for its response. It owns the descriptor and
// closes it when destroyed, so it is handed on by reference.
class WireClient {
 public:
  explicit WireClient(const std::string& path) {
    fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // The address is zeroed and one byte is held back, so the path stays terminated; a longer path
    // is cut.
    std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
    // After a failed connect the descriptor is closed here and set back to -1, so Connected()
    // tells the failure and the destructor does not close it again.
    if (connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
      close(fd_);
      fd_ = -1;
    }
  }
  ~WireClient() {
    if (fd_ >= 0) close(fd_);
  }
  bool Connected() const { return fd_ >= 0; }

  // FALSE when the server closed the connection instead of answering.
  bool Call(const wire::Request& request, wire::Response& response) {
    // A request that could not be sent whole is not waited for.
    return Send(wire::Encode(request)) && Receive(response);
  }
  // A missing answer is recorded as a test failure, but the test goes on with a response that was
  // not filled.
  wire::Response Call(std::uint32_t op, std::uint32_t handle, std::uint32_t arg1, std::uint32_t arg2,
                      std::vector<std::uint8_t> payload = {}) {
    wire::Request r{op, handle, arg1, arg2, std::move(payload)};
    wire::Response response;
    EXPECT_TRUE(Call(r, response)) << "op " << op;
    return response;
  }
  bool Send(const std::vector<std::uint8_t>& bytes) {
    // Without MSG_NOSIGNAL a write to a connection the server has closed would raise SIGPIPE and
    // end the test program. A partial send counts as a failure and is not continued.
    return send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
  }
  // The response starts with three 32-bit words: ok at 0, value at 4 and the payload's length at
  // 8. An empty payload needs no further read, since ReadExact returns true at once for a count of
  // 0.
  bool Receive(wire::Response& response) {
    std::uint8_t head[12];
    if (!ReadExact(head, sizeof head)) return false;
    response.ok = wire::GetU32(head);
    response.value = wire::GetU32(head + 4);
    response.payload.resize(wire::GetU32(head + 8));
    return ReadExact(response.payload.data(), response.payload.size());
  }

 private:
  // A stream socket may hand over a response in pieces, so this collects until `count` bytes are
  // there. The 5 seconds apply to each wait for more data, not to the whole read.
  bool ReadExact(std::uint8_t* out, std::size_t count) {
    while (count > 0) {
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, 5000) <= 0) return false;
      ssize_t n = recv(fd_, out, count, 0);
      // 0 means the peer closed the connection, a negative result an error; both end the read.
      if (n <= 0) return false;
      out += n;
      count -= static_cast<std::size_t>(n);
    }
    return true;
  }
  int fd_ = -1;
};

// One exchange as the host's link does it: device and pipes open for it.
struct OpenDevice {
  // The client is kept as a reference and must outlive this object, whose destructor still sends
  // through it. Failed opens are not reported here; their handles are simply what the response's
  // value holds.
  explicit OpenDevice(WireClient& c) : client(c) {
    device = c.Call(wire::kOpenDevice, 0, 0, 0, wire::Bytes("emu:0")).value;
    writePipe = c.Call(wire::kOpenPipe, 0, 0, 0, wire::Bytes("emu:0\\if000pipe001")).value;
    readPipe = c.Call(wire::kOpenPipe, 0, 0, 0, wire::Bytes("emu:0\\if000pipe000")).value;
  }
  ~OpenDevice() {
    // The pipes are closed before their device. Each close expects an answer, so on a connection
    // the server has dropped this destructor would add test failures.
    for (std::uint32_t h : {writePipe, readPipe, device}) client.Call(wire::kClose, h, 0, 0);
  }
  bool SendFrame(const std::string& frame) {
    std::vector<std::uint8_t> in = Header(false);
    in.insert(in.end(), frame.begin(), frame.end());
    return client.Call(wire::kIoControl, device, kControlOut, 0, in).ok == 1;
  }
  // Requests 64-byte packets until one is not an acknowledge packet.
  std::string ReceiveReply() {
    // The deadline keeps a device that only ever acknowledges from holding the test forever; the
    // result is then an empty string, unlike the "<failed>" of a refused request.
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < end) {
      wire::Response r = client.Call(wire::kIoControl, device, kControlIn, 64, Header(true));
      if (!r.ok || r.payload.size() != 64) return "<failed>";
      if (r.payload[0] == 0x06) continue;
      std::string text(r.payload.begin(), r.payload.end());
      // The reply text ends at the first zero byte of the packet; without one, all 64 bytes are
      // the text.
      return text.substr(0, text.find('\0'));
    }
    return "";
  }
  std::string Exchange(std::uint8_t code, const std::string& params) {
    return SendFrame(Frame(code, params)) ? ReceiveReply() : "<send failed>";
  }
  WireClient& client;
  std::uint32_t device = 0, writePipe = 0, readPipe = 0;
};

// Each test gets a fresh programmer and server. The server works on the programmer by reference,
// so programmer_ is declared first and destroyed last.
class SocketTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process number keeps test programs running at the same time from sharing a socket path.
    path_ = ::testing::TempDir() + "kvzs2-emu-" + std::to_string(getpid()) + ".sock";
    emu::ProgrammerOptions o;
    // Values the tests look for again: the product id in the device descriptor, the version as
    // "020304" in the reply to 10 8C.
    o.productId = 0x00A5;
    o.systemVersion = {0x02, 0x03, 0x04};
    o.ramSizeId = 3;
    programmer_ = std::make_unique<emu::Programmer>(o);
    server_ = std::make_unique<emu::SocketServer>(*programmer_, path_);
    std::string error;
    ASSERT_TRUE(server_->Start(&error)) << error;
  }
  void TearDown() override { server_->Stop(); }
  std::string path_;
  std::unique_ptr<emu::Programmer> programmer_;
  std::unique_ptr<emu::SocketServer> server_;
};

TEST_F(SocketTest, DriverCallsFindAndDescribeTheProgrammer) {
  WireClient c(path_);
  ASSERT_TRUE(c.Connected());
  // The first argument after the handle is the member's index: 0 is the one programmer, and index
  // 1 below finds nothing.
  wire::Response member0 = c.Call(wire::kEnumerate, 0, 0, 0);
  EXPECT_EQ(member0.ok, 1u);
  EXPECT_EQ(wire::Text(member0.payload), "emu:0");
  EXPECT_EQ(c.Call(wire::kEnumerate, 0, 1, 0).ok, 0u);
  EXPECT_EQ(c.Call(wire::kOpenDevice, 0, 0, 0, wire::Bytes("emu:1")).ok, 0u);

  OpenDevice d(c);
  ASSERT_NE(d.device, 0u);
  ASSERT_NE(d.writePipe, 0u);
  ASSERT_NE(d.readPipe, 0u);
  EXPECT_EQ(c.Call(wire::kOpenPipe, 0, 0, 0, wire::Bytes("emu:0\\if000pipe002")).ok, 0u);

  wire::Response status = c.Call(wire::kIoControl, d.device, 0x220020, 2, {0, 0, 0, 0});
  EXPECT_EQ(status.ok, 1u);
  EXPECT_EQ(status.payload.size(), 2u);
  // A USB device descriptor: byte 0 is its length 18, byte 1 its type 1, and the vendor and
  // product ids are little endian at 8 and 10. Bytes A5 00 thus give 0x00A5, the fixture's product
  // id.
  wire::Response descriptor = c.Call(wire::kIoControl, d.device, 0x220014, 18, {1, 0, 0, 0});
  ASSERT_EQ(descriptor.payload.size(), 18u);
  EXPECT_EQ(descriptor.payload[0], 18);
  EXPECT_EQ(descriptor.payload[1], 1);
  EXPECT_EQ(descriptor.payload[8] | descriptor.payload[9] << 8, 0x0F5E);
  EXPECT_EQ(descriptor.payload[10] | descriptor.payload[11] << 8, 0x00A5);
  wire::Response check = c.Call(wire::kIoControl, d.device, 0x220018, 4);
  ASSERT_EQ(check.payload.size(), 4u);
  EXPECT_NE(wire::GetU32(check.payload.data()), 0u);
  EXPECT_EQ(c.Call(wire::kIoControl, d.device, 0x22001C, 0).ok, 0u);  // no such function
  // Class requests are not served.
  std::vector<std::uint8_t> classRequest = Header(true);
  // Only the function differs from a request that is served, so the refusal is due to it alone.
  // The answer still arrives, with ok 0; the connection is not closed.
  classRequest[0] = 0x1B;
  EXPECT_EQ(c.Call(wire::kIoControl, d.device, kControlIn, 64, classRequest).ok, 0u);
}

TEST_F(SocketTest, FrameAndReplyPacketOverControlRequests) {
  WireClient c(path_);
  for (int exchange = 0; exchange < 2; ++exchange) {  // the host opens and closes per exchange
    OpenDevice d(c);
    EXPECT_EQ(d.Exchange(0x10, "8C"), Reply(0x10, 0x8C, 0, "020304"));
  }
  OpenDevice d(c);
  // Nothing is waiting: the device answers with acknowledge packets.
  wire::Response idle = c.Call(wire::kIoControl, d.device, kControlIn, 64, Header(true));
  EXPECT_EQ(idle.ok, 1u);
  ASSERT_EQ(idle.payload.size(), 64u);
  EXPECT_EQ(idle.payload[0], 0x06);
  // A refused command is still a successful transfer: the status 1202 travels in the reply's text.
  EXPECT_EQ(d.Exchange(0x10, "55"), Reply(0x10, 0x55, 0x1202));
}

TEST_F(SocketTest, PipeDataPhasesRoundTrip) {
  WireClient c(path_);
  // 600 is no multiple of 256, so the write loop sends pieces of 256, 256 and 88 bytes.
  const auto data = emutest::Pattern(600, 11);
  // Address and length as eight hex digits each: 0000030000000258.
  const std::string range = Hex(0x300, 8) + Hex(600, 8);
  const std::string sum = emutest::SumHex(emutest::SumOf(data));
  {
    OpenDevice d(c);
    // With 00 the data goes to the programmer: a first reply accepts the range, the pieces follow
    // on the write pipe, and a second reply carries their sum.
    EXPECT_EQ(d.Exchange(0x32, "00" + range), Reply(0x32, 0x00, 0));
    for (std::size_t at = 0; at < data.size(); at += 256) {
      std::vector<std::uint8_t> chunk(data.begin() + at, data.begin() + std::min(at + 256, data.size()));
      EXPECT_EQ(c.Call(wire::kWritePipe, d.writePipe, 0, 0, chunk).value, chunk.size());
    }
    EXPECT_EQ(d.ReceiveReply(), Reply(0x32, 0x00, 0, sum));
  }
  // Looks into the emulated RAM directly, so the write is proved without relying on the read
  // command tested next.
  EXPECT_EQ(programmer_->ReadRam(0x300, 600), data);
  {
    OpenDevice d(c);
    EXPECT_EQ(d.Exchange(0x32, "01" + range), Reply(0x32, 0x01, 0));
    wire::Response read = c.Call(wire::kReadPipe, d.readPipe, 600, 1000);
    EXPECT_EQ(read.value, 600u);
    EXPECT_EQ(read.payload, data);
    EXPECT_EQ(d.ReceiveReply(), Reply(0x32, 0x01, 0, sum));
  }
  {
    OpenDevice d(c);  // streamed: no first reply, 256-byte pieces
    // SendFrame instead of Exchange: with 03 the data comes at once, and waiting for a reply here
    // would come before the data has been read.
    ASSERT_TRUE(d.SendFrame(Frame(0x32, "03" + Hex(0x300, 8) + Hex(512, 8))));
    std::vector<std::uint8_t> got;
    for (int piece = 0; piece < 2; ++piece) {
      wire::Response r = c.Call(wire::kReadPipe, d.readPipe, 256, 1000);
      got.insert(got.end(), r.payload.begin(), r.payload.end());
    }
    EXPECT_EQ(got, std::vector<std::uint8_t>(data.begin(), data.begin() + 512));
    std::vector<std::uint8_t> first(data.begin(), data.begin() + 512);
    // The sum covers just the 512 bytes asked for, not the 600 in RAM.
    EXPECT_EQ(d.ReceiveReply(), Reply(0x32, 0x03, 0, emutest::SumHex(emutest::SumOf(first))));
  }
}

TEST_F(SocketTest, DroppedAndMalformedConnectionsEndButTheServerStays) {
  {
    WireClient c(path_);
    // Opened by hand, as OpenDevice would try to close its handles on the connection that is about
    // to be dropped.
    std::uint32_t device = c.Call(wire::kOpenDevice, 0, 0, 0, wire::Bytes("emu:0")).value;
    emu::Fault drop;
    drop.drop = true;
    // One time only, so the exchange on the last connection below is served normally.
    drop.times = 1;
    programmer_->AddFault(drop);
    std::vector<std::uint8_t> in = Header(false);
    std::string frame = Frame(0x10, "8C");
    in.insert(in.end(), frame.begin(), frame.end());
    wire::Response r;
    EXPECT_FALSE(c.Call(wire::Request{wire::kIoControl, device, kControlOut, 0, in}, r));
  }
  {
    WireClient c(path_);
    std::vector<std::uint8_t> head;
    // A request head whose last word announces a payload one byte over the limit; no payload is
    // sent.
    for (std::uint32_t v : {1u, 0u, 0u, 0u, wire::kMaxPayload + 1}) wire::PutU32(head, v);
    ASSERT_TRUE(c.Send(head));
    wire::Response r;
    // Receive is false for a closed connection and also after 5 seconds of silence, so this shows
    // that no answer came.
    EXPECT_FALSE(c.Receive(r));
  }
  WireClient c(path_);
  OpenDevice d(c);
  EXPECT_EQ(d.Exchange(0x10, "8C"), Reply(0x10, 0x8C, 0, "020304"));
  // One for each WireClient of this test, the dropped and the malformed connection included.
  EXPECT_EQ(server_->Connections(), 3u);
}

}  // namespace
