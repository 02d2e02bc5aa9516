#pragma once
// Questions with Yes and No buttons, behind a function that tests can take
// over (no modal box may block a test).
#include <functional>
#include <string>

namespace ui {

// A modal question owned by the active window; TRUE for Yes. In an
// unattended run (ui::SetUnattended) nothing is shown: the question is
// reported and answered No.
[[nodiscard]] bool AskYesNo(const std::string& text, const std::string& caption);

// A replacement for tests; an empty function restores the real one.
// Returns the replacement it displaces.
using QuestionHandler = std::function<bool(const std::string& text, const std::string& caption)>;
QuestionHandler SetQuestionHandler(QuestionHandler handler);

}  // namespace ui
