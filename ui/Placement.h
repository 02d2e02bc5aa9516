#pragma once
// Window placements as the profile keeps them (the eleven integers of
// WindowPlacement) and the frame geometry they stand for, without any
// window: the normal rectangle is the frame's geometry (left, top, right,
// bottom with right = left + width), the show command its state.
#include <vector>

#include "settings/WindowRecords.h"

// Show commands of the placement record.
enum : int {
  kShowHide = 0,
  kShowNormal = 1,
  kShowMinimized = 2,
  kShowMaximized = 3,
};
inline constexpr int kPlacementLength = 44;   // the record's size on the original platform
inline constexpr int kPlaceSetMinPosition = 1;

struct FrameRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const FrameRect&) const = default;
};

FrameRect NormalRectOf(const WindowPlacement& placement);

// The record a frame writes: its normal rectangle and show command, the
// minimized position (0, 0) and the maximized position (-border, -border).
WindowPlacement MakePlacement(const FrameRect& normal, int showCmd, int flags, int border);

// The main frame's record at its end: minimized (and not maximized) gives
// the flag WPF_SETMINPOSITION and SW_SHOWMINIMIZED, maximized
// SW_SHOWMAXIMIZED, otherwise SW_SHOWNORMAL.
WindowPlacement MainPlacementToSave(const FrameRect& normal, bool minimized, bool maximized,
                                    int border);

// What the main frame does with a saved record: the record it applies (a
// minimized state becomes normal; a maximized one is applied hidden) and the
// show command the application then uses (maximized for a saved maximized
// frame, else `appShowCmd` unchanged).
struct MainPlacementRestore {
  WindowPlacement applied;
  int appShowCmd = kShowNormal;
};
MainPlacementRestore RestoreMainPlacement(const WindowPlacement& saved, int border, int appShowCmd);

// A child frame's saved record as it is applied: positions reset, a
// minimized state normal.
WindowPlacement RestoreChildPlacement(const WindowPlacement& saved, int border);

// The show command of the main frame by the device information file's
// display mode: 1 maximized, 2 minimized, anything else `appShowCmd`.
int MainShowCommand(int displayMode, int appShowCmd);

// Pixels of a frame that must lie on an area, each way, for the user to
// reach it.
inline constexpr int kMinVisiblePixels = 32;

// A saved rectangle as it is placed among the areas (the screens, for the
// main frame; the window area, for a child): as it is when some area shows
// enough of it, else moved onto the first area (and made no larger than it).
FrameRect OntoVisibleArea(const FrameRect& rect, const std::vector<FrameRect>& areas);

// The record to save, with the minimized and maximized positions of the
// record stored before (the toolkit knows none of its own); the record as
// it is when nothing was stored.
WindowPlacement WithStoredPositions(WindowPlacement placement, const WindowPlacement* stored);
