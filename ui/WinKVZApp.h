#pragma once
// The application object: it creates and owns the single document, checks
// that only one copy of the program runs, keeps one template per child-window
// kind, connects to the programmer before any window exists, builds the main
// frame, reopens the windows of the last run, runs the commands of the main
// window and, at the end, hands the programmer back at 9600 baud.
//
// Start-up and shut-down (InitInstance, ExitInstance):
//   device information file -> single instance ("WinKvzS2Mutex") -> the six
//   templates -> the "SCRIPT" switch -> start-up script list (script mode) ->
//   start-up connect -> start sound -> main frame, shown as the device
//   information file says -> windows of the last run -> log window -> script
//   window (script mode).
//   Main frame closed -> 9600 baud, port closed -> document deleted ->
//   settings store released -> mutex released -> end sound.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "device/ErrorText.h"
#include "platform/NamedMutex.h"
#include "platform/Types.h"
#include "settings/AppSettings.h"
#include "ui/AppView.h"
#include "ui/CommandHooks.h"
#include "ui/CommandTable.h"
#include "ui/Placement.h"

class QTimer;
class CWinKVZDoc;
class CMainFrame;
class CChildFrame;
class CAppDocumentUi;
class CSetupDialogs;

// One template per child-window kind: its frame, its view and the command
// id of the menu item that opens its window.
struct CCommandDocTemplate {
  ViewKind kind;
  DWORD commandId;
  std::function<CChildFrame*()> createFrame;
  std::function<IAppView*(CWinKVZDoc& document)> createView;
};

inline constexpr WORD kStartFlagScriptMode = 0x0001;
inline constexpr char kSingleInstanceMutex[] = "WinKvzS2Mutex";
inline constexpr char kAnotherInstanceMessage[] =
    "Another instance of this program does exist. Only one is allowed to be run on the system.";
inline constexpr char kApplicationTitle[] = "WinKVZ2";
// In script mode nobody can answer for the programmer: the start-up connect
// gives up after this many runs that failed to reach it.
inline constexpr int kScriptModeConnectAttempts = 3;

// TRUE for a command-line parameter that asks for script mode: "SCRIPT" in
// any case, after one leading "/" or "-".
[[nodiscard]] bool IsScriptSwitch(const std::string& parameter);
// The start flags of the parameters after the program name.
WORD ParseStartFlags(const std::vector<std::string>& parameters);

// What the start-up connect does after one initial setting.
enum class ConnectStep { kConnected, kRetry, kEnd };
ConnectStep ClassifyStartupStatus(DWORD status);
// What the Environment setting command does after one initial setting: run
// it again (status classes 0x3000, 0xF000, 0xF003), stop without a hint
// (cancelled), or send the hint and reset the dialogs' values.
enum class EnvironmentStep { kAgain, kCancelled, kDone };
EnvironmentStep ClassifyEnvironmentStatus(DWORD status);

class CWinKVZApp : public CWinKVZAppSettings, public IErrorTextSink {
 public:
  CWinKVZApp();
  ~CWinKVZApp() override;
  CWinKVZApp(const CWinKVZApp&) = delete;
  CWinKVZApp& operator=(const CWinKVZApp&) = delete;

  // The application of the run (nullptr outside its lifetime).
  static CWinKVZApp* Get();

  // FALSE when the program is to end (ExitInstance still follows).
  [[nodiscard]] bool InitInstance(const std::vector<std::string>& parameters);
  int ExitInstance();

  [[nodiscard]] bool StartupConnect(bool interactive);
  // The end asked for from outside (a signal): a running script stops after
  // its line and every dialog in front is rejected; then Exit, after
  // switching a device still in entry off. During start-up the start-up
  // ends the run.
  void RequestEnd();
  // Rejects the modal window in front (a dialog, a box); FALSE when there
  // is none.
  [[nodiscard]] static bool CancelModalWindow();
  [[nodiscard]] bool IsEndRequested() const { return m_endRequested; }
  void EndProcessing();
  void RegisterDocTemplates();
  void ResumeWindows();

  // A message box with the error icon (box TRUE) or the text and a blank
  // line in the log.
  void ShowMessage(const std::string& text, bool box, const std::string& caption);

  // ---- Child windows by view kind ----
  [[nodiscard]] bool ActivateViewWindow(ViewKind kind);
  [[nodiscard]] bool IsViewOpen(ViewKind kind) const;
  [[nodiscard]] bool CloseViewWindow(ViewKind kind);
  [[nodiscard]] bool OpenViewWindow(const CCommandDocTemplate& docTemplate, bool acceptFiles);
  // The first live view of the kind; nullptr when there is none.
  IAppView* FindView(ViewKind kind) const;
  CChildFrame* FindFrame(ViewKind kind) const;

  // ---- Commands ----
  // Runs the handler of a menu id or twin when the command is enabled;
  // FALSE when it did not run (disabled or unknown), as a disabled menu
  // item ignores the command.
  [[nodiscard]] bool OnCommand(DWORD id);
  [[nodiscard]] bool HasHandler(DWORD id) const;
  // The item's state: its rule, disabled when it has no handler. The
  // commands that views own (IsViewOwnedCommand) are disabled unless the
  // active view enables them, and run in that view.
  CommandUiState GetCommandState(DWORD id) const;
  struct CommandState RuleState() const;
  // Before the menus and toolbar are refreshed: the document flags the
  // refresh adjusts (AdjustOptionFlags).
  void PrepareCommandRefresh();
  // The view of the active child window; nullptr when there is none.
  IAppView* ActiveView() const;

  // The remembered values of the command dialogs after a device was set up:
  // the RAM and Offset dialogs, then (SetDeviceDialogDefaults) the flash
  // command dialogs.
  static void SetRamDialogDefaults(CMcuInfo& info);
  static void SetDeviceDialogDefaults(CMcuInfo& info);

  void UpdateAllViews(int hint);

  // Ends the program through its normal shut-down with the exit status
  // (a script's QT, or a failed line in quit-on-error mode); the message
  // loop ends once the running command has returned.
  void PostQuit(int exitCode);
  int ExitCode() const { return m_exitCode; }

  CWinKVZDoc* GetDocument() const { return m_document.get(); }
  CMainFrame* GetMainFrame() const { return m_mainFrame.get(); }
  const std::vector<CCommandDocTemplate>& Templates() const { return m_templates; }
  const CCommandDocTemplate* TemplateOf(ViewKind kind) const;
  [[nodiscard]] bool IsScriptMode() const { return (m_startFlags & kStartFlagScriptMode) != 0; }
  [[nodiscard]] bool HoldsMutex() const { return m_mutex.IsHeld(); }

  // ---- IErrorTextSink ----
  void SetErrorText(const std::string& text) override { m_errorText = text; }

  // The show command the main frame is shown with unless the device
  // information file says otherwise (a saved maximized frame sets it).
  int m_nCmdShow = kShowNormal;
  WORD m_startFlags = 0;
  std::string m_errorText;

 protected:
  const OpenWindowList& GetOpenWindowList() const override;

 private:
  void RegisterHandlers_();
  void OnWindowCommand_(ViewKind kind);
  void OnDumpWindow_();
  void OnEnvironment_();
  void OnOffset_(const CommandContext& context);
  void OnAbout_();
  void OnExit_();
  void DestroyMainFrame_();
  void ContinueEnd_();
  // Device entry off when it is on, whatever the programmer answers.
  void EndDeviceEntry_();

  std::unique_ptr<CWinKVZDoc> m_document;
  std::unique_ptr<CAppDocumentUi> m_documentUi;
  std::unique_ptr<CSetupDialogs> m_setupDialogs;
  std::vector<CCommandDocTemplate> m_templates;
  platform::NamedMutex m_mutex{kSingleInstanceMutex};
  std::unique_ptr<CMainFrame> m_mainFrame;
  CommandHandlerMap m_handlers;
  IErrorTextSink* m_previousSink = nullptr;
  bool m_endRequested = false;
  std::unique_ptr<QTimer> m_endTimer;
  int m_commandsRunning = 0;  // OnCommand handlers on the stack
  int m_exitCode = 0;
};
