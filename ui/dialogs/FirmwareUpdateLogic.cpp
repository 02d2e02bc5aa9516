#include "ui/dialogs/FirmwareUpdateLogic.h"

#include <algorithm>

#include "device/SRecordFileCheck.h"
#include "operations/WinKVZDoc.h"
#include "platform/Format.h"

int ProgressBarPosition(int position) { return std::clamp(position, 0, 100); }

namespace {

// Follows the reason of a refusal: the programmer was left as it was.
constexpr char kNothingSent[] = "; nothing was sent to KVZ-S2.\nThe firmware of KVZ-S2 was not changed.\n";

}  // namespace

std::string RefusedFirmwareFileText(const std::string& path, std::size_t line,
                                    const std::string& problem) {
  std::string text = "The firmware file is damaged" + std::string(kNothingSent) + path + "\n";
  if (line != 0) text += platform::Format("Line %u: ", {static_cast<unsigned long>(line)});
  return text + problem + ".";
}

std::string UnreadableFirmwareFileText(const std::string& path) {
  return std::string(kFirmwareDownloadFailed) + "\nThe firmware file cannot be opened" +
         kNothingSent + path;
}

FirmwareUpdateLogic::FirmwareUpdateLogic(FirmwareUpdateServices services)
    : m_services(std::move(services)) {}

bool FirmwareUpdateLogic::Ok() {
  if (m_started) return false;
  m_started = true;
  m_busy = true;
  Changed();

  bool completed = false;
  const hexrec::SRecordFileCheck check = hexrec::CheckSRecordFile(m_services.firmwarePath);
  if (check.problem == hexrec::SRecordFileCheck::kOpenFailed) {
    if (m_services.setStatus) m_services.setStatus(kStatusFileOpenFailed);
    if (m_services.showError) m_services.showError(UnreadableFirmwareFileText(m_services.firmwarePath));
  } else if (!check) {
    if (m_services.setStatus) m_services.setStatus(kStatusHexFormatError);
    if (m_services.showError)
      m_services.showError(RefusedFirmwareFileText(m_services.firmwarePath, check.line,
                                                   hexrec::SRecordProblemText(check.problem)));
  } else if (m_services.update) {
    completed = m_services.update(*this);
  }

  m_busy = false;
  Changed();
  return completed;
}

void FirmwareUpdateLogic::SetStatusText(const std::string& text) {
  m_statusText = text;
  Changed();
}

void FirmwareUpdateLogic::SetProgress(int position) {
  m_barPosition = ProgressBarPosition(position);
  Changed();
}

void FirmwareUpdateLogic::Changed() {
  if (m_changed) m_changed();
}
