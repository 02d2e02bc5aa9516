#pragma once
// The common file dialogs, behind functions that tests can take over.
#include <functional>
#include <optional>
#include <string>

namespace ui {

enum class FileDialogMode { kOpen, kSave };

struct FileDialogRequest {
  FileDialogMode mode = FileDialogMode::kOpen;
  std::string initialName;  // file name (or path) already typed
  std::string filter;       // "Text|*.ext|Other|*.*||", the filter form of the file-dialog texts
  std::string title = {};   // the dialog's caption; empty: the toolkit's "Open" or "Save As"
  std::string defaultExtension = {};  // without the dot, added to a chosen name that has none
  bool mustExist = true;    // open form: FALSE lets a new name be typed
};

// The chosen full path (with the default extension when its name had none);
// nothing when the user cancelled.
std::optional<std::string> ChooseFile(const FileDialogRequest& request);

// `path` with "." + `extension` added when its file name has no extension
// (and `extension` is not empty).
std::string WithDefaultExtension(const std::string& path, const std::string& extension);

// "A|*.a|B|*.*||" as a Qt name filter "A (*.a);;B (*.*)".
std::string QtNameFilter(const std::string& filter);

using FileDialogHandler = std::function<std::optional<std::string>(const FileDialogRequest&)>;
FileDialogHandler SetFileDialogHandler(FileDialogHandler handler);

}  // namespace ui
