#pragma once
// What the program offers beside the user's own work, for tests and
// scripts that start it (all switched on by environment variables):
//   WINKVZ2_MESSAGE_LOG=FILE     message boxes and questions are not shown;
//                                each is appended to FILE (caption, text,
//                                blank line); questions are answered No.
//   WINKVZ2_SNAPSHOT_DIR=DIR     once started, the main window's picture is
//                                saved as DIR/main-window.png and the Log
//                                window's text as DIR/log-window.txt.
//   WINKVZ2_QUIT_AFTER_START=1   once started (and after the snapshot), the
//                                main window is closed as by Exit.
//   WINKVZ2_UI_SCRIPT=FILE       once started, the steps of FILE are done
//                                through the menus and dialogs (UiScript.h).
// SIGINT, SIGTERM and SIGHUP close the main window as Exit does (a running
// script stops after its line, the dialog in front is rejected, a device
// still in entry is switched off first, whatever it answers); during
// start-up they end the run whatever dialog is in front, with the same
// clean shut-down.
#include <string>

class CWinKVZApp;

namespace app {

// Installs the message log and the signal handlers; before InitInstance.
void InstallHooks(CWinKVZApp& application);
// After a successful InitInstance.
void AfterStart(CWinKVZApp& application);
// The main window's picture and the Log window's text into `folder`.
void TakeSnapshot(CWinKVZApp& application, const std::string& folder);

}  // namespace app
