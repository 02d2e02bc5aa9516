#pragma once
// The command forms of the script editor: the text inserted for a command
// and the argument template that follows it (selected, so that typing
// replaces it), and the editor's menu commands that insert them.
#include <cstddef>

#include "platform/Types.h"

struct ScriptForm {
  WORD code;
  const char* text;
  const char* argumentTemplate;
};

inline constexpr std::size_t kScriptFormCount = 36;
extern const ScriptForm ScriptFormTable[kScriptFormCount];

// The row of a code; nullptr when none has it.
const ScriptForm* FindScriptForm(WORD code);

// One item of the editor's "Command Format" menu.
struct ScriptFormCommand {
  DWORD id;
  WORD code;
  const char* menuText;
};

inline constexpr std::size_t kScriptFormCommandCount = 36;
extern const ScriptFormCommand ScriptFormCommands[kScriptFormCommandCount];

// The form code of a menu command (32858 inserts as 32809 does, 32808 asks
// for 0x0031, which has no form); FALSE for any other id.
[[nodiscard]] bool ScriptFormCodeOf(DWORD id, WORD& code);
