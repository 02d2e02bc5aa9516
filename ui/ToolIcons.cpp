#include "ui/ToolIcons.h"

#include "ui/CommandIds.h"
#include "ui/SvgIcon.h"

namespace {

// A command's picture: the standard name of the desktop's icon theme that
// fits it (none where no standard name does) and our own drawing.
struct Picture {
  DWORD id;
  const char* themeName;
  const char* drawing;  // resources/icons/<drawing>.svg
};

const Picture kPictures[] = {
    // The main window.
    {ID_TB_DOWNLOAD, "document-open", "document-open"},
    {ID_TB_UPLOAD, "document-save", "document-save"},
    {ID_TB_ENVIRONMENT, "preferences-system", "preferences-system"},
    {ID_TB_OFFSET, nullptr, "offset"},
    {ID_TB_DEVICE_ENTRY_ON, nullptr, "device-entry-on"},
    {ID_TB_DEVICE_ENTRY_OFF, nullptr, "device-entry-off"},
    {ID_TB_ID_COLLATION, "dialog-password", "dialog-password"},
    {ID_TB_RAM_CHECKSUM, nullptr, "ram-checksum"},
    {ID_TB_RAM_FILL, nullptr, "ram-fill"},
    {ID_TB_RAM_CLEAR, "edit-clear", "edit-clear"},
    {ID_TB_RAM_EXCHANGE, nullptr, "ram-exchange"},
    {ID_TB_RAM_MOVE, nullptr, "ram-move"},
    {ID_TB_RAM_COPY, "edit-copy", "edit-copy"},
    {ID_TB_RAM_FIND, "edit-find", "edit-find"},
    {ID_TB_ERASE, nullptr, "erase"},
    {ID_TB_PROGRAM, nullptr, "program"},
    {ID_TB_BLOCK_SET, nullptr, "block-set"},
    {ID_TB_BLANK, nullptr, "blank"},
    {ID_TB_READ, nullptr, "read"},
    {ID_TB_VERIFY, nullptr, "verify"},
    {ID_TB_DEVICE_MACRO, nullptr, "device-macro"},
    {ID_TB_BOOT_READ, nullptr, "boot-read"},
    {ID_TB_DUMP_WINDOW, nullptr, "dump-window"},
    {ID_TB_SCRIPT_WINDOW, nullptr, "script-window"},
    {ID_TB_LOG_WINDOW, nullptr, "log-window"},
    {ID_APP_ABOUT, "help-about", "help-about"},
    // The log window: writing the log file is recording.
    {ID_LOGON, "media-record", "media-record"},
    {ID_LOGOFF, "media-playback-stop", "media-playback-stop"},
    // The script window.
    {ID_SCRIPT_OPEN, "document-open", "document-open"},
    {ID_SCRIPT_CLOSE, nullptr, "script-close"},
    {ID_SCRIPT_RUN, "media-playback-start", "media-playback-start"},
    {ID_SCRIPT_STEP, "media-skip-forward", "media-skip-forward"},
    {ID_SCRIPT_RESTART, "view-refresh", "view-refresh"},
    {ID_SCRIPT_STOP, "process-stop", "process-stop"},
    // The dump window.
    {ID_DUMP_START_ADDRESS, "go-jump", "go-jump"},
    {ID_DUMP_SET_RAM_DATA, nullptr, "set-ram-data"},
    {ID_DUMP_8BIT, nullptr, "dump-8bit"},
    {ID_DUMP_16BIT, nullptr, "dump-16bit"},
    {ID_DUMP_32BIT, nullptr, "dump-32bit"},
};

}  // namespace

QIcon ToolIcon(DWORD id) {
  static const bool loaded = [] {
    Q_INIT_RESOURCE(toolicons);  // resources/toolicons.qrc, kept in the ui library
    return true;
  }();
  (void)loaded;
  for (const Picture& picture : kPictures) {
    if (picture.id != id) continue;
    const QIcon own = SvgIcon(QStringLiteral(":/toolbar/%1.svg").arg(QLatin1String(picture.drawing)));
    return picture.themeName ? QIcon::fromTheme(QLatin1String(picture.themeName), own) : own;
  }
  return {};
}
