#include "link/LogMessage.h"

#include "link/LinkStatus.h"

// Constructed before the application starts, destroyed at exit.
CLogMessage theLogMessage;

CLogMessage::~CLogMessage() = default;

void CLogMessage::Compose() {
  text = header;
  text += error.empty() ? result : error;
}

void CLogMessage::Clear() {
  text.clear();
  header.clear();
  result.clear();
  error.clear();
}

std::string CLogMessage::GetAreaName(int area) { return area == 1 ? "BOOT" : "NORMAL"; }

void CLogMessage::FormatError(DWORD status) {
  Clear();
  if (!IsStatusSuccess(status)) error = ErrorTextOfStatus(status);
  Compose();
}
