#include "ui/Questions.h"

#include <QApplication>
#include <QMessageBox>
#include <utility>

#include "ui/Messages.h"
#include "ui/dialogs/CommandDlg.h"

namespace ui {
namespace {

QuestionHandler& Replacement() {
  static QuestionHandler handler;
  return handler;
}

}  // namespace

bool AskYesNo(const std::string& text, const std::string& caption) {
  if (IsUnattended()) ReportUnattended(text, caption);
  if (Replacement()) return Replacement()(text, caption);
  if (IsUnattended()) return false;
  QMessageBox box(QMessageBox::Question, ToQt(caption), ToQt(text),
                  QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow());
  return box.exec() == QMessageBox::Yes;
}

QuestionHandler SetQuestionHandler(QuestionHandler handler) {
  return std::exchange(Replacement(), std::move(handler));
}

}  // namespace ui
