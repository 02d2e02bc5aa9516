#pragma once
// The button pictures of the toolbars: one per command. Where the desktop's
// icon theme has a standard name for the command (open, save, copy, find,
// run, stop ...) its picture is used; our own drawing (resources/icons/)
// stands in where no theme has it, and draws every other command.
#include <QIcon>

#include "platform/Types.h"

QIcon ToolIcon(DWORD id);
