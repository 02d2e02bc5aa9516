#pragma once
// An icon drawn from one of the program's SVG pictures afresh for every size
// asked (and so for every device pixel ratio); a disabled or selected button
// gets the style's own version of it, as a themed picture does.
#include <QIcon>
#include <QString>

QIcon SvgIcon(const QString& resource);
