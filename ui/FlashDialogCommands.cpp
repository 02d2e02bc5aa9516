// The handlers of the flash command dialogs: Erase, Block Set, Read, Blank,
// Verify, Program, Boot Read, Check sum Program, CRC sum Read, Check sum
// Read, Sum Read, BP Set, Device Entry On and Off, ID Collation.
#include "ui/CommandHooks.h"
#include "ui/CommandIds.h"
#include "ui/dialogs/DeviceCommandDlgs.h"
#include "ui/dialogs/EraseDlg.h"
#include "ui/dialogs/FlashCommandDlgs.h"
#include "ui/dialogs/IdCollationDlg.h"

void RegisterFlashDialogCommands(CommandHandlerMap& handlers) {
  handlers.Add(ID_ERASE, ModalDialog<CEraseDlg>());
  handlers.Add(ID_BLOCK_SET, ModalDialog<CBlockSetDlg>());
  handlers.Add(ID_READ, ModalDialog<CReadDlg>());
  handlers.Add(ID_BLANK, ModalDialog<CBlankDlg>());
  handlers.Add(ID_VERIFY, ModalDialog<CVerifyDlg>());
  handlers.Add(ID_PROGRAM, ModalDialog<CProgramDlg>());
  handlers.Add(ID_BOOT_READ, ModalDialog<CBootReadDlg>());
  handlers.Add(ID_CHECKSUM_PROGRAM, ModalDialog<CCheckSumProgramDlg>());
  handlers.Add(ID_CRC_SUM_READ, ModalDialog<CCrcSumReadDlg>());
  handlers.Add(ID_CHECKSUM_READ, ModalDialog<CCheckSumReadDlg>());
  handlers.Add(ID_SUM_READ, ModalDialog<CSumReadDlg>());
  handlers.Add(ID_BP_SET, ModalDialog<CBpProtectSetDlg>());
  handlers.Add(ID_DEVICE_ENTRY_ON, ModalDialog<CDeviceEntryOnDlg>());
  handlers.Add(ID_DEVICE_ENTRY_OFF, ModalDialog<CDeviceEntryOffDlg>());
  handlers.Add(ID_ID_COLLATION, ModalDialog<CIdCollationDlg>());
}
