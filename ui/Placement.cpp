#include "ui/Placement.h"

#include <algorithm>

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

namespace {

bool ShowsEnough(const FrameRect& rect, const FrameRect& area) {
  const int left = std::max(rect.x, area.x);
  const int right = std::min(rect.x + rect.width, area.x + area.width);
  const int top = std::max(rect.y, area.y);
  const int bottom = std::min(rect.y + rect.height, area.y + area.height);
  return right - left >= std::min(kMinVisiblePixels, rect.width) &&
         bottom - top >= std::min(kMinVisiblePixels, rect.height);
}

}  // namespace

FrameRect OntoVisibleArea(const FrameRect& rect, const std::vector<FrameRect>& areas) {
  if (areas.empty()) return rect;
  for (const FrameRect& area : areas) {
    if (ShowsEnough(rect, area)) return rect;
  }
  const FrameRect& area = areas.front();
  FrameRect moved = rect;
  moved.width = std::min(rect.width, area.width);
  moved.height = std::min(rect.height, area.height);
  moved.x = std::clamp(rect.x, area.x, area.x + area.width - moved.width);
  moved.y = std::clamp(rect.y, area.y, area.y + area.height - moved.height);
  return moved;
}

WindowPlacement WithStoredPositions(WindowPlacement placement, const WindowPlacement* stored) {
  if (!stored) return placement;
  placement.minPositionX = stored->minPositionX;
  placement.minPositionY = stored->minPositionY;
  placement.maxPositionX = stored->maxPositionX;
  placement.maxPositionY = stored->maxPositionY;
  return placement;
}
