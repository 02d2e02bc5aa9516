// The handlers of the programmer-RAM dialogs (Check Sum, Fill, Move, RAM
// Copy, RAM Clear, Ram Exchange, RAM Find), Device Macro, Download and
// Upload. Each dialog adds one line here as it is built, e.g.
//   handlers.Add(ID_RAM_FILL, ModalDialog<CFillDlg>());
#include "ui/CommandHooks.h"
#include "ui/CommandIds.h"

void RegisterRamDialogCommands(CommandHandlerMap& handlers) { (void)handlers; }
