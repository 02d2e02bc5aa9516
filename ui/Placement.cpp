#include "ui/Placement.h"

FrameRect NormalRectOf(const WindowPlacement& p) {
  return {p.normalLeft, p.normalTop, p.normalRight - p.normalLeft, p.normalBottom - p.normalTop};
}

WindowPlacement MakePlacement(const FrameRect& normal, int showCmd, int flags, int border) {
  WindowPlacement p;
  p.length = kPlacementLength;
  p.flags = flags;
  p.showCmd = showCmd;
  p.minPositionX = 0;
  p.minPositionY = 0;
  p.maxPositionX = -border;
  p.maxPositionY = -border;
  p.normalLeft = normal.x;
  p.normalTop = normal.y;
  p.normalRight = normal.x + normal.width;
  p.normalBottom = normal.y + normal.height;
  return p;
}

WindowPlacement MainPlacementToSave(const FrameRect& normal, bool minimized, bool maximized,
                                    int border) {
  if (minimized && !maximized) return MakePlacement(normal, kShowMinimized, kPlaceSetMinPosition, border);
  return MakePlacement(normal, maximized ? kShowMaximized : kShowNormal, 0, border);
}

namespace {

WindowPlacement WithPositions(WindowPlacement p, int border) {
  p.minPositionX = 0;
  p.minPositionY = 0;
  p.maxPositionX = -border;
  p.maxPositionY = -border;
  if (p.showCmd == kShowMinimized) p.showCmd = kShowNormal;
  return p;
}

}  // namespace

MainPlacementRestore RestoreMainPlacement(const WindowPlacement& saved, int border, int appShowCmd) {
  MainPlacementRestore r;
  r.applied = WithPositions(saved, border);
  r.appShowCmd = appShowCmd;
  if (r.applied.showCmd == kShowMaximized) {
    r.applied.showCmd = kShowHide;
    r.appShowCmd = kShowMaximized;
  }
  return r;
}

WindowPlacement RestoreChildPlacement(const WindowPlacement& saved, int border) {
  return WithPositions(saved, border);
}

int MainShowCommand(int displayMode, int appShowCmd) {
  if (displayMode == 1) return kShowMaximized;
  if (displayMode == 2) return kShowMinimized;
  return appShowCmd;
}
