#pragma once
// The key-state indicators of the status bar ("KANA", "CAP", "NUM", "SCRL"):
// each shows its text while its key is on and is blank while it is off; an
// indicator whose key the platform cannot tell is hidden.
#include <QObject>
#include <QTimer>
#include <array>
#include <string>

class QLabel;
class QStatusBar;

class CKeyStatePanes : public QObject {
  Q_OBJECT
 public:
  // Adds the four panes to the right of `bar`, in that order.
  explicit CKeyStatePanes(QStatusBar* bar);

  // Where the keyboard lights are read (the platform's folder by default).
  void SetLedFolder(const std::string& folder);
  // Reads the key states now.
  void Update();
  // The pane of indicator 0 (KANA) to 3 (SCRL).
  QLabel* Pane(int indicator) const { return m_panes[static_cast<std::size_t>(indicator)]; }

 private:
  std::array<QLabel*, 4> m_panes{};
  std::string m_ledFolder;
  QTimer m_timer;
};
