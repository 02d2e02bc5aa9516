#include "ui/Messages.h"

#include <QApplication>
#include <QMessageBox>
#include <QString>
#include <cstdio>
#include <utility>

namespace ui {
namespace {

MessageBoxHandler& BoxHandler() {
  static MessageBoxHandler handler;
  return handler;
}

BeepHandler& BeepReplacement() {
  static BeepHandler handler;
  return handler;
}

struct Unattended {
  bool on = false;
  UnattendedLog log;
  bool reporting = false;  // a report whose logging raised another box
};

Unattended& UnattendedState() {
  static Unattended state;
  return state;
}

}  // namespace

void SetUnattended(bool unattended, UnattendedLog log) {
  UnattendedState().on = unattended;
  UnattendedState().log = unattended ? std::move(log) : UnattendedLog{};
}

bool IsUnattended() { return UnattendedState().on; }

void ReportUnattended(const std::string& text, const std::string& caption) {
  Unattended& state = UnattendedState();
  WriteUnattendedLine(text, caption);
  if (state.log && !state.reporting) {
    state.reporting = true;
    state.log(text);
    state.reporting = false;
  }
}

void WriteUnattendedLine(const std::string& text, const std::string& caption) {
  std::string line = caption;
  if (!line.empty() && !text.empty() && text.front() != ' ' && text.front() != '\n') line += ' ';
  line += text;
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

namespace {

void ShowBox(const std::string& text, const std::string& caption, MessageIcon icon) {
  if (BoxHandler()) {
    BoxHandler()(text, caption, icon);
    return;
  }
  if (IsUnattended()) return;
  QMessageBox box(icon == MessageIcon::kError ? QMessageBox::Critical : QMessageBox::Information,
                  QString::fromLocal8Bit(caption.data(), static_cast<qsizetype>(caption.size())),
                  QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size())),
                  QMessageBox::Ok, QApplication::activeWindow());
  box.exec();
}

}  // namespace

void ShowMessageBox(const std::string& text, const std::string& caption, MessageIcon icon) {
  if (IsUnattended()) ReportUnattended(text, caption);
  ShowBox(text, caption, icon);
}

void ShowLoggedMessageBox(const std::string& text, const std::string& caption, MessageIcon icon) {
  if (IsUnattended()) WriteUnattendedLine(text, caption);
  ShowBox(text, caption, icon);
}

void Beep() {
  if (BeepReplacement()) {
    BeepReplacement()();
    return;
  }
  QApplication::beep();
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
  return std::exchange(BoxHandler(), std::move(handler));
}

BeepHandler SetBeepHandler(BeepHandler handler) {
  return std::exchange(BeepReplacement(), std::move(handler));
}

}  // namespace ui
