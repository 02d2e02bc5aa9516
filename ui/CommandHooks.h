#pragma once
// The command handlers of the main window by command id. The application
// registers its own handlers (options, windows, Environment and Offset
// setting, About, Exit) and asks each group of dialogs to add theirs:
//
//   RegisterFlashDialogCommands  the flash command dialogs (FlashDialogCommands.cpp)
//   RegisterRamDialogCommands    the programmer-RAM dialogs, Device Macro,
//                                Download and Upload (RamDialogCommands.cpp)
//
// A command without a handler stays disabled in the menus and on the
// toolbar whatever its enable rule says; registering the handler of a menu
// id also serves its toolbar twin and its accelerator.
#include <functional>
#include <map>

#include "platform/Types.h"

class CWinKVZApp;
class CWinKVZDoc;
class QWidget;

// What a handler runs with: the application, its document and the main
// window as the parent of the dialog.
struct CommandContext {
  CWinKVZApp& app;
  CWinKVZDoc& document;
  QWidget* parent;
};

using CommandHandler = std::function<void(const CommandContext&)>;

class CommandHandlerMap {
 public:
  // Registers the handler of a menu id (never a twin's id); a second
  // registration replaces the first.
  void Add(DWORD id, CommandHandler handler) { m_handlers[id] = std::move(handler); }
  [[nodiscard]] bool Has(DWORD id) const { return m_handlers.count(id) != 0; }
  // nullptr when the id has no handler.
  const CommandHandler* Find(DWORD id) const {
    const auto found = m_handlers.find(id);
    return found == m_handlers.end() ? nullptr : &found->second;
  }

 private:
  std::map<DWORD, CommandHandler> m_handlers;
};

// A handler that builds the dialog on the stack with the document and the
// parent, runs it modally and ignores its result.
template <class Dialog>
CommandHandler ModalDialog() {
  return [](const CommandContext& c) {
    Dialog dialog(c.document, c.parent);
    dialog.exec();
  };
}

void RegisterFlashDialogCommands(CommandHandlerMap& handlers);
void RegisterRamDialogCommands(CommandHandlerMap& handlers);
