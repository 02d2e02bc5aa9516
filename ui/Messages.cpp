#include "ui/Messages.h"

#include <QApplication>
#include <QMessageBox>
#include <QString>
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

}  // namespace

void ShowMessageBox(const std::string& text, const std::string& caption, MessageIcon icon) {
  if (BoxHandler()) {
    BoxHandler()(text, caption, icon);
    return;
  }
  QMessageBox box(icon == MessageIcon::kError ? QMessageBox::Critical : QMessageBox::Information,
                  QString::fromLocal8Bit(caption.data(), static_cast<qsizetype>(caption.size())),
                  QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size())),
                  QMessageBox::Ok, QApplication::activeWindow());
  box.exec();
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
