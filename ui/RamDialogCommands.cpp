// The handlers of the programmer-RAM dialogs (Check Sum, Fill, Move, RAM
// Copy, RAM Clear, Ram Exchange, RAM Find), Device Macro, Download and
// Upload. Each dialog adds one line here as it is built, e.g.
//   handlers.Add(ID_RAM_FILL, ModalDialog<CFillDlg>());
#include "ui/CommandHooks.h"
#include "ui/CommandIds.h"
#include "ui/dialogs/DeviceMacroDlg.h"
#include "ui/dialogs/RamDialogs.h"
#include "ui/dialogs/TransferDlgs.h"

void RegisterRamDialogCommands(CommandHandlerMap& handlers) {
  handlers.Add(ID_RAM_CHECKSUM, ModalDialog<CCheckSumDlg>());
  handlers.Add(ID_RAM_FILL, ModalDialog<CFillDlg>());
  handlers.Add(ID_RAM_MOVE, ModalDialog<CMoveDlg>());
  handlers.Add(ID_RAM_COPY, ModalDialog<CRamCopyDlg>());
  handlers.Add(ID_RAM_CLEAR, ModalDialog<CRamClearDlg>());
  handlers.Add(ID_RAM_EXCHANGE, ModalDialog<CExchangeDlg>());
  handlers.Add(ID_RAM_FIND, ModalDialog<CRamFindDlg>());
  handlers.Add(ID_DEVICE_MACRO, ModalDialog<CDeviceMacroDlg>());
  handlers.Add(ID_DOWNLOAD, ModalDialog<CDownloadDlg>());
  handlers.Add(ID_UPLOAD, ModalDialog<CUploadDlg>());
}
