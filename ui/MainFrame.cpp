/*
 * Builds the main window and links its menu and toolbar actions to the application by command id.
 * A triggered action goes to OnCommand, and RefreshCommands brings enabled and checked states back
 * the other way. LoadFrame must run before the frame is used, since it creates the child window
 * area and the bars. The end has two stages: closeEvent or CloseForQuit saves the toolbar state
 * and window list and emits closed, and DestroyWindow saves the placement and deletes the child
 * frames.
 */
#include "ui/MainFrame.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>

#include "operations/WinKVZDoc.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "settings/SettingsConstants.h"
#include "ui/ChildFrame.h"
#include "ui/CommandIds.h"
#include "ui/CommandTable.h"
#include "ui/KeyStatePanes.h"
#include "ui/Placement.h"
#include "ui/ToolIcons.h"
#include "ui/WinKVZApp.h"
#include "ui/dialogs/CommandDlg.h"

namespace {

// The control-bar state sections, named after the settings store's maker
// word: "<maker>-Summary" and "<maker>-Bar0" (the main toolbar).
std::string BarSection(const char* suffix) { return std::string(ProfileMakerWord) + suffix; }

}  // namespace

CMainFrame::CMainFrame(CWinKVZApp& app) : m_app(app) {
  setWindowTitle(ui::ToQt(kApplicationTitle));
  setObjectName("MainFrame");
}

CMainFrame::~CMainFrame() = default;

bool CMainFrame::LoadFrame() {
  m_mdiArea = new QMdiArea(this);
  m_mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  m_mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setCentralWidget(m_mdiArea);
  // Command states are asked for again whenever another child window becomes active.
  connect(m_mdiArea, &QMdiArea::subWindowActivated, this, [this] { RefreshCommands(); });
  BuildMenus_();
  BuildToolBar_();
  BuildStatusBar_();
  resize(1024, 720);
  // The toolbar must already exist here, because restoreState only arranges toolbars it can find
  // by object name. Without a saved placement the bar state is not read at all.
  if (RestorePlacement_()) LoadBarState_();
  RefreshCommands();
  return true;
}

void CMainFrame::BuildMenus_() {
  for (const MenuPopup& popup : MainMenu()) {
    QMenu* menu = menuBar()->addMenu(ui::ToQt(popup.text));
    // Refreshes just before the menu appears, so its items show the state of that moment.
    connect(menu, &QMenu::aboutToShow, this, [this] { RefreshCommands(); });
    for (DWORD id : popup.ids) {
      if (id == 0) {
        menu->addSeparator();
        continue;
      }
      // The result is used unchecked, so every nonzero id in MainMenu() needs an entry in the
      // command table.
      const CommandInfo* command = FindCommand(id);
      QAction* action = menu->addAction(ui::ToQt(command->menuText));
      action->setStatusTip(ui::ToQt(ToolTipOf(id)));  // the prompt while highlighted
      // An empty shortcut text means that the command has none.
      if (*command->shortcut) action->setShortcut(QKeySequence(ui::ToQt(command->shortcut)));
      action->setCheckable(command->checkable);
      // A disabled command does nothing, as a disabled menu item.
      connect(action, &QAction::triggered, this, [this, id] { (void)m_app.OnCommand(id); });
      // One action per id: if an id stood in two menus, only the later action would be found and
      // refreshed.
      m_menuActions[id] = action;
    }
  }
}

void CMainFrame::BuildToolBar_() {
  m_toolBar = addToolBar(QStringLiteral("Toolbar"));
  // saveState and restoreState know the toolbar by this name; after a rename, a stored state would
  // no longer reach it.
  m_toolBar->setObjectName("MainToolBar");
  m_toolBar->setIconSize(QSize(24, 24));
  m_toolBar->setMovable(true);
  m_toolBar->setFloatable(true);
  m_toolBar->setAllowedAreas(Qt::AllToolBarAreas);
  for (DWORD id : MainToolbar()) {
    if (id == 0) {
      m_toolBar->addSeparator();
      continue;
    }
    const QString tip = ui::ToQt(ToolTipOf(id));
    // These actions are separate from the menu's and are not made checkable, so RefreshCommands
    // only enables or disables them.
    QAction* action = m_toolBar->addAction(ToolIcon(id), tip);
    action->setToolTip(tip);
    action->setStatusTip(tip);
    connect(action, &QAction::triggered, this,
            [this, id] { (void)m_app.OnCommand(id); });  // as above
    m_toolActions[id] = action;
  }
}

void CMainFrame::BuildStatusBar_() {
  m_messagePane = new QLabel(QStringLiteral("Ready"), this);
  statusBar()->addWidget(m_messagePane, 1);
  // The message label takes all the free width through its stretch of 1, which leaves the key
  // panes at the right edge.
  m_keyPanes = new CKeyStatePanes(statusBar());
}

// Goes into both the saving and the restoring of the placement, so the two conversions work with
// the same border.
int CMainFrame::Border_() const { return style()->pixelMetric(QStyle::PM_DefaultFrameWidth); }

bool CMainFrame::RestorePlacement_() {
  WindowPlacement saved;
  if (!CWinKVZAppSettings::LoadWindowPlacement(kMainPlacementKey, &saved)) return false;
  const MainPlacementRestore restore = RestoreMainPlacement(saved, Border_(), m_app.m_nCmdShow);
  // A place outside every screen (saved on a larger or another screen) is
  // moved onto the primary one.
  QList<QScreen*> order = QGuiApplication::screens();
  // Puts the primary screen at the head of the list, whatever order Qt reports.
  if (QScreen* primary = QGuiApplication::primaryScreen()) {
    order.removeAll(primary);
    order.prepend(primary);
  }
  std::vector<FrameRect> screens;
  for (QScreen* screen : order) {
    // The available area leaves out space the desktop reserves, such as a task bar.
    const QRect g = screen->availableGeometry();
    screens.push_back({g.x(), g.y(), g.width(), g.height()});
  }
  const FrameRect rect = OntoVisibleArea(NormalRectOf(restore.applied), screens);
  setGeometry(rect.x, rect.y, rect.width, rect.height);
  // Only the normal rectangle is applied here. Whether the frame opens maximized is left to the
  // show command, which is handed back to the application.
  m_app.m_nCmdShow = restore.appShowCmd;
  return true;
}

void CMainFrame::SavePlacement_() {
  // While the frame is maximized or minimized, geometry() is not the rectangle it returns to, so
  // normalGeometry() is taken instead.
  const QRect normal = isMaximized() || isMinimized() ? normalGeometry() : geometry();
  WindowPlacement stored;
  // The old record is read before it is overwritten, because WithStoredPositions needs it as
  // input; null stands for no record.
  const bool hasStored = CWinKVZAppSettings::LoadWindowPlacement(kMainPlacementKey, &stored);
  const WindowPlacement placement = WithStoredPositions(
      MainPlacementToSave({normal.x(), normal.y(), normal.width(), normal.height()}, isMinimized(),
                          isMaximized(), Border_()),
      hasStored ? &stored : nullptr);
  CWinKVZAppSettings::SaveWindowPlacement(kMainPlacementKey, &placement);
}

void CMainFrame::SaveBarState_() {
  const std::string file = platform::ProfilePath();
  platform::WriteProfileInt(BarSection("-Summary"), "Bars", 1, file);
  const std::string bar = BarSection("-Bar0");
  platform::WriteProfileInt(bar, "BarID", kMainToolBarBarId, file);
  platform::WriteProfileInt(bar, "Visible", m_toolBar->isVisible() ? 1 : 0, file);
  // The state is binary, so it is stored as hex digits: a byte 0xFF becomes "ff". LoadBarState_
  // turns them back, and it reads only this key.
  platform::WriteProfileString(bar, "State", saveState().toHex().toStdString(), file);
}

void CMainFrame::LoadBarState_() {
  const std::string state =
      platform::GetProfileString(BarSection("-Bar0"), "State", "", platform::ProfilePath());
  // With nothing stored, the toolbar stays where BuildToolBar_ put it.
  if (!state.empty()) restoreState(QByteArray::fromHex(QByteArray::fromStdString(state)));
}

void CMainFrame::ShowWithCommand(int showCmd) {
  // Any command other than these two leads to a plain show().
  if (showCmd == kShowMaximized) showMaximized();
  else if (showCmd == kShowMinimized) showMinimized();
  else show();
}

void CMainFrame::AddChildFrame(CChildFrame* frame) { m_mdiArea->addSubWindow(frame); }

// Returns a new list, so a caller may delete frames while looping over it. It is empty before
// LoadFrame, and frames already being destroyed are left out.
std::vector<CChildFrame*> CMainFrame::ChildFrames() const {
  std::vector<CChildFrame*> frames;
  if (!m_mdiArea) return frames;
  for (QMdiSubWindow* w : m_mdiArea->subWindowList(QMdiArea::CreationOrder)) {
    auto* frame = qobject_cast<CChildFrame*>(w);
    if (frame && !frame->IsDestroying()) frames.push_back(frame);
  }
  return frames;
}

QAction* CMainFrame::MenuAction(DWORD id) const {
  const auto found = m_menuActions.find(id);
  return found == m_menuActions.end() ? nullptr : found->second;
}

QAction* CMainFrame::ToolAction(DWORD id) const {
  const auto found = m_toolActions.find(id);
  return found == m_toolActions.end() ? nullptr : found->second;
}

void CMainFrame::RefreshCommands() {
  // Called once per refresh, before the first state is asked for.
  m_app.PrepareCommandRefresh();
  for (auto* actions : {&m_menuActions, &m_toolActions}) {
    for (const auto& [id, action] : *actions) {
      const CommandUiState state = m_app.GetCommandState(id);
      action->setEnabled(state.enabled);
      // setChecked does not emit triggered, so a refresh never runs a command.
      if (action->isCheckable()) action->setChecked(state.checked);
    }
  }
  for (CChildFrame* frame : ChildFrames()) frame->RefreshToolBar();
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  CWinKVZDoc* document = m_app.GetDocument();
  if (document && !document->CheckDeviceEntryOff(true)) {
    event->ignore();
    return;
  }
  // Every view is asked before anything is saved. The first refusal keeps the window open, though
  // views asked earlier have already agreed.
  for (CChildFrame* frame : ChildFrames()) {
    if (frame->View() && !frame->View()->QueryClose(this)) {
      event->ignore();
      return;
    }
  }
  SaveBarState_();
  // The window list is saved while the child frames still exist; DestroyWindow deletes them.
  m_app.SaveOpenWindowList();
  event->accept();
  emit closed();
}

void CMainFrame::CloseForQuit() {
  // Must come before hide(): in a hidden frame the toolbar's isVisible() is false, and "Visible"
  // would be stored as 0.
  SaveBarState_();
  m_app.SaveOpenWindowList();
  hide();
  emit closed();
}

void CMainFrame::DestroyWindow() {
  // A second call returns here, so the placement is not saved again.
  if (m_destroyed) return;
  m_destroyed = true;
  // The placement is written first, while the child frames are still there.
  SavePlacement_();
  for (CChildFrame* frame : ChildFrames()) {
    // OnDestroy runs on the complete frame, before its destructor.
    frame->OnDestroy();
    delete frame;
  }
}
