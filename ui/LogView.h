#pragma once
// The Log window's view: read-only plain text that only grows. The log
// file is the document's (CWinKVZDoc::StartLogFile, StopLogFile); this view
// shows the text, names the file in its frame's title, runs the Logon and
// Logoff buttons of its toolbar and closes the file when it goes away.
#include <QPlainTextEdit>
#include <string>

#include "ui/AppView.h"

class CWinKVZDoc;

// The filter, title and default extension of the Logon file dialog.
inline constexpr char kLogFileFilter[] = "Log Files (*.log)|*.log|All Files (*.*)|*.*||";
inline constexpr char kLogFileDialogTitle[] = "KVZ-S2 Log File";
inline constexpr char kLogFileExtension[] = "log";
inline constexpr char kLogTitleSeparator[] = " : ";

class CLogView : public QPlainTextEdit, public IAppView {
  Q_OBJECT
 public:
  explicit CLogView(CWinKVZDoc& document, QWidget* parent = nullptr);

  ViewKind Kind() const override { return ViewKind::kLog; }
  QWidget* Widget() override { return this; }
  void OnInitialUpdate() override;
  void OnDestroyView() override;
  bool OnViewCommand(DWORD id) override;
  CommandUiState ViewCommandState(DWORD id) const override;

  // Appends the text at the end (the window keeps growing).
  void AppendText(const std::string& text);
  std::string Text() const;
  // The frame's title: "KVZ-S2 Log : " and the path.
  void SetLogTitle(const std::string& path);

  // The first Log view of the run shows the start-up result; later ones do
  // not. Reset for a new run.
  static void ResetFirstLogView();

 protected:
  // While the caret is at the end of the text, the newest line stays in
  // sight when the window is shown or resized.
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  // The main window's accelerators come before the view's own keys.
  bool event(QEvent* event) override;

 private:
  CWinKVZDoc& m_document;
};
