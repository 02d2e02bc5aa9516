#include "ui/ProgramIcon.h"

#include "ui/SvgIcon.h"

QIcon ProgramIcon() {
  Q_INIT_RESOURCE(icons);  // resources/icons.qrc, kept in the ui library
  return SvgIcon(QStringLiteral(":/icons/winkvz2.svg"));
}
