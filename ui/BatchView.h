#pragma once
// The script window's view: a text editor for script files (*.pbt) that
// runs its lines through the interpreter, line by line (Step) or on (Run,
// Restart), inserts command forms from its context menu, and in script mode
// loads and runs the start-up script as soon as it opens.
//
// One editor paragraph is one logical script line, however the editor wraps
// it on the screen; lines keep their full length and every byte through
// load, run and save (ui/ScriptText.h).
#include <QPlainTextEdit>
#include <QPointer>
#include <functional>
#include <string>

#include "script/BatchInterpreter.h"
#include "script/ScriptHost.h"
#include "script/ScriptRunner.h"
#include "ui/AppView.h"
#include "ui/ScriptText.h"

class CWinKVZDoc;
class QMenu;

inline constexpr char kScriptFileFilter[] =
    "KVZ-S2 Script Files (*.pbt)|*.pbt|All Files (*.*)|*.*||";
inline constexpr char kScriptFileCaption[] = "KVZ-S2 Script Files";
inline constexpr char kScriptSaveQuestion[] =
    "The text is changed. Do you store contents for change?";
inline constexpr char kScriptTitleModified[] = " *";

// Context-menu commands of the editor.
enum : DWORD {
  ID_EDIT_UNDO = 57643,
  ID_EDIT_CUT = 57635,
  ID_EDIT_COPY = 57634,
  ID_EDIT_PASTE = 57637,
};

// The key-wait dialog of PAUSE (dialog 184): an empty popup that ends on
// Enter or Esc; the key code (13 or 27; 0 when the dialog was rejected).
// Tests replace it.
namespace ui {
int WaitForScriptKey(QWidget* parent);
// FALSE on the platforms without a display (offscreen, minimal), where
// PAUSE goes on as after Enter.
[[nodiscard]] bool HasDisplay();
using KeyWaitHandler = std::function<int()>;
KeyWaitHandler SetKeyWaitHandler(KeyWaitHandler handler);
}  // namespace ui

class CBatchView : public QPlainTextEdit,
                   public IAppView,
                   public IScriptHost,
                   public IScriptLines {
  Q_OBJECT
 public:
  explicit CBatchView(CWinKVZDoc& document, QWidget* parent = nullptr);
  ~CBatchView() override;

  // ---- IAppView ----
  ViewKind Kind() const override { return ViewKind::kBatch; }
  QWidget* Widget() override { return this; }
  void OnInitialUpdate() override;
  [[nodiscard]] bool QueryClose(QWidget* closing) override;
  bool OnViewCommand(DWORD id) override;
  CommandUiState ViewCommandState(DWORD id) const override;

  // ---- Commands ----
  void OnScriptOpen();
  void OnScriptClose();
  // FALSE when the file could not be written (the editor keeps its text).
  [[nodiscard]] bool OnFileSave();
  void OnRun();
  void OnStep();
  void OnRestart();
  void OnStop() { m_runner.RequestStop(); }
  void InsertCommandForm(WORD code);
  // The Yes/No question about unsaved text; Yes saves. FALSE when the save
  // failed.
  [[nodiscard]] bool PromptSave();

  // Reads a script file into the editor; FALSE (with an "Error:" box) when
  // it cannot be read.
  [[nodiscard]] bool LoadScript(const std::string& path);
  // Writes the editor's lines as a text file (CR LF), through a temporary
  // file and a rename.
  [[nodiscard]] bool SaveScript(const std::string& path);

  // The context menu, its items enabled by the rules (shown by a right
  // click; tests take it directly).
  QMenu* BuildContextMenu();

  [[nodiscard]] bool IsRunning() const { return m_runner.IsRunning(); }
  const std::string& Path() const { return m_path; }
  [[nodiscard]] bool IsScriptOpen() const { return m_scriptOpen; }
  int CaretLine() const;
  void SetCaretLine(int line);
  // The frame's title: "Script : " + path, " *" while modified.
  void UpdateTitle();
  CBatchInterpreter& Interpreter() { return m_interpreter; }

  // ---- IScriptHost ----
  int WaitForKey() override;
  void OnDumpWindow() override;
  void PostQuit(int exitCode) override;
  void ReportQuitError(const std::string& text) override;

  // ---- IScriptLines ----
  int LineCount() override;
  std::string LineText(int line) override;
  void SelectLine(int line) override;
  void ProcessEvents() override;
  void ShowError(const std::string& text) override;
  void ShowLoggedError(const std::string& text) override;

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override;
  // The main window's accelerators come before the editor's own keys
  // (Ctrl+A is Verify, not "select all").
  bool event(QEvent* event) override;

 private:
  [[nodiscard]] bool IsTextEmpty_() const;
  [[nodiscard]] bool FormEnabled_(DWORD id) const;
  // While a run lasts, the main window's commands that would disturb it
  // are disabled.
  void BlockMainCommands_(bool block);
  void RefreshFrame_();

  CWinKVZDoc& m_document;
  CBatchInterpreter m_interpreter;
  CScriptRunner m_runner;
  bool m_scriptOpen = false;
  std::string m_path;
  // How the file's bytes are held as the editor's text; its lines and the
  // saved file are those bytes again.
  ui::ScriptTextForm m_textForm = ui::ScriptTextForm::kUtf8;
  int m_titleState = -1;  // modified state the title shows; -1 none yet
  QPointer<QWidget> m_closeAfterRun;  // asked to close during a run
};
