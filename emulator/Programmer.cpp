#include "emulator/Programmer.h"

#include <algorithm>

#include "emulator/TargetDevice.h"  // target device
#include "platform/Strings.h"

namespace emu {

std::uint32_t RamSizeOfId(std::uint8_t id) {
  switch (id) {
    case 0: return 0x400000;  // 4 MiB
    case 2: return 0x200000;  // 2 MiB
    case 3: return 0x080000;  // 512 KiB
    default: return 0x100000; // 1 MiB (id 1 and any other)
  }
}

bool ParseVersion(std::string_view text, Version& version) {
  Version v{};
  std::size_t field = 0, start = 0;
  while (field < 3) {
    std::size_t dot = text.find('.', start);
    std::string_view part = text.substr(start, dot == std::string_view::npos ? dot : dot - start);
    std::uint32_t n = 0;
    if (part.empty() || part.size() > 2 || !platform::ParseHex32Strict(part, n) ||
        part.find_first_of("xX") != std::string_view::npos)
      return false;
    v[field++] = static_cast<std::uint8_t>(n);
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  if (field != 3 || text.find('.', start) != std::string_view::npos) return false;
  version = v;
  return true;
}

std::string VersionText(const Version& v) {
  return platform::Hex(v[0], 1) + "." + platform::Hex(v[1], 2) + "." + platform::Hex(v[2], 2);
}

Programmer::Programmer(ProgrammerOptions options) : options_(std::move(options)) {
  state_.ram.assign(options_.ramSize ? options_.ramSize : RamSizeOfId(options_.ramSizeId), 0xFF);
  state_.unitCode = options_.unitCode;
  state_.ramSizeId = options_.ramSizeId;
  state_.monitorVersion = options_.monitorVersion;
  state_.systemVersion = options_.systemVersion;
  state_.targetVdd = options_.targetVdd;
  state_.pinStates = options_.pinStates;
  faults_ = options_.faults;
  Register(0x10, [](Programmer& p, const Command& c, Reply& r) {
    const Handler& h = p.system_[c.First()];
    if (h) h(p, c, r); else r.Fail(status::kUnknownType);
  });
  RegisterSystemCommands(*this);
  RegisterRamCommands(*this);
  RegisterDeviceCommands(*this);  // target device (TargetDevice.h)
  RegisterFlashCommands(*this);   // flash commands (FlashCommands.cpp, TargetDevice.h)
}

void Programmer::Register(std::uint8_t code, Handler handler) {
  std::lock_guard<std::mutex> lock(mutex_);
  commands_[code] = std::move(handler);
}

void Programmer::RegisterSystem(std::uint8_t sub, Handler handler) {
  std::lock_guard<std::mutex> lock(mutex_);
  system_[sub] = std::move(handler);
}

void Programmer::AddFault(const Fault& fault) {
  std::lock_guard<std::mutex> lock(mutex_);
  faults_.push_back(fault);
}

void Programmer::ClearFaults() {
  std::lock_guard<std::mutex> lock(mutex_);
  faults_.clear();
}

std::vector<Fault> Programmer::Faults() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return faults_;
}

std::vector<std::uint8_t> Programmer::ReadRam(std::uint32_t start, std::uint32_t length) const {
  std::lock_guard<std::mutex> lock(mutex_);
  if (start >= state_.ram.size()) return {};
  std::size_t n = std::min<std::size_t>(length, state_.ram.size() - start);
  return std::vector<std::uint8_t>(state_.ram.begin() + start, state_.ram.begin() + start + n);
}

bool Programmer::WriteRam(std::uint32_t start, const std::vector<std::uint8_t>& bytes) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (start > state_.ram.size() || bytes.size() > state_.ram.size() - start) return false;
  std::copy(bytes.begin(), bytes.end(), state_.ram.begin() + start);
  return true;
}

std::uint32_t Programmer::LineRate() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return state_.lineRate;
}

std::vector<std::string> Programmer::RecentFrames() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return std::vector<std::string>(recent_.begin(), recent_.end());
}

std::uint32_t Programmer::Frames() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return frames_;
}

bool Programmer::CheckRam(std::uint32_t start, std::uint32_t length, Reply& reply) const {
  std::size_t size = state_.ram.size();
  if (length == 0 || start >= size || length > size - start) {
    reply.Fail(status::kOutsideRam);
    return false;
  }
  return true;
}

std::vector<Fault*> Programmer::MatchFaults_(std::uint32_t frame, int code, int first,
                                             bool closing) {
  std::vector<Fault*> hits;
  for (Fault& f : faults_) {
    if (f.closing != closing) continue;
    if (f.times >= 0 && f.fired >= f.times) continue;
    if (f.frame && f.frame != frame) continue;
    if (f.code >= 0 && f.code != code) continue;
    if (f.sub >= 0 && f.sub != first) continue;
    if (f.skipped < f.skip) {
      ++f.skipped;
      continue;
    }
    ++f.fired;
    hits.push_back(&f);
  }
  return hits;
}

ReplyPlan Programmer::Shape_(ReplyFrame frame, const std::vector<Fault*>& faults,
                             bool silent) const {
  ReplyPlan plan;
  plan.silent = silent;
  for (const Fault* f : faults) {
    if (f->status >= 0) {
      frame.status = static_cast<std::uint16_t>(f->status);
      frame.data.clear();
      plan.silent = false;
    }
    if (f->wrongEcho) frame.first = static_cast<std::uint8_t>(~frame.first);
    if (f->wrongLength) frame.lengthDelta = 1;
    if (f->badChecksum) frame.checksumDelta = 1;
    if (f->wrongData && !frame.data.empty()) frame.data[0] = static_cast<std::uint8_t>(~frame.data[0]);
  }
  std::string text = BuildReply(frame);
  for (const Fault* f : faults) {
    if (f->cut >= 0) {
      std::size_t keep = f->cut == 0 ? text.size() / 2 : static_cast<std::size_t>(f->cut);
      text.resize(std::min(keep, text.size()));
    }
  }
  for (const Fault* f : faults) {
    if (!f->garbage.empty()) text.insert(0, f->garbage);
    plan.delayMs += f->delayMs;
    if (f->silence) plan.silent = true;
    if (f->drop) plan.drop = true;
  }
  if (!plan.silent) plan.text = std::move(text);
  return plan;
}

void Programmer::SetFrameLog(FrameLog log) {
  std::lock_guard<std::mutex> lock(mutex_);
  frameLog_ = std::move(log);
}

void Programmer::LogReply_(const ReplyPlan& plan) {
  if (!frameLog_) return;
  if (plan.drop) frameLog_("< (dropped)");
  else if (plan.silent) frameLog_("< (no reply)");
  else frameLog_("< " + plan.text);
}

void Programmer::Dispatch_(const Command& command, Reply& reply) {
  const Handler& h = commands_[command.code];
  if (h) h(*this, command, reply); else reply.Fail(status::kUnknownCommand);
}

FrameOutcome Programmer::OnFrame(std::string_view frameText) {
  std::lock_guard<std::mutex> lock(mutex_);
  std::uint32_t number = ++frames_;
  recent_.emplace_back(frameText);
  if (recent_.size() > kRecentFrames) recent_.pop_front();
  if (frameLog_) frameLog_("> " + std::string(frameText));
  ParsedFrame parsed = ParseFrame(frameText);
  bool wellFormed = parsed.status == status::kOk;
  std::vector<Fault*> faults = MatchFaults_(number, wellFormed ? parsed.command.code : -1,
                                            wellFormed ? parsed.first : -1, false);
  bool suppressed = std::any_of(faults.begin(), faults.end(),
                                [](const Fault* f) { return f->Suppresses(); });
  Reply reply;
  if (!wellFormed) reply.Fail(parsed.status);
  else if (!suppressed) Dispatch_(parsed.command, reply);

  FrameOutcome out;
  ReplyFrame frame{parsed.command.code, parsed.first, reply.status, reply.data};
  out.reply = Shape_(frame, faults, reply.silent);
  if (!suppressed) {
    out.phase = std::move(reply.phase);
    out.phase.code = parsed.command.code;
    out.phase.first = parsed.first;
    out.phase.frame = number;
    out.newLineRate = reply.newLineRate;
  }
  LogReply_(out.reply);
  return out;
}

FrameOutcome Programmer::OnOverflow() {
  std::lock_guard<std::mutex> lock(mutex_);
  std::uint32_t number = ++frames_;
  if (frameLog_) frameLog_("> (overflow)");
  std::vector<Fault*> faults = MatchFaults_(number, -1, -1, false);
  FrameOutcome out;
  ReplyFrame frame;
  frame.status = status::kBadFrame;
  out.reply = Shape_(frame, faults, false);
  LogReply_(out.reply);
  return out;
}

ReplyPlan Programmer::FinishDataPhase(const DataPhase& phase,
                                      const std::vector<std::uint8_t>& received) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (frameLog_) {
    const bool fromHost = phase.kind == DataPhase::Kind::kFromHost;
    frameLog_((fromHost ? "> data " : "< data ") +
              std::to_string(fromHost ? received.size() : phase.bytes.size()) + " bytes");
  }
  Reply closing;
  if (phase.done) phase.done(*this, received, closing);
  std::vector<Fault*> faults = MatchFaults_(phase.frame, phase.code, phase.first, true);
  ReplyFrame frame{phase.code, phase.first, closing.status, closing.data};
  ReplyPlan plan = Shape_(frame, faults, false);
  LogReply_(plan);
  return plan;
}

}  // namespace emu
