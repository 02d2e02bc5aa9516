#pragma once
// Small helpers that the command members of the programmer link share:
// elapsed seconds, the reply of a sent packet and the error-text endings of
// a member. Internal to the link layer.
#include <cstdint>
#include <string>

#include "device/McuInfo.h"
#include "link/LinkStatus.h"
#include "link/LogMessage.h"
#include "link/ProgrammerLink.h"
#include "platform/Clock.h"

namespace link_detail {

inline int SecondsSince(std::int64_t start) {
  return static_cast<int>(platform::Seconds() - start);
}

// Whole seconds from construction.
class Stopwatch {
 public:
  Stopwatch() : start_(platform::Seconds()) {}
  int Seconds() const { return static_cast<int>(platform::Seconds() - start_); }

 private:
  std::int64_t start_;
};

// The reply of a packet that `sent` tells was sent; FALSE without one.
inline bool Receive(CProgrammerLink& link, bool sent) {
  if (!sent) return false;
  std::string reply;
  return link.ReceiveReply(reply, true);
}

// A failure without a result text of its own: FALSE with the error text of
// the status in force, which replaces the previous command's text.
inline bool Failed(const CProgrammerLink& link) {
  theLogMessage.FormatError(link.m_status);
  return false;
}

// The end of a member without a result text of its own: a failure leaves
// its error text.
inline bool Finish(CProgrammerLink& link) {
  const bool ok = IsStatusSuccess(link.m_status);
  if (!ok) theLogMessage.FormatError(link.m_status);
  return ok;
}

}  // namespace link_detail
