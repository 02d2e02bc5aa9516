#pragma once
// The program's own icon: a flash chip with its pins on a programmer's
// socket plate, drawn at run time in the common sizes.
#include <QIcon>

QIcon ProgramIcon();
