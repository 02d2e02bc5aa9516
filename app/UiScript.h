#pragma once
// A test's hands on the program: WINKVZ2_UI_SCRIPT=FILE runs, once the
// program has started, the steps of FILE one by one, as a user would do
// them through the menus and dialogs:
//   menu ID            the menu item of command ID is chosen (once no dialog
//                      is open any more)
//   text ID TEXT       the field ID of the dialog in front gets TEXT (the
//                      rest of the line; an editable list box's edit part too)
//   select ID N        entry N of the list ID of the dialog in front
//   click ID           the button ID of the dialog in front is pressed
//   wait               until no dialog is open
//   snapshot           the Log window's text into WINKVZ2_SNAPSHOT_DIR
//   quit               the main window is closed as by Exit
// Blank lines and lines starting with '#' are skipped. A step that cannot
// be done within 20 seconds ends the steps; FILE.result then holds
// "failed at line N: ..." (else "done"), and the program is closed.
class CWinKVZApp;

namespace app {

// Starts the steps when WINKVZ2_UI_SCRIPT is set; after the start-up.
void StartUiScript(CWinKVZApp& application);

}  // namespace app
