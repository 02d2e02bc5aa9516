#pragma once
// The job windows of the programmer-RAM jobs: the Command Cancel window
// (template 150: one Cancel button, caption set by the job) of the device
// dump and the progress window (template 136: bar 1020, message 1021,
// Cancel) of the HEX download and upload.
//
// Both are modeless and own themselves: made on the heap, deleted once
// closed. While one is open, the window it was opened over is disabled and
// the job window itself enabled; closing it (Cancel, Esc, the job's close)
// sets the job's cancel flag to 1 and gives that window back its earlier
// enabled state; a request to close that window is refused meanwhile (the
// job runs inside it). Enter does nothing. They cannot be run modally (exec
// returns -1 at once).
#include <QPoint>
#include <QPointer>
#include <QString>

#include "ui/dialogs/CommandDlg.h"

class QLabel;
class QMouseEvent;
class QProgressBar;
class QPushButton;

// What the two windows share: the cancel flag, the parent and its state.
class CJobWindowDlg : public CCommandDlg {
  Q_OBJECT
 public:
  int exec() override { return -1; }
  // Sets the cancel flag, restores the parent, closes (and so deletes) the
  // window. A second call does nothing.
  void OnCancel();
  QPushButton* CancelButton() const { return m_cancel; }
  QWidget* ParentWindow() const { return m_parentWindow; }

 protected:
  CJobWindowDlg(int templateId, int* cancelFlag, QWidget* parent);
  // Disables the parent (remembering its state), enables this window,
  // shows it.
  void Open_();
  void accept() override {}                  // Enter does nothing
  void keyPressEvent(QKeyEvent* event) override;
  // The window under the job is not closed while the job runs.
  bool eventFilter(QObject* watched, QEvent* event) override;
  void reject() override { OnCancel(); }     // Esc and Cancel
  void closeEvent(QCloseEvent* event) override;

  QPushButton* m_cancel = nullptr;

 private:
  // The flag, the parent back; once.
  void Closed_();
  int* m_cancelFlag;
  QPointer<QWidget> m_parentWindow;
  bool m_parentWasEnabled = true;
  bool m_closed = false;
};

class CCommandCancelDlg : public CJobWindowDlg {
  Q_OBJECT
 public:
  // nullptr at once when the flag pointer is null; `parent` null: the
  // window active at the moment.
  static CCommandCancelDlg* Create(int* cancelFlag, QWidget* parent);

 protected:
  // Wide enough for its caption.
  void changeEvent(QEvent* event) override;
  // The window is dragged by any point of its client area.
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  CCommandCancelDlg(int* cancelFlag, QWidget* parent);
  QPoint m_dragOffset;
  bool m_dragging = false;
};

class CProgressDlg : public CJobWindowDlg {
  Q_OBJECT
 public:
  static CProgressDlg* Show(int* cancelFlag, QWidget* parent);
  // Message and caption, the bar at `percent`.
  void Setup(const QString& message, const QString& caption, int percent);
  // The bar at 0 .. 100 (only while the window and its bar exist).
  void SetProgress(int percent);
  QProgressBar* Bar() const { return m_bar; }
  QLabel* Message() const { return m_message; }

 private:
  CProgressDlg(int* cancelFlag, QWidget* parent);
  QProgressBar* m_bar = nullptr;
  QLabel* m_message = nullptr;
};
