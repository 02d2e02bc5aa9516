#include "ui/ToolIcons.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPixmap>

#include "ui/CommandIds.h"

namespace {

struct Mark {
  DWORD id;
  const char* text;
  QRgb colour;
};

constexpr QRgb kFile = 0x2E6DB4, kSetting = 0x6A4C9C, kRam = 0x2E8B57, kDevice = 0xB5462E,
               kWindow = 0x5A6470, kHelp = 0x8A7A20;

const Mark kMarks[] = {
    {ID_TB_DOWNLOAD, "DL", kFile},      {ID_TB_UPLOAD, "UL", kFile},
    {ID_TB_ENVIRONMENT, "EN", kSetting}, {ID_TB_OFFSET, "OF", kSetting},
    {ID_TB_DEVICE_ENTRY_ON, "E+", kSetting}, {ID_TB_DEVICE_ENTRY_OFF, "E-", kSetting},
    {ID_TB_ID_COLLATION, "ID", kSetting}, {ID_TB_RAM_CHECKSUM, "CS", kRam},
    {ID_TB_RAM_FILL, "FL", kRam},        {ID_TB_RAM_CLEAR, "CL", kRam},
    {ID_TB_RAM_EXCHANGE, "EX", kRam},    {ID_TB_RAM_MOVE, "MV", kRam},
    {ID_TB_RAM_COPY, "CP", kRam},        {ID_TB_RAM_FIND, "FD", kRam},
    {ID_TB_ERASE, "ER", kDevice},        {ID_TB_PROGRAM, "PG", kDevice},
    {ID_TB_BLOCK_SET, "BS", kDevice},    {ID_TB_BLANK, "BK", kDevice},
    {ID_TB_READ, "RD", kDevice},         {ID_TB_VERIFY, "VF", kDevice},
    {ID_TB_DEVICE_MACRO, "MC", kDevice}, {ID_TB_BOOT_READ, "BR", kDevice},
    {ID_TB_DUMP_WINDOW, "DM", kWindow},  {ID_TB_SCRIPT_WINDOW, "SC", kWindow},
    {ID_TB_LOG_WINDOW, "LG", kWindow},   {ID_APP_ABOUT, "?", kHelp},
    {ID_LOGON, "ON", kFile},             {ID_LOGOFF, "OFF", kFile},
    {ID_SCRIPT_OPEN, "OP", kFile},       {ID_SCRIPT_CLOSE, "CL", kFile},
    {ID_SCRIPT_RUN, "RUN", kDevice},     {ID_SCRIPT_STEP, "ST", kDevice},
    {ID_SCRIPT_RESTART, "RS", kDevice},  {ID_SCRIPT_STOP, "SP", kWindow},
    {ID_DUMP_START_ADDRESS, "AD", kRam}, {ID_DUMP_SET_RAM_DATA, "SD", kRam},
    {ID_DUMP_8BIT, "8", kWindow},        {ID_DUMP_16BIT, "16", kWindow},
    {ID_DUMP_32BIT, "32", kWindow},
};

}  // namespace

QIcon ToolIcon(DWORD id) {
  const Mark* mark = nullptr;
  for (const Mark& m : kMarks) {
    if (m.id == id) mark = &m;
  }
  constexpr int kSize = 24;
  QPixmap pixmap(kSize, kSize);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor colour = QColor::fromRgb(mark ? mark->colour : kWindow);
  painter.setBrush(colour);
  painter.setPen(colour.darker(140));
  painter.drawRoundedRect(QRectF(1.5, 1.5, kSize - 3, kSize - 3), 4, 4);
  QFont font = painter.font();
  font.setBold(true);
  font.setPixelSize(mark && std::char_traits<char>::length(mark->text) > 2 ? 8 : 10);
  painter.setFont(font);
  painter.setPen(Qt::white);
  painter.drawText(QRect(0, 0, kSize, kSize), Qt::AlignCenter, mark ? mark->text : "");
  painter.end();
  return QIcon(pixmap);
}
