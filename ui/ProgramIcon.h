#pragma once
// The program's own icon (resources/winkvz2.svg, also the icon of the
// desktop entry): a flash chip with its pins on a programmer's socket
// plate, drawn from the picture at whatever size is asked for.
#include <QIcon>

QIcon ProgramIcon();
