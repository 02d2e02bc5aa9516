#pragma once
// The firmware update dialog without its window: the question it starts
// with, the status line and bar of the update as the document runs it, and
// what OK and Cancel do. OK checks the whole firmware file first and
// refuses a damaged one before anything is sent; then the document's
// firmware update runs with this object as its progress display. From OK
// on the dialog cannot be closed until the update has ended.
#include <cstddef>
#include <functional>
#include <string>
#include <utility>

#include "operations/DocumentUi.h"
#include "platform/Types.h"

// Control ids of the dialog (template 196).
namespace fwctl {
enum : int {
  IDOK = 1,
  IDCANCEL = 2,
  Progress = 1187,    // the progress bar
  StatusText = 1188,  // the status line
};
}  // namespace fwctl

inline constexpr char kFirmwareUpdateQuestion[] = "Is firmware of a KVZ-S2 updated?";
inline constexpr char kFirmwareDownloadFailed[] = "Download command is failed.";

// The bar of a progress display: positions 0 to 100; a position beyond
// either end shows the bar at that end.
int ProgressBarPosition(int position);

// The box texts for a firmware file that is refused before anything is
// sent: a damaged one (its line and fault), and one that cannot be opened.
std::string RefusedFirmwareFileText(const std::string& path, std::size_t line,
                                    const std::string& problem);
std::string UnreadableFirmwareFileText(const std::string& path);

// What the dialog needs from the document.
struct FirmwareUpdateServices {
  // The firmware file in the program folder.
  std::string firmwarePath;
  // CWinKVZDoc::UpdateFirmware with the dialog as its progress display; it
  // leaves the outcome in the link's status word and shows its own boxes.
  std::function<bool(ITransferProgress& progress)> update;
  // Sets the link's status word (a file refused before the update).
  std::function<void(DWORD status)> setStatus;
  // A box under "Error:".
  std::function<void(const std::string& text)> showError;
};

class FirmwareUpdateLogic : public ITransferProgress {
 public:
  explicit FirmwareUpdateLogic(FirmwareUpdateServices services);

  // The window shows the state again after every change.
  void SetChanged(std::function<void()> changed) { m_changed = std::move(changed); }

  // OK: the firmware file is checked and, when it passes, the update runs.
  // TRUE when the update completed (status 0); either way the dialog then
  // ends with OK. A second OK while one runs does nothing (FALSE).
  [[nodiscard]] bool Ok();
  // Cancel, Esc or the window's close: TRUE when the dialog may end with
  // Cancel, which is only before OK.
  [[nodiscard]] bool Cancel() const { return !m_started; }

  [[nodiscard]] bool Started() const { return m_started; }
  [[nodiscard]] bool Busy() const { return m_busy; }
  // OK and Cancel are enabled only before OK.
  [[nodiscard]] bool ButtonsEnabled() const { return !m_started; }
  const std::string& StatusText() const { return m_statusText; }
  int BarPosition() const { return m_barPosition; }

  // ITransferProgress: the update's status line and bar position.
  void SetStatusText(const std::string& text) override;
  void SetProgress(int position) override;

 private:
  void Changed();

  FirmwareUpdateServices m_services;
  std::function<void()> m_changed;
  std::string m_statusText = kFirmwareUpdateQuestion;
  int m_barPosition = 0;
  bool m_started = false;
  bool m_busy = false;
};
