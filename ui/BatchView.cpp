#include "ui/BatchView.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDialog>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QShortcut>
#include <QTextBlock>
#include <QTimer>
#include <QToolBar>
#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include "operations/WinKVZDoc.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "script/ScriptForms.h"
#include "ui/ChildFrame.h"
#include "ui/CommandIds.h"
#include "ui/FileDialogs.h"
#include "ui/MainFrame.h"
#include "ui/Messages.h"
#include "ui/Questions.h"
#include "ui/WinKVZApp.h"
#include "ui/dialogs/CommandDlg.h"

// ---- Key wait ----

namespace {

// Dialog 184: no controls, too small to be seen; it keeps the last key
// and ends on Enter or Esc.
class CKeyWaitDlg : public QDialog {
 public:
  explicit CKeyWaitDlg(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setFixedSize(1, 1);
    setFocusPolicy(Qt::StrongFocus);
  }
  int LastKey() const { return m_lastKey; }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    switch (event->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
        m_lastKey = kKeyEnter;
        accept();
        return;
      case Qt::Key_Escape:
        m_lastKey = kKeyEscape;
        accept();
        return;
      default:
        m_lastKey = event->key() & 0xFFFF;
    }
  }

 private:
  int m_lastKey = 0;
};

ui::KeyWaitHandler& KeyWaitReplacement() {
  static ui::KeyWaitHandler handler;
  return handler;
}

constexpr char kErrorCaption[] = "Error:";
// Characters of a line up to which the editor wraps at word boundaries.
constexpr int kWordWrapLineLimit = 16384;
// Exit status of a script-mode run whose start-up script cannot be read.
constexpr int kStartupScriptFailedExitCode = 1;

CChildFrame* FrameOf(const QWidget* view) {
  for (QWidget* w = view->parentWidget(); w; w = w->parentWidget()) {
    if (auto* frame = qobject_cast<CChildFrame*>(w)) return frame;
  }
  return nullptr;
}

}  // namespace

namespace ui {

int WaitForScriptKey(QWidget* parent) {
  if (KeyWaitReplacement()) return KeyWaitReplacement()();
  // Without a display no key can come: the run goes on as after Enter.
  if (!HasDisplay()) return kKeyEnter;
  CKeyWaitDlg dialog(parent);
  dialog.exec();
  return dialog.LastKey();
}

bool HasDisplay() {
  const QString platform = QGuiApplication::platformName();
  return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

KeyWaitHandler SetKeyWaitHandler(KeyWaitHandler handler) {
  return std::exchange(KeyWaitReplacement(), std::move(handler));
}

}  // namespace ui

// ---- The view ----

CBatchView::CBatchView(CWinKVZDoc& doc, QWidget* parent)
    : QPlainTextEdit(parent),
      m_document(doc),
      m_interpreter(doc, this),
      m_runner(doc, m_interpreter, *this, this) {
  setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  auto* run = new QShortcut(QKeySequence("Ctrl+Alt+R"), this);
  run->setContext(Qt::WidgetWithChildrenShortcut);
  connect(run, &QShortcut::activated, this, [this] { OnViewCommand(ID_SCRIPT_RUN); });
  auto* step = new QShortcut(QKeySequence("Ctrl+Alt+S"), this);
  step->setContext(Qt::WidgetWithChildrenShortcut);
  connect(step, &QShortcut::activated, this, [this] { OnViewCommand(ID_SCRIPT_STEP); });
  connect(document(), &QTextDocument::modificationChanged, this, [this] { UpdateTitle(); });
  // Before the editor lays the change out: a text with a line too long for
  // the word search of the wrap (whose time grows with the square of an
  // unbroken line) is wrapped anywhere, so that loading stays linear in the
  // size; a new text without one is wrapped at word boundaries again.
  connect(document(), &QTextDocument::contentsChange, this, [this](int position, int, int added) {
    bool longLine = false;
    for (QTextBlock block = document()->findBlock(position);
         !longLine && block.isValid() && block.position() <= position + added; block = block.next())
      longLine = block.length() > kWordWrapLineLimit;
    const bool wholeText = position == 0 && added >= document()->characterCount() - 1;
    const bool anywhere = wordWrapMode() == QTextOption::WrapAnywhere;
    if (longLine && !anywhere) setWordWrapMode(QTextOption::WrapAnywhere);
    else if (!longLine && wholeText && anywhere)
      setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  });
  connect(this, &QPlainTextEdit::textChanged, this, [this] { RefreshFrame_(); });
}

CBatchView::~CBatchView() = default;

void CBatchView::OnInitialUpdate() {
  SetCaretLine(0);
  UpdateTitle();
  CMcuInfo& info = m_document.m_mcuInfo;
  if (info.hasStartupScript) {
    info.hasStartupScript = 0;
    if (LoadScript(info.GetStartupScript())) {
      m_scriptOpen = true;
      // Once the message loop runs, so that the script can end the program.
      QTimer::singleShot(0, this, [this] { OnRestart(); });
    } else {
      // The unattended run cannot do its work: it ends (the message has
      // said why) with a failure status.
      PostQuit(kStartupScriptFailedExitCode);
    }
  }
}

bool CBatchView::QueryClose(QWidget* closing) {
  if (IsRunning()) {
    // The run stops after its current line (a key wait or a dialog of that
    // line is rejected); the close follows then.
    m_runner.RequestStop();
    m_closeAfterRun = closing;
    (void)CWinKVZApp::CancelModalWindow();  // none may be open
    return false;
  }
  return PromptSave();
}

// ---- Lines ----

int CBatchView::LineCount() { return document()->blockCount(); }

std::string CBatchView::LineText(int line) {
  const QTextBlock block = document()->findBlockByNumber(line);
  return block.isValid() ? ui::ScriptBytesOf(block.text(), m_textForm) : std::string();
}

void CBatchView::SelectLine(int line) {
  const QTextBlock block = document()->findBlockByNumber(line);
  if (!block.isValid()) return;
  QTextCursor cursor(block);
  cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  setTextCursor(cursor);
}

int CBatchView::CaretLine() const { return textCursor().blockNumber(); }

void CBatchView::SetCaretLine(int line) {
  const QTextBlock block = document()->findBlockByNumber(line);
  if (block.isValid()) setTextCursor(QTextCursor(block));
}

void CBatchView::ProcessEvents() {
  RefreshFrame_();  // the buttons of a running script
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void CBatchView::ShowError(const std::string& text) {
  if (CWinKVZApp* app = CWinKVZApp::Get()) app->ShowMessage(text, true, kErrorCaption);
  else ui::ShowMessageBox(text, kErrorCaption, MessageIcon::kError);
}

void CBatchView::ShowLoggedError(const std::string& text) {
  // The run has logged the text: an unattended run does not log it again.
  ui::ShowLoggedMessageBox(text, kErrorCaption, MessageIcon::kError);
}

bool CBatchView::IsTextEmpty_() const {
  return document()->blockCount() <= 1 && document()->firstBlock().length() <= 1;
}

// ---- Script host ----

int CBatchView::WaitForKey() { return ui::WaitForScriptKey(this); }

void CBatchView::OnDumpWindow() {
  CWinKVZApp* app = CWinKVZApp::Get();
  if (!app) return;
  // ON with the window already open leaves it as it is.
  if (m_document.m_mcuInfo.closeDumpRequest == 0 && app->IsViewOpen(ViewKind::kMemory)) return;
  (void)app->OnCommand(ID_DUMP_WINDOW);  // disabled: nothing happens, as from the menu
}

void CBatchView::ReportQuitError(const std::string& text) {
  // Unattended, the caller of the program learns why it failed.
  if (ui::IsUnattended()) ui::WriteUnattendedLine(text, kErrorCaption);
}

void CBatchView::PostQuit(int exitCode) {
  if (CWinKVZApp* app = CWinKVZApp::Get()) app->PostQuit(exitCode);
  else QCoreApplication::exit(exitCode);
}

// ---- Commands ----

bool CBatchView::OnViewCommand(DWORD id) {
  if (!ViewCommandState(id).enabled) return false;
  switch (id) {
    case ID_SCRIPT_OPEN: OnScriptOpen(); break;
    case ID_SCRIPT_CLOSE: OnScriptClose(); break;
    case ID_FILE_SAVE: (void)OnFileSave(); break;  // a failure has shown its box
    case ID_SCRIPT_RUN: OnRun(); break;
    case ID_SCRIPT_STEP: OnStep(); break;
    case ID_SCRIPT_RESTART: OnRestart(); break;
    case ID_SCRIPT_STOP: OnStop(); break;
    case ID_EDIT_UNDO: undo(); break;
    case ID_EDIT_CUT: cut(); break;
    case ID_EDIT_COPY: copy(); break;
    case ID_EDIT_PASTE: paste(); break;
    default: {
      WORD code = 0;
      if (!ScriptFormCodeOf(id, code)) return false;
      InsertCommandForm(code);
    }
  }
  if (id == ID_SCRIPT_RUN || id == ID_SCRIPT_STEP || id == ID_SCRIPT_RESTART) {
    // The lines run may have changed what the main commands allow (device
    // entry switched on): however the command came (toolbar, keys, menu),
    // all of them are refreshed, this window's toolbar with them.
    CMainFrame* main = CWinKVZApp::Get() ? CWinKVZApp::Get()->GetMainFrame() : nullptr;
    if (main) {
      main->RefreshCommands();
      return true;
    }
  }
  RefreshFrame_();
  return true;
}

CommandUiState CBatchView::ViewCommandState(DWORD id) const {
  CommandUiState state;
  const bool running = IsRunning();
  switch (id) {
    case ID_SCRIPT_OPEN:
      state.enabled = !running;
      break;
    case ID_SCRIPT_CLOSE:
    case ID_SCRIPT_STEP:
    case ID_SCRIPT_RUN:
    case ID_SCRIPT_RESTART:
      state.enabled = !running && !IsTextEmpty_();
      break;
    case ID_SCRIPT_STOP:
    case ID_FILE_SAVE:
      state.enabled = true;
      break;
    case ID_EDIT_UNDO:
      state.enabled = !running && document()->isUndoAvailable();
      break;
    case ID_EDIT_CUT:
    case ID_EDIT_COPY:
      state.enabled = !running && textCursor().hasSelection();
      break;
    case ID_EDIT_PASTE: {
      const QMimeData* data = QApplication::clipboard()->mimeData();
      state.enabled = !running && data && data->hasText();
      break;
    }
    default: {
      WORD code = 0;
      state.enabled = !running && ScriptFormCodeOf(id, code) && FormEnabled_(id);
    }
  }
  return state;
}

bool CBatchView::FormEnabled_(DWORD id) const {
  const CMcuInfo& info = m_document.m_mcuInfo;
  const int d = info.selectedDevice;
  const bool set = info.settingDone != 0;
  switch (id) {
    case 32809:
    case 32858:
      return set && info.CanErase(d);
    case 32810:
    case 32811:
    case 32813:
      return set && info.CanReadBlankVerify(d);
    case 32942:  // Sum Read: the capability of the main menu's Sum Read
      return set && info.CanBootSumRead(d);
    case 32812:
      return set && info.CanProgram(d);
    case 32850:
      return set && info.CanBlockSet(d);
    case 32935:
    case 32936:
      return set && info.CanDeviceEntry(d);
    case 32941:
      return set && info.CanBpSet(d);
    case 32851:
    case 32877:
      return info.CanBootRead(d);
    case 32937:
    case 32939:
      return info.CanBootBlank(d) || info.CanAllBlockBlank(d) || info.CanReadBlankVerify(d);
    case 32938:
    case 32940:
      return info.CanReadBlankVerify(d) || info.CanHiSpeedVerify(d);
    case 32852:
      return info.CanRamExchange(d);
    case 32808:
      return false;  // its form has no text
    default:
      return true;
  }
}

void CBatchView::OnScriptOpen() {
  if (!PromptSave()) return;
  ui::FileDialogRequest request;
  request.mode = ui::FileDialogMode::kOpen;
  request.filter = kScriptFileFilter;
  const std::optional<std::string> chosen = ui::ChooseFile(request);
  if (!chosen) return;
  if (LoadScript(*chosen)) m_scriptOpen = true;
}

void CBatchView::OnScriptClose() {
  if (!PromptSave()) return;
  clear();
  document()->setModified(false);
  m_path.clear();
  m_textForm = ui::ScriptTextForm::kUtf8;
  m_scriptOpen = false;
  m_titleState = -1;
  UpdateTitle();
}

bool CBatchView::OnFileSave() {
  std::string path = m_path;
  if (path.empty()) {
    ui::FileDialogRequest request;
    request.mode = ui::FileDialogMode::kSave;
    request.filter = kScriptFileFilter;
    const std::optional<std::string> chosen = ui::ChooseFile(request);
    if (!chosen) return false;
    path = *chosen;
    if (platform::FileNameOf(path).find('.') == std::string::npos) path += ".pbt";
  }
  if (!SaveScript(path)) return false;
  m_path = path;
  document()->setModified(false);
  m_titleState = -1;
  UpdateTitle();
  return true;
}

bool CBatchView::PromptSave() {
  if (!document()->isModified()) return true;
  if (!ui::AskYesNo(kScriptSaveQuestion, kScriptFileCaption)) return true;
  return OnFileSave();
}

bool CBatchView::LoadScript(const std::string& path) {
  std::vector<std::string> lines;
  errno = 0;
  if (!platform::ReadTextLines(path, lines)) {
    const std::string reason = errno ? std::strerror(errno) : "cannot be read";
    ShowError("The file " + path + " cannot be opened.\n" + reason);
    return false;
  }
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  m_textForm = ui::ScriptTextFormOf(text);
  setPlainText(ui::ScriptTextOf(text, m_textForm));
  document()->setModified(false);
  SetCaretLine(0);
  m_path = path;
  m_titleState = -1;
  UpdateTitle();
  return true;
}

bool CBatchView::SaveScript(const std::string& path) {
  std::string bytes;
  const int count = document()->blockCount();
  for (int i = 0; i < count; ++i) {
    const std::string line = LineText(i);
    // The paragraph after the last line end is no line of its own.
    if (i == count - 1 && line.empty()) break;
    bytes += line + "\r\n";
  }
  errno = 0;
  if (!platform::WriteFileAtomic(path, bytes)) {
    const std::string reason = errno ? std::strerror(errno) : "cannot be written";
    ShowError("The file " + path + " cannot be written.\n" + reason);
    return false;
  }
  return true;
}

void CBatchView::OnRun() {
  if (IsRunning()) return;
  // Events are processed between lines: the text that runs is not edited.
  setReadOnly(true);
  BlockMainCommands_(true);
  m_runner.Run(CaretLine());
  BlockMainCommands_(false);
  setReadOnly(false);
  RefreshFrame_();
  if (QWidget* closing = m_closeAfterRun) {
    m_closeAfterRun = nullptr;
    QTimer::singleShot(0, closing, [closing] { closing->close(); });
  }
}

void CBatchView::OnStep() {
  if (IsRunning()) return;
  m_runner.Step(CaretLine());
}

void CBatchView::OnRestart() {
  SetCaretLine(0);
  OnViewCommand(ID_SCRIPT_RUN);
}

void CBatchView::InsertCommandForm(WORD code) {
  const ScriptForm* form = FindScriptForm(code);
  if (!form) return;
  QTextCursor cursor = textCursor();
  cursor.insertText(ui::ToQt(form->text));
  const int start = cursor.position();
  std::string argumentTemplate = form->argumentTemplate;
  cursor.insertText(ui::ToQt(argumentTemplate));
  // The template without its line end is selected: typing replaces it.
  if (!argumentTemplate.empty() && argumentTemplate.back() == '\n') argumentTemplate.pop_back();
  cursor.setPosition(start);
  cursor.setPosition(start + static_cast<int>(ui::ToQt(argumentTemplate).size()),
                     QTextCursor::KeepAnchor);
  setTextCursor(cursor);
}

void CBatchView::UpdateTitle() {
  const int state = document()->isModified() ? 1 : 0;
  if (state == m_titleState) return;
  CChildFrame* frame = FrameOf(this);
  if (!frame) return;
  m_titleState = state;
  frame->SetTitleText(m_path + (state ? kScriptTitleModified : ""));
}

QMenu* CBatchView::BuildContextMenu() {
  auto* menu = new QMenu(this);
  const auto item = [this](QMenu* into, DWORD id, const char* text) {
    QAction* action = into->addAction(ui::ToQt(text));
    action->setEnabled(ViewCommandState(id).enabled);
    action->setData(static_cast<unsigned>(id));
    connect(action, &QAction::triggered, this, [this, id] { OnViewCommand(id); });
  };
  item(menu, ID_EDIT_UNDO, "&Undo");
  menu->addSeparator();
  item(menu, ID_EDIT_CUT, "Cu&t");
  item(menu, ID_EDIT_COPY, "&Copy");
  item(menu, ID_EDIT_PASTE, "&Paste");
  menu->addSeparator();
  item(menu, ID_SCRIPT_STEP, "&Step");
  item(menu, ID_SCRIPT_RUN, "&Run");
  menu->addSeparator();
  QMenu* forms = menu->addMenu(ui::ToQt("Command &Format"));
  for (const ScriptFormCommand& command : ScriptFormCommands) item(forms, command.id, command.menuText);
  return menu;
}

bool CBatchView::event(QEvent* event) {
  return LeaveKeyToTheMainWindow(event) || QPlainTextEdit::event(event);
}

void CBatchView::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = BuildContextMenu();
  menu->exec(event->globalPos());
  delete menu;
}

void CBatchView::BlockMainCommands_(bool block) {
  CWinKVZApp* app = CWinKVZApp::Get();
  CMainFrame* frame = app ? app->GetMainFrame() : nullptr;
  if (!frame) return;
  if (frame->menuBar()) frame->menuBar()->setEnabled(!block);
  if (frame->MainToolBar()) frame->MainToolBar()->setEnabled(!block);
  RefreshFrame_();
}

void CBatchView::RefreshFrame_() {
  if (CChildFrame* frame = FrameOf(this)) frame->RefreshToolBar();
}
