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
};

// The chosen full path; nothing when the user cancelled.
std::optional<std::string> ChooseFile(const FileDialogRequest& request);

// "A|*.a|B|*.*||" as a Qt name filter "A (*.a);;B (*.*)".
std::string QtNameFilter(const std::string& filter);

using FileDialogHandler = std::function<std::optional<std::string>(const FileDialogRequest&)>;
FileDialogHandler SetFileDialogHandler(FileDialogHandler handler);

}  // namespace ui
