#include "ui/FileDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <utility>
#include <vector>

#include "ui/dialogs/CommandDlg.h"

namespace ui {
namespace {

FileDialogHandler& Replacement() {
  static FileDialogHandler handler;
  return handler;
}

}  // namespace

std::string QtNameFilter(const std::string& filter) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : filter) {
    if (c == '|') {
      parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) parts.push_back(part);
  std::string result;
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i].empty()) continue;
    if (!result.empty()) result += ";;";
    std::string patterns = parts[i + 1];
    for (char& c : patterns) {
      if (c == ';') c = ' ';
    }
    result += parts[i].find('(') != std::string::npos ? parts[i].substr(0, parts[i].find('(')) : parts[i] + " ";
    while (!result.empty() && result.back() == ' ') result.pop_back();
    result += " (" + patterns + ")";
  }
  return result;
}

std::optional<std::string> ChooseFile(const FileDialogRequest& request) {
  if (Replacement()) return Replacement()(request);
  const QString filter = ToQt(QtNameFilter(request.filter));
  const QString initial = ToQt(request.initialName);
  QString chosen = request.mode == FileDialogMode::kSave
                       ? QFileDialog::getSaveFileName(QApplication::activeWindow(), QString(),
                                                      initial, filter)
                       : QFileDialog::getOpenFileName(QApplication::activeWindow(), QString(),
                                                      initial, filter);
  if (chosen.isEmpty()) return std::nullopt;
  return FromQt(chosen);
}

FileDialogHandler SetFileDialogHandler(FileDialogHandler handler) {
  return std::exchange(Replacement(), std::move(handler));
}

}  // namespace ui
