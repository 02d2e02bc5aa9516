#pragma once
// The map-file download window without its window: the status line and the
// bar while the initial setting sends the selected device's map file into
// programmer RAM. The window has no buttons and cannot be closed by the
// user: it goes away when the download has ended.
#include <string>

// Control ids of the window (template 207).
namespace mapctl {
enum : int {
  Progress = 1020,    // the progress bar
  StatusText = 1235,  // the status line
};
}  // namespace mapctl

inline constexpr char kMapFileDownloadText[] = "Map file Download.";

class MapDownloadLogic {
 public:
  // The window's start: the status line reads "Map file Download.".
  void Init() { m_statusText = kMapFileDownloadText; }
  void SetStatusText(const std::string& text) { m_statusText = text; }
  // The bar shows the progress steps as a percentage of 0 to 100.
  void SetProgress(int percent);

  const std::string& StatusText() const { return m_statusText; }
  int BarPosition() const { return m_barPosition; }

 private:
  std::string m_statusText;  // empty until Init
  int m_barPosition = 0;
};
