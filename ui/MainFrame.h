#pragma once
// The main window: the menu bar of every command, the main toolbar (its
// state kept in the profile), the status bar and the area of the child
// windows. It refuses to close while device entry is on; otherwise its close
// saves the toolbar state and the list of open windows, and its end saves
// its placement under "MainWindow" and ends every child window.
#include <QMainWindow>
#include <map>
#include <vector>

#include "platform/Types.h"

class CWinKVZApp;
class CChildFrame;
class CKeyStatePanes;
class QAction;
class QLabel;
class QMdiArea;
class QToolBar;

inline constexpr char kMainPlacementKey[] = "MainWindow";
inline constexpr int kMainToolBarBarId = 59392;  // the framework's toolbar bar id

class CMainFrame : public QMainWindow {
  Q_OBJECT
 public:
  explicit CMainFrame(CWinKVZApp& app);
  ~CMainFrame() override;

  // Creation: menus, toolbar, status bar, the saved placement (and, when
  // there is one, the toolbar state). The application's show command becomes
  // maximized for a frame saved maximized.
  [[nodiscard]] bool LoadFrame();
  // Shows the frame with a show command of the placement record.
  void ShowWithCommand(int showCmd);

  QMdiArea* MdiArea() const { return m_mdiArea; }
  QToolBar* MainToolBar() const { return m_toolBar; }
  QLabel* MessagePane() const { return m_messagePane; }
  CKeyStatePanes* KeyPanes() const { return m_keyPanes; }
  void AddChildFrame(CChildFrame* frame);
  // The live child frames in the order they were created.
  std::vector<CChildFrame*> ChildFrames() const;

  // Menu items and toolbar buttons by id (nullptr when absent).
  QAction* MenuAction(DWORD id) const;
  QAction* ToolAction(DWORD id) const;
  // Enables and checks every item by the application's rules.
  void RefreshCommands();

  // The end of the frame: every child frame ends, then the placement is
  // saved. Runs once.
  void DestroyWindow();
  // The end a script asks for (QT, a failed unattended run): the close
  // without the device-entry question, then the message loop ends.
  void CloseForQuit();

 signals:
  // The frame has accepted its close: the program's message loop may end.
  void closed();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildMenus_();
  void BuildToolBar_();
  void BuildStatusBar_();
  [[nodiscard]] bool RestorePlacement_();
  void SavePlacement_();
  void SaveBarState_();
  void LoadBarState_();
  int Border_() const;

  CWinKVZApp& m_app;
  QMdiArea* m_mdiArea = nullptr;
  QToolBar* m_toolBar = nullptr;
  QLabel* m_messagePane = nullptr;
  CKeyStatePanes* m_keyPanes = nullptr;
  std::map<DWORD, QAction*> m_menuActions;
  std::map<DWORD, QAction*> m_toolActions;
  bool m_destroyed = false;
};
