#pragma once
// Every command of the main window: its menu text, accelerator, toolbar
// twin and enable rule, the menu bar and the main toolbar. The enable rules
// are plain functions of the program's state; the main frame evaluates them
// when a menu opens, after every command and after every update hint.
#include <vector>

#include "device/McuInfo.h"
#include "platform/Types.h"

// What the enable rules read.
struct CommandState {
  const CMcuInfo* info = nullptr;  // the document's device information; nullptr: no document
  bool portOpen = false;           // IO: the interface is open
  bool dumpWindowOpen = false;     // a dump window is open
};

struct CommandUiState {
  bool enabled = false;
  bool checked = false;
  bool operator==(const CommandUiState&) const = default;
};

using EnableRule = CommandUiState (*)(const CommandState&);

struct CommandInfo {
  DWORD id;
  const char* menuText;   // as the menu shows it, accelerator text after a tab
  const char* shortcut;   // the accelerator as a Qt key sequence; "" for none
  DWORD twin;             // toolbar id that runs the same handler; 0 for none
  EnableRule rule;
  EnableRule twinRule;    // nullptr: the twin follows the menu item's rule
  bool checkable;         // the item carries a check mark
};

const std::vector<CommandInfo>& CommandTable();
// The entry of a menu id or of its twin; nullptr for an unknown id.
const CommandInfo* FindCommand(DWORD id);
// The handler's id of a menu id or a twin (the menu id); 0 for an unknown id.
DWORD HandlerIdOf(DWORD id);
// The rule of the id (a twin's own rule when it has one); disabled for an
// unknown id.
CommandUiState EvaluateCommand(DWORD id, const CommandState& state);

// New, Open, Save, the three print commands and the dump start address:
// disabled at application level; the views that own them enable them while
// they are active.
[[nodiscard]] bool IsViewOwnedCommand(DWORD id);

// The menu bar: popups in order, each a list of command ids (0 = separator).
struct MenuPopup {
  const char* text;
  std::vector<DWORD> ids;
};
const std::vector<MenuPopup>& MainMenu();
// The main toolbar (toolbar 192): ids in order, 0 = separator.
const std::vector<DWORD>& MainToolbar();
// The tool tip of a toolbar button: its menu text without the mnemonic
// marker, the trailing dots and the accelerator.
std::string ToolTipOf(DWORD id);
