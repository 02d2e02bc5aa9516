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
// The same for a text that is in the log already: an unattended run writes
// it to standard error only.
void ShowLoggedMessageBox(const std::string& text, const std::string& caption = kErrorCaption,
                          MessageIcon icon = MessageIcon::kError);
// The default system beep.
void Beep();

// Unattended runs (script mode): no box waits for a person. Every message
// box and every question goes, caption and text, to standard error and to
// the log (through `log`) instead of a window; a question is answered No.
// A test's replacement below still receives it.
using UnattendedLog = std::function<void(const std::string& text)>;
void SetUnattended(bool unattended, UnattendedLog log = {});
[[nodiscard]] bool IsUnattended();
// What an unattended run does with a box or a question.
void ReportUnattended(const std::string& text, const std::string& caption);
// Only the standard-error line of ReportUnattended (for a text that is in
// the log already).
void WriteUnattendedLine(const std::string& text, const std::string& caption);

// Replacements for tests; an empty function restores the real one. Each
// returns the replacement it displaces.
using MessageBoxHandler =
    std::function<void(const std::string& text, const std::string& caption, MessageIcon icon)>;
using BeepHandler = std::function<void()>;
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);
BeepHandler SetBeepHandler(BeepHandler handler);

}  // namespace ui
