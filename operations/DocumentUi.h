#pragma once
// What the document needs of the user interface. The user interface layer
// implements these small interfaces and hands them to the document
// (CWinKVZDoc::SetUi); tests install fakes. Every member is optional: a
// document without a given part simply does without it (no window, no box,
// no dialog), which is how the document runs headless. Sounds are played
// through platform::PlaySoundFile, the clock is platform::Clock().
#include <memory>
#include <string>

#include "platform/Types.h"

class CMcuInfo;
class CWinKVZDoc;

// Update hints the document sends to its views (no sender, no hint object).
inline constexpr int HINT_RAM_CHANGED = 10001;      // programmer RAM changed; offset changed
inline constexpr int HINT_SETTING_CHANGED = 10002;  // environment or device setting changed
inline constexpr int HINT_COUNT_CHANGED = 10006;    // command counts changed

// The Log window: the text the user sees. The log file is the document's
// own (CWinKVZDoc::StartLogFile) and keeps being written whatever happens
// to the window.
class ILogWindow {
 public:
  virtual ~ILogWindow() = default;
  // TRUE while a Log window exists.
  [[nodiscard]] virtual bool IsLogWindowOpen() = 0;
  // Opens a Log window (the "Log Window" command); TRUE when one exists
  // afterwards.
  [[nodiscard]] virtual bool OpenLogWindow() = 0;
  // Appends the text at the end of the window's text.
  virtual void AppendLogText(const std::string& text) = 0;
  // The log file in use changed ("" when none is open): the window's title.
  virtual void LogFileChanged(const std::string& path) = 0;
  // Asks the user for a log file (the Logon command's file dialog); FALSE
  // when the user cancelled.
  [[nodiscard]] virtual bool ChooseLogFile(std::string& path) = 0;
};

enum class MessageIcon { kError, kInformation };

// Message boxes and questions.
class IMessageBoxes {
 public:
  virtual ~IMessageBoxes() = default;
  // A box with an OK button, owned by the main window when there is one.
  virtual void ShowMessageBox(const std::string& text, const std::string& caption,
                              MessageIcon icon) = 0;
  // A question with Yes and No buttons; TRUE for Yes.
  [[nodiscard]] virtual bool AskYesNo(const std::string& text, const std::string& caption) = 0;
};

// The wait cursor: shown while a device operation blocks the program.
class IWaitCursor {
 public:
  virtual ~IWaitCursor() = default;
  virtual void BeginWaitCursor() = 0;
  // Shows it again after a dialog or box replaced it.
  virtual void RestoreWaitCursor() = 0;
  virtual void EndWaitCursor() = 0;
};

// The views of the document.
class IViewUpdates {
 public:
  virtual ~IViewUpdates() = default;
  virtual void UpdateAllViews(int hint) = 0;
};

// Lets the window messages that wait in the queue run (operations that run
// for long and keep the windows alive).
class IMessagePump {
 public:
  virtual ~IMessagePump() = default;
  virtual void PumpWaitingMessages() = 0;
};

// One job window: a progress window (bar, message, Cancel) or a Command
// Cancel window (Cancel only). It disables the window it was opened over
// until it closes, and then gives it back its earlier enabled state.
class IJobWindow {
 public:
  virtual ~IJobWindow() = default;
  // Bar position in percent (progress windows; others ignore it).
  virtual void SetProgress(int percent) = 0;
  // Lets the events that wait run, so that the window is painted and its
  // Cancel button works while the job goes on (the window it was opened
  // over stays disabled, so no other command can start).
  virtual void ProcessEvents() = 0;
  // TRUE once the user pressed Cancel (the window is closed then).
  [[nodiscard]] virtual bool CancelRequested() = 0;
  // Closes the window (nothing when it is closed already).
  virtual void Close() = 0;
};

// The job windows: the progress window of the HEX download and upload
// opens over the window active at the moment, the Command Cancel window of
// the device dump over the main window.
class IJobWindows {
 public:
  virtual ~IJobWindows() = default;
  // nullptr when the window cannot be made.
  virtual std::unique_ptr<IJobWindow> OpenProgressWindow(const std::string& message,
                                                         const std::string& caption) = 0;
  virtual std::unique_ptr<IJobWindow> OpenCancelWindow(const std::string& caption) = 0;
};

// A progress bar that shows how far a file transfer has come, with a status
// line above it.
class ITransferProgress {
 public:
  virtual ~ITransferProgress() = default;
  virtual void SetStatusText(const std::string& text) = 0;
  virtual void SetProgress(int percent) = 0;
};

// The dialogs that the initial setting opens.
class ISetupDialogs {
 public:
  virtual ~ISetupDialogs() = default;
  // The Environment Setting dialog, modal, on `working` (a copy of the
  // document's device information). OK: TRUE with `working` holding the
  // dialog's device information; Cancel: FALSE.
  [[nodiscard]] virtual bool EditEnvironment(CMcuInfo& working) = 0;
  // The firmware update dialog, modal. FALSE when the user cancels before
  // anything was sent. On OK the dialog runs CWinKVZDoc::UpdateFirmware with
  // its progress bar and returns TRUE, whatever the outcome; the outcome is
  // the link's status word (0 after a completed update).
  [[nodiscard]] virtual bool RunFirmwareUpdate(CWinKVZDoc& document) = 0;
  // The map-file download window, modeless, shown until the returned object
  // goes away; nullptr when it cannot be shown (the download runs without).
  virtual std::unique_ptr<ITransferProgress> OpenMapFileDownload() = 0;
  // The Offset dialog, modal (it sets the offsets through the document and
  // appends the offset block of a newly written environment file).
  virtual void EditOffsets() = 0;
  // A device has been set up: the command dialogs take the device's
  // defaults as their remembered values.
  virtual void SetDialogDefaults() = 0;
};

// All parts together, as the document holds them.
struct DocumentUi {
  ILogWindow* log = nullptr;
  IMessageBoxes* messages = nullptr;
  IWaitCursor* waitCursor = nullptr;
  IViewUpdates* views = nullptr;
  IMessagePump* pump = nullptr;
  IJobWindows* jobs = nullptr;
  ISetupDialogs* dialogs = nullptr;
};

// Shows the wait cursor for the lifetime of the scope, on every way out.
class WaitCursorScope {
 public:
  explicit WaitCursorScope(IWaitCursor* cursor) : cursor_(cursor) {
    if (cursor_) cursor_->BeginWaitCursor();
  }
  ~WaitCursorScope() {
    if (cursor_) cursor_->EndWaitCursor();
  }
  WaitCursorScope(const WaitCursorScope&) = delete;
  WaitCursorScope& operator=(const WaitCursorScope&) = delete;
  void Restore() {
    if (cursor_) cursor_->RestoreWaitCursor();
  }

 private:
  IWaitCursor* cursor_;
};
