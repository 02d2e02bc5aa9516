#include "ui/dialogs/MapDownloadLogic.h"

#include "ui/dialogs/FirmwareUpdateLogic.h"

void MapDownloadLogic::SetProgress(int percent) { m_barPosition = ProgressBarPosition(percent); }
