#pragma once
// The user interface's message boxes and beeps. Every box of the program
// goes through ShowMessageBox, every refusal beep through Beep, so that a
// test can take them over (no modal box may block a test).
#include <functional>
#include <string>

#include "operations/DocumentUi.h"  // MessageIcon

namespace ui {

inline constexpr char kErrorCaption[] = "Error:";

// A modal box with an OK button, the icon and the caption, owned by the
// active window when there is one.
void ShowMessageBox(const std::string& text, const std::string& caption = kErrorCaption,
                    MessageIcon icon = MessageIcon::kError);
// The default system beep.
void Beep();

// Replacements for tests; an empty function restores the real one. Each
// returns the replacement it displaces.
using MessageBoxHandler =
    std::function<void(const std::string& text, const std::string& caption, MessageIcon icon)>;
using BeepHandler = std::function<void()>;
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);
BeepHandler SetBeepHandler(BeepHandler handler);

}  // namespace ui
