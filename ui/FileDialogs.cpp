/*
 * Asks for a file path, either through a Qt dialog or through a handler installed in its place.
 * ChooseFile picks the source, and both results then pass the same checks for an empty path and a
 * missing extension. The Qt branch first converts the '|' filter with QtNameFilter; a handler
 * receives the request unconverted.
 */
#include "ui/FileDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <utility>
#include <vector>

#include "platform/Paths.h"
#include "ui/dialogs/CommandDlg.h"

namespace ui {
namespace {

// The one handler shared by ChooseFile and SetFileDialogHandler, created on first use. While it is
// empty it tests false, and the Qt dialog is used.
FileDialogHandler& Replacement() {
  static FileDialogHandler handler;
  return handler;
}

}  // namespace

// "A (*.a)|*.a;*.b|" splits into "A (*.a)" and "*.a;*.b". The text is cut at its parenthesis, the
// semicolon becomes a space, and the result is "A (*.a *.b)".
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
  // Steps by pairs; a last part without a partner, such as the empty one left by a closing "||",
  // is dropped.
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

std::string WithDefaultExtension(const std::string& path, const std::string& extension) {
  // Only the file name is searched for a dot, so one in a folder name does not count: "/a.b/log"
  // with "txt" becomes "/a.b/log.txt".
  const std::string name = platform::FileNameOf(path);
  if (extension.empty() || name.empty() || name.find('.') != std::string::npos) return path;
  return path + "." + extension;
}

std::optional<std::string> ChooseFile(const FileDialogRequest& request) {
  std::optional<std::string> chosen;
  if (Replacement()) {
    chosen = Replacement()(request);
  } else {
    const bool save = request.mode == FileDialogMode::kSave;
    QFileDialog dialog(QApplication::activeWindow(), ToQt(request.title), ToQt(request.initialName),
                       ToQt(QtNameFilter(request.filter)));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving has to accept a name that does not exist yet, so mustExist counts only when opening.
    dialog.setFileMode(save || !request.mustExist ? QFileDialog::AnyFile
                                                  : QFileDialog::ExistingFile);
    if (!request.defaultExtension.empty()) dialog.setDefaultSuffix(ToQt(request.defaultExtension));
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
      chosen = FromQt(dialog.selectedFiles().first());
    }
  }
  if (!chosen || chosen->empty()) return std::nullopt;
  return WithDefaultExtension(*chosen, request.defaultExtension);
}

FileDialogHandler SetFileDialogHandler(FileDialogHandler handler) {
  // Hands back the previous handler, so a caller can put it back later. An empty handler brings
  // the Qt dialog back.
  return std::exchange(Replacement(), std::move(handler));
}

}  // namespace ui
