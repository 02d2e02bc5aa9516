#pragma once
// The child windows of the main frame. Every kind has a fixed title, a
// placement kept in the profile under its key, an optional toolbar of its
// own and, for the small status windows, a fixed size. Open child windows
// are listed by their window command id in the process-wide open-window
// list, in the order they were opened.
#include <QMdiSubWindow>
#include <map>
#include <string>
#include <vector>

#include "platform/Types.h"
#include "settings/OpenWindowList.h"
#include "ui/AppView.h"

class QAction;
class QMenuBar;
class QEvent;
class QToolBar;

// The main window's accelerators come before the keys of the views: TRUE
// when `event` is the shortcut check of a key that the main window has as
// an accelerator; the view's event() then leaves it to the main window (an
// accelerator whose command is disabled falls back to the view's own key).
bool LeaveKeyToTheMainWindow(QEvent* event);

struct FrameTraits {
  const char* placementKey;
  const char* title;
  int toolbarId;   // 0: no toolbar of its own
  bool fixedSize;  // no resizing border, no maximize button, sized to the view's form
};

class CChildFrame : public QMdiSubWindow {
  Q_OBJECT
 public:
  explicit CChildFrame(const FrameTraits& traits, QWidget* parent = nullptr);
  ~CChildFrame() override;

  // The process-wide list of open windows.
  static OpenWindowList& OpenWindows();
  static void AddOpenWindow(DWORD id) { OpenWindows().Add(id); }
  static void RemoveOpenWindow(DWORD id) { OpenWindows().Remove(id); }

  // Puts the view into the frame (the frame owns its widget), builds the
  // toolbar, sets the title and restores the saved placement; TRUE when
  // there was one.
  [[nodiscard]] bool Create(IAppView* view);
  IAppView* View() const { return m_view; }
  const FrameTraits& Traits() const { return m_traits; }

  // The title: the title prefix followed by the text.
  void SetTitleText(const std::string& text);
  std::string Title() const;

  [[nodiscard]] bool RestorePlacement();
  [[nodiscard]] bool SavePlacement();

  // After the view's initial update: a fixed-size frame takes the size of
  // its view's form.
  void FitToView();
  // Enables the buttons of the frame's own toolbar and the items of its own
  // menu bar by the view's rules.
  void RefreshToolBar();
  QToolBar* ToolBar() const { return m_toolBar; }
  // The script window's menu bar (File: Save, Ctrl+S); none elsewhere.
  QMenuBar* MenuBar() const { return m_menuBar; }
  QAction* ToolAction(DWORD id) const;

  // The frame's end: saves the placement (neither maximized nor minimized),
  // leaves the open-window list and lets the view go. Runs once.
  void OnDestroy();
  [[nodiscard]] bool IsDestroying() const { return m_destroying; }

  DWORD m_windowCommandId = 0;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  // A command of the frame's toolbar or menu: to the view when its rule
  // allows it.
  void RunViewCommand_(DWORD id);

  FrameTraits m_traits;
  IAppView* m_view = nullptr;
  QToolBar* m_toolBar = nullptr;
  QMenuBar* m_menuBar = nullptr;
  std::map<DWORD, QAction*> m_toolActions;
  std::map<DWORD, QAction*> m_menuActions;
  bool m_destroying = false;
};

class CMCUFrame : public CChildFrame {
  Q_OBJECT
 public:
  explicit CMCUFrame(QWidget* parent = nullptr);
};

class CSerialFrame : public CChildFrame {
  Q_OBJECT
 public:
  explicit CSerialFrame(QWidget* parent = nullptr);
};

class CLogFrame : public CChildFrame {
  Q_OBJECT
 public:
  explicit CLogFrame(QWidget* parent = nullptr);
};

// The dump window's frame. Files dropped on it are downloaded into
// programmer RAM one after another; files dropped while a download runs
// wait for it.
class CMemoryFrame : public CChildFrame {
  Q_OBJECT
 public:
  explicit CMemoryFrame(QWidget* parent = nullptr);
  // Downloads the files in turn through the document; a failure shows its
  // error and the next file follows.
  void DownloadFiles(const std::vector<std::string>& paths);

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
};

class CBatchFrame : public CChildFrame {
  Q_OBJECT
 public:
  explicit CBatchFrame(QWidget* parent = nullptr);
};

class CCountFrame : public CChildFrame {
  Q_OBJECT
 public:
  explicit CCountFrame(QWidget* parent = nullptr);
};
