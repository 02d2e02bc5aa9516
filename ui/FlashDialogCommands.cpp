// The handlers of the flash command dialogs: Erase, Block Set, Read, Blank,
// Verify, Program, Boot Read, Check sum Program, CRC sum Read, Check sum
// Read, Sum Read, BP Set, Device Entry On and Off, ID Collation. Each dialog
// adds one line here as it is built, e.g.
//   handlers.Add(ID_ERASE, ModalDialog<CEraseDlg>());
#include "ui/CommandHooks.h"
#include "ui/CommandIds.h"

void RegisterFlashDialogCommands(CommandHandlerMap& handlers) { (void)handlers; }
