#include "emulator/UsbDevice.h"

#include <algorithm>
#include <thread>

namespace emu {
namespace {

using usb::wire::Request;
using usb::wire::Response;

Response Fail() { return Response{}; }

Response Ok(std::uint32_t value = 0, std::vector<std::uint8_t> payload = {}) {
  Response r;
  r.ok = 1;
  r.value = value;
  r.payload = std::move(payload);
  return r;
}

// Output of `length` bytes, the meaningful ones first, the rest zero.
Response Output(const std::vector<std::uint8_t>& bytes, std::uint32_t length) {
  std::vector<std::uint8_t> out(length, 0);
  std::size_t n = std::min<std::size_t>(bytes.size(), length);
  std::copy(bytes.begin(), bytes.begin() + n, out.begin());
  return Ok(static_cast<std::uint32_t>(n), std::move(out));
}

std::uint16_t Le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

// How long an IN request without a reply to give takes (one USB frame).
constexpr auto kNotReadyPause = std::chrono::milliseconds(1);
// Longest wait of a pipe read for data that is announced but late.
constexpr std::uint32_t kMaxPipeWaitMs = 60000;

}  // namespace

UsbDevice::UsbDevice(Programmer& programmer) : programmer_(programmer) {}

void UsbDevice::Shutdown(bool down) {
  std::lock_guard<std::mutex> lock(mutex_);
  shutdown_ = down;
  wake_.notify_all();
}

std::uint32_t UsbDevice::ReceiveTimeoutMs() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return receiveTimeoutMs_;
}

std::vector<std::uint8_t> UsbDevice::DeviceDescriptor() const {
  std::uint16_t vid = kVendorId, pid = programmer_.Options().productId;
  return {18,   0x01,                                     // bLength, DEVICE
          0x10, 0x01,                                     // USB 1.10
          0x00, 0x00, 0x00,                               // class at the interface
          64,                                             // bMaxPacketSize0
          static_cast<std::uint8_t>(vid), static_cast<std::uint8_t>(vid >> 8),
          static_cast<std::uint8_t>(pid), static_cast<std::uint8_t>(pid >> 8),
          0x00, 0x01,                                     // bcdDevice 1.00
          0, 0, 0,                                        // no strings
          1};                                             // one configuration
}

std::vector<std::uint8_t> UsbDevice::ConfigurationDescriptor() const {
  return {9, 0x02, 32, 0, 1, 1, 0, 0xC0, 50,   // self-powered, one interface
          9, 0x04, 0, 0, 2, 0xFF, 0, 0, 0,     // interface 0, vendor class, two endpoints
          7, 0x05, 0x81, 0x02, 64, 0, 0,       // pipe 0: bulk IN
          7, 0x05, 0x02, 0x02, 64, 0, 0};      // pipe 1: bulk OUT
}

Response UsbDevice::Handle(Session& session, const Request& r, bool& drop) {
  drop = false;
  auto kindOf = [&](std::uint32_t handle) {
    auto it = session.handles.find(handle);
    return it == session.handles.end() ? 0 : it->second;
  };
  auto open = [&](int kind) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::uint32_t h = nextHandle_++;
    if (nextHandle_ == 0) nextHandle_ = 1;
    session.handles[h] = kind;
    return Ok(h);
  };
  std::string text = usb::wire::Text(r.payload);
  switch (r.op) {
    case usb::wire::kEnumerate:
      return r.arg1 == 0 ? Ok(0, usb::wire::Bytes(kDevicePath)) : Fail();
    case usb::wire::kOpenDevice:
      return text == kDevicePath ? open(kDevice) : Fail();
    case usb::wire::kOpenPipe:
      if (text == std::string(kDevicePath) + kReadPipeSuffix) return open(kReadPipe);
      if (text == std::string(kDevicePath) + kWritePipeSuffix) return open(kWritePipe);
      return Fail();
    case usb::wire::kClose:
      return session.handles.erase(r.handle) ? Ok() : Fail();
    case usb::wire::kIoControl: {
      int kind = kindOf(r.handle);
      return kind ? IoControl_(r, kind, drop) : Fail();
    }
    case usb::wire::kWritePipe:
      return kindOf(r.handle) == kWritePipe ? WritePipe_(r, drop) : Fail();
    case usb::wire::kReadPipe:
      return kindOf(r.handle) == kReadPipe ? ReadPipe_(r, drop) : Fail();
    default:
      return Fail();
  }
}

Response UsbDevice::IoControl_(const Request& r, int kind, bool& drop) {
  const std::vector<std::uint8_t>& in = r.payload;
  std::uint32_t outLength = r.arg2;
  if (outLength > usb::wire::kMaxPayload) return Fail();
  if (r.arg1 == ioctl::kResetPipe) return kind == kDevice ? Fail() : Output({}, outLength);
  if (kind != kDevice) return Fail();
  switch (r.arg1) {
    case ioctl::kResetDevice: {
      std::lock_guard<std::mutex> lock(mutex_);
      Abort_();
      return Output({}, outLength);
    }
    case ioctl::kGetDescriptor:
      if (in.size() < 4) return Fail();
      if (in[0] == 1) return Output(DeviceDescriptor(), outLength);
      if (in[0] == 2) return Output(ConfigurationDescriptor(), outLength);
      return Fail();
    case ioctl::kCheck:
      return Output({1, 0, 0, 0}, outLength);
    case ioctl::kGetStatus:
      return in.size() < 4 ? Fail() : Output({0, 0}, outLength);
    case ioctl::kReceiveTimeout: {
      if (in.size() < 4) return Fail();
      std::lock_guard<std::mutex> lock(mutex_);
      receiveTimeoutMs_ = usb::wire::GetU32(in.data());
      return Output({}, outLength);
    }
    case ioctl::kControlIn:
    case ioctl::kControlOut: {
      // Only vendor requests 0 to interface 0 are served; others stall.
      if (in.size() < kControlHeaderSize) return Fail();
      bool inRequest = r.arg1 == ioctl::kControlIn;
      std::uint32_t flags = usb::wire::GetU32(in.data() + 4);
      if (Le16(in.data()) != kVendorInterfaceFunction || in[9] != 0 || Le16(in.data() + 12) != 0 ||
          ((flags & kTransferIn) != 0) != inRequest)
        return Fail();
      if (inRequest) {
        if (in.size() != kControlHeaderSize || outLength > 0xFFFF) return Fail();
        return ControlIn_(outLength);
      }
      if (in.size() - kControlHeaderSize > 0xFFFF) return Fail();
      std::lock_guard<std::mutex> lock(mutex_);
      ControlOut_(in.data() + kControlHeaderSize, in.size() - kControlHeaderSize, drop);
      return Output({}, outLength);
    }
    default:
      return Fail();
  }
}

Response UsbDevice::ControlIn_(std::uint32_t length) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!pending_.empty() && Clock::now() >= pending_.front().readyAt) {
      Pending& p = pending_.front();
      std::size_t n = std::min<std::size_t>(length, p.text.size() - p.pos);
      std::vector<std::uint8_t> packet(p.text.begin() + p.pos, p.text.begin() + p.pos + n);
      p.pos += n;
      if (p.pos >= p.text.size()) pending_.pop_front();
      return Output(packet, length);
    }
  }
  std::this_thread::sleep_for(kNotReadyPause);
  return Output({kAck}, length);
}

void UsbDevice::ControlOut_(const std::uint8_t* data, std::size_t count, bool& drop) {
  for (std::size_t i = 0; i < count && !drop; ++i) {
    FrameAssembler::Event ev = assembler_.Feed(data[i]);
    if (ev == FrameAssembler::Event::kFrame) Accept_(programmer_.OnFrame(assembler_.Frame()), drop);
    else if (ev == FrameAssembler::Event::kOverflow) Accept_(programmer_.OnOverflow(), drop);
  }
}

void UsbDevice::Abort_() {
  pending_.clear();
  phaseActive_ = false;
  phase_ = DataPhase();
  received_.clear();
  sentPos_ = 0;
  assembler_.Reset();
}

void UsbDevice::Accept_(FrameOutcome out, bool& drop) {
  // A new command ends whatever the previous one left behind.
  pending_.clear();
  phaseActive_ = false;
  received_.clear();
  sentPos_ = 0;
  Queue_(out.reply, drop);
  if (drop || out.phase.kind == DataPhase::Kind::kNone) return;
  phase_ = std::move(out.phase);
  phaseActive_ = true;
  phaseReadyAt_ = Clock::now() + std::chrono::milliseconds(out.reply.delayMs);
}

void UsbDevice::Queue_(const ReplyPlan& plan, bool& drop) {
  if (plan.drop) {
    drop = true;
    Abort_();
    return;
  }
  if (plan.silent) return;
  pending_.push_back({plan.text, 0, Clock::now() + std::chrono::milliseconds(plan.delayMs)});
  wake_.notify_all();
}

Response UsbDevice::WritePipe_(const Request& r, bool& drop) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto moved = static_cast<std::uint32_t>(r.payload.size());
  if (!phaseActive_ || phase_.kind != DataPhase::Kind::kFromHost) return Ok(moved);
  std::size_t n = std::min<std::size_t>(r.payload.size(), phase_.length - received_.size());
  received_.insert(received_.end(), r.payload.begin(), r.payload.begin() + n);
  if (received_.size() >= phase_.length) {
    phaseActive_ = false;
    Queue_(programmer_.FinishDataPhase(phase_, received_), drop);
    received_.clear();
  }
  return Ok(moved);
}

Response UsbDevice::ReadPipe_(const Request& r, bool& drop) {
  std::unique_lock<std::mutex> lock(mutex_);
  auto active = [this] { return phaseActive_ && phase_.kind == DataPhase::Kind::kToHost; };
  if (!active()) return Fail();
  // Data announced with a delay: wait for it as a driver would, up to the time-out.
  auto deadline = Clock::now() + std::chrono::milliseconds(std::min(r.arg2, kMaxPipeWaitMs));
  while (!shutdown_ && active() && Clock::now() < phaseReadyAt_ && Clock::now() < deadline)
    wake_.wait_until(lock, std::min(phaseReadyAt_, deadline));
  if (shutdown_ || !active() || Clock::now() < phaseReadyAt_) return Fail();
  std::size_t n = std::min<std::size_t>({r.arg1, phase_.bytes.size() - sentPos_,
                                         std::size_t{usb::wire::kMaxPayload}});
  std::vector<std::uint8_t> bytes(phase_.bytes.begin() + sentPos_, phase_.bytes.begin() + sentPos_ + n);
  sentPos_ += n;
  if (sentPos_ >= phase_.bytes.size()) {
    phaseActive_ = false;
    Queue_(programmer_.FinishDataPhase(phase_, {}), drop);
  }
  return Ok(static_cast<std::uint32_t>(n), std::move(bytes));
}

}  // namespace emu
