// WinKVZ2: the program. Start-up and shut-down are the application object's
// (ui/WinKVZApp.h); this file runs them around the message loop.
#include <QApplication>
#include <string>
#include <vector>

#include "app/AppHooks.h"
#include "ui/MainFrame.h"
#include "ui/WinKVZApp.h"

int main(int argc, char** argv) {
  QApplication qtApplication(argc, argv);
  QApplication::setApplicationName(kApplicationTitle);
  // The program ends when the main window has accepted its close, not when
  // some other last window goes (a box or dialog during start-up).
  QApplication::setQuitOnLastWindowClosed(false);

  std::vector<std::string> parameters(argv + 1, argv + argc);
  CWinKVZApp application;
  app::InstallHooks(application);
  if (!application.InitInstance(parameters)) {
    application.ExitInstance();
    return 1;
  }
  QObject::connect(application.GetMainFrame(), &CMainFrame::closed, &qtApplication,
                   &QCoreApplication::quit, Qt::QueuedConnection);
  app::AfterStart(application);
  QApplication::exec();
  return application.ExitInstance();
}
