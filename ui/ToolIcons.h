#pragma once
// The button images of the toolbars: a small coloured plate with a short
// mark per command, drawn at run time.
#include <QIcon>

#include "platform/Types.h"

QIcon ToolIcon(DWORD id);
