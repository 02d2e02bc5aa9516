#include "ui/ChildFrame.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include "settings/AppSettings.h"
#include "ui/CommandIds.h"
#include "ui/CommandTable.h"
#include "ui/MainFrame.h"
#include "ui/Placement.h"
#include "ui/ToolIcons.h"
#include "ui/WinKVZApp.h"
#include "ui/dialogs/CommandDlg.h"

namespace {

// The buttons of the child-frame toolbars, with their tool tips and the
// prompts the status bar shows while the pointer is on them.
struct ToolButton {
  DWORD id;
  const char* tip;
  const char* prompt = nullptr;
};

std::vector<ToolButton> ToolBarButtons(int toolbarId) {
  if (toolbarId == 133)
    return {{ID_LOGON, "Logon", "Open existing log file."},
            {ID_LOGOFF, "Logoff", "Close hte active log file."}};
  if (toolbarId == 145)
    return {{ID_SCRIPT_OPEN, "Script file open"}, {ID_SCRIPT_CLOSE, "Script file close"},
            {ID_SCRIPT_RUN, "Run"},         {ID_SCRIPT_STEP, "Step"},
            {ID_SCRIPT_RESTART, "Restart"}, {ID_SCRIPT_STOP, "Stop"}};
  if (toolbarId == 138) {
    return {{ID_DUMP_START_ADDRESS, "Dump Address"}, {ID_DUMP_SET_RAM_DATA, "Set RAM Data"},
            {ID_DUMP_8BIT, "8 bits"}, {ID_DUMP_16BIT, "16 bits"}, {ID_DUMP_32BIT, "32 bits"}};
  }
  return {};
}

// The menus of a frame's own menu bar: the script window's File menu.
struct FrameMenuItem {
  DWORD id;
  const char* text;
  const char* shortcut;
};
struct FrameMenu {
  const char* text;
  std::vector<FrameMenuItem> items;
};

std::vector<FrameMenu> FrameMenus(int toolbarId) {
  if (toolbarId == 145) return {{"File(&F)", {{ID_FILE_SAVE, "Save(&S)\tCtrl+S", "Ctrl+S"}}}};
  return {};
}

// The window menu of a child frame keeps its keys only where no command of
// the main window has them: its Close answers Ctrl+F4 but leaves Ctrl+W to
// the dump window command.
bool IsMainAccelerator(const QKeySequence& key) {
  for (const CommandInfo& command : CommandTable()) {
    if (*command.shortcut && QKeySequence(command.shortcut) == key) return true;
  }
  return false;
}

void LeaveAcceleratorsToTheMainWindow(QMenu* systemMenu) {
  if (!systemMenu) return;
  for (QAction* action : systemMenu->actions()) {
    QList<QKeySequence> kept;
    for (const QKeySequence& key : action->shortcuts()) {
      if (!IsMainAccelerator(key)) kept.push_back(key);
    }
    if (kept.size() != action->shortcuts().size()) action->setShortcuts(kept);
  }
}

int BorderOf(const QWidget* frame) {
  return frame->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, frame);
}

}  // namespace

bool LeaveKeyToTheMainWindow(QEvent* event) {
  if (event->type() != QEvent::ShortcutOverride) return false;
  if (!IsMainAccelerator(QKeySequence(static_cast<QKeyEvent*>(event)->keyCombination())))
    return false;
  event->ignore();  // not taken by the view: the shortcut of the main window runs
  return true;
}

CChildFrame::CChildFrame(const FrameTraits& traits, QWidget* parent)
    : QMdiSubWindow(parent), m_traits(traits) {
  setAttribute(Qt::WA_DeleteOnClose);
  if (m_traits.fixedSize) {
    setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  }
  LeaveAcceleratorsToTheMainWindow(systemMenu());
}

CChildFrame::~CChildFrame() = default;

OpenWindowList& CChildFrame::OpenWindows() {
  static OpenWindowList list;
  return list;
}

bool CChildFrame::Create(IAppView* view) {
  m_view = view;
  QWidget* body = view->Widget();
  const std::vector<ToolButton> buttons = ToolBarButtons(m_traits.toolbarId);
  const std::vector<FrameMenu> menus = FrameMenus(m_traits.toolbarId);
  if (!buttons.empty() || !menus.empty()) {
    auto* container = new QWidget;
    auto* layout = new QVBoxLayout(container);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (!menus.empty()) {
      m_menuBar = new QMenuBar(container);
      for (const FrameMenu& menu : menus) {
        QMenu* popup = m_menuBar->addMenu(ui::ToQt(menu.text));
        connect(popup, &QMenu::aboutToShow, this, [this] { RefreshToolBar(); });
        for (const FrameMenuItem& item : menu.items) {
          QAction* action = popup->addAction(ui::ToQt(item.text));
          // The keys work wherever the focus is in this window.
          action->setShortcut(QKeySequence(ui::ToQt(item.shortcut)));
          action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
          addAction(action);
          const DWORD id = item.id;
          connect(action, &QAction::triggered, this, [this, id] { RunViewCommand_(id); });
          m_menuActions[id] = action;
        }
      }
      layout->setMenuBar(m_menuBar);
    }
    m_toolBar = new QToolBar(container);
    m_toolBar->setIconSize(QSize(24, 24));
    for (const ToolButton& b : buttons) {
      QAction* action = m_toolBar->addAction(ToolIcon(b.id), ui::ToQt(b.tip));
      action->setToolTip(ui::ToQt(b.tip));
      if (b.prompt) action->setStatusTip(ui::ToQt(b.prompt));
      action->setCheckable(b.id == ID_DUMP_8BIT || b.id == ID_DUMP_16BIT || b.id == ID_DUMP_32BIT);
      const DWORD id = b.id;
      connect(action, &QAction::triggered, this, [this, id] { RunViewCommand_(id); });
      m_toolActions[b.id] = action;
    }
    layout->addWidget(m_toolBar);
    layout->addWidget(body, 1);
    body = container;
  }
  setWidget(body);
  SetTitleText("");
  return RestorePlacement();
}

void CChildFrame::RunViewCommand_(DWORD id) {
  if (m_view && m_view->ViewCommandState(id).enabled) m_view->OnViewCommand(id);
  // The command may have changed what the main commands allow (a script
  // that turned device entry on): all of them are refreshed, this frame's
  // toolbar and menu with them.
  CMainFrame* main = CWinKVZApp::Get() ? CWinKVZApp::Get()->GetMainFrame() : nullptr;
  if (main) main->RefreshCommands();
  else RefreshToolBar();
}

QAction* CChildFrame::ToolAction(DWORD id) const {
  const auto found = m_toolActions.find(id);
  return found == m_toolActions.end() ? nullptr : found->second;
}

void CChildFrame::RefreshToolBar() {
  for (const auto& [id, action] : m_toolActions) {
    const CommandUiState state = m_view ? m_view->ViewCommandState(id) : CommandUiState{};
    action->setEnabled(state.enabled);
    if (action->isCheckable()) action->setChecked(state.checked);
  }
  for (const auto& [id, action] : m_menuActions)
    action->setEnabled(m_view && m_view->ViewCommandState(id).enabled);
}

void CChildFrame::SetTitleText(const std::string& text) {
  setWindowTitle(ui::ToQt(std::string(m_traits.title) + text));
}

std::string CChildFrame::Title() const { return ui::FromQt(windowTitle()); }

bool CChildFrame::RestorePlacement() {
  WindowPlacement saved;
  if (!CWinKVZAppSettings::LoadWindowPlacement(m_traits.placementKey, &saved)) return false;
  const WindowPlacement applied = RestoreChildPlacement(saved, BorderOf(this));
  // A place outside the window area (saved in a larger main window) is
  // moved into it.
  std::vector<FrameRect> areas;
  if (QMdiArea* area = mdiArea()) {
    const QRect g = area->viewport()->rect();
    if (!g.isEmpty()) areas.push_back({g.x(), g.y(), g.width(), g.height()});
  }
  const FrameRect rect = OntoVisibleArea(NormalRectOf(applied), areas);
  if (m_traits.fixedSize) move(rect.x, rect.y);
  else setGeometry(rect.x, rect.y, rect.width, rect.height);
  if (applied.showCmd == kShowMaximized && !m_traits.fixedSize) setWindowState(Qt::WindowMaximized);
  return true;
}

bool CChildFrame::SavePlacement() {
  if (isMaximized() || isMinimized()) return false;
  const QRect g = geometry();
  WindowPlacement stored;
  const bool hasStored = CWinKVZAppSettings::LoadWindowPlacement(m_traits.placementKey, &stored);
  const WindowPlacement placement = WithStoredPositions(
      MakePlacement({g.x(), g.y(), g.width(), g.height()}, kShowNormal, 0, BorderOf(this)),
      hasStored ? &stored : nullptr);
  return CWinKVZAppSettings::SaveWindowPlacement(m_traits.placementKey, &placement);
}

void CChildFrame::FitToView() {
  if (!m_traits.fixedSize) return;
  adjustSize();
  setFixedSize(sizeHint());
}

void CChildFrame::OnDestroy() {
  if (m_destroying) return;
  m_destroying = true;
  (void)SavePlacement();  // a maximized or minimized window keeps the placement saved before
  RemoveOpenWindow(m_windowCommandId);
  if (m_view) m_view->OnDestroyView();
}

void CChildFrame::closeEvent(QCloseEvent* event) {
  if (!m_destroying && m_view && !m_view->QueryClose(this)) {
    event->ignore();
    return;
  }
  QMdiSubWindow::closeEvent(event);
  if (event->isAccepted()) OnDestroy();
}

CMCUFrame::CMCUFrame(QWidget* parent)
    : CChildFrame({"MCUStatus", "Device Status", 0, true}, parent) {}

CSerialFrame::CSerialFrame(QWidget* parent)
    : CChildFrame({"SerialStatus", "Com I/F Status", 0, true}, parent) {}

CLogFrame::CLogFrame(QWidget* parent) : CChildFrame({"LogWindow", "KVZ-S2 Log", 133, false}, parent) {}

CMemoryFrame::CMemoryFrame(QWidget* parent)
    : CChildFrame({"MemoryWindow", "KVZ-S2 RAM Data", 138, false}, parent) {}

CBatchFrame::CBatchFrame(QWidget* parent) : CChildFrame({"BatchWindow", "Script : ", 145, false}, parent) {}

CCountFrame::CCountFrame(QWidget* parent)
    : CChildFrame({"Command Counter", "Command Counter", 0, true}, parent) {}
