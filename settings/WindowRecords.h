#pragma once
// Plain records of the user interface's state that the profile keeps:
// the window placement of a frame and the logical font of the dump window.
#include "platform/Types.h"

// The eleven integers of a window placement, in the fields of the platform
// record it stands for (length, flags, show command, minimized position,
// maximized position, normal rectangle).
struct WindowPlacement {
  int length = 0;
  int flags = 0;
  int showCmd = 0;
  int minPositionX = 0;
  int minPositionY = 0;
  int maxPositionX = 0;
  int maxPositionY = 0;
  int normalLeft = 0;
  int normalTop = 0;
  int normalRight = 0;
  int normalBottom = 0;

  bool operator==(const WindowPlacement&) const = default;
};

// The logical-font record the dump view creates its font from.
struct LogFont {
  static constexpr int kFaceNameSize = 32;  // 31 characters and the NUL

  int lfHeight = 0;
  int lfWidth = 0;
  int lfEscapement = 0;
  int lfOrientation = 0;
  int lfWeight = 0;
  BYTE lfItalic = 0;
  BYTE lfUnderline = 0;
  BYTE lfStrikeOut = 0;
  BYTE lfCharSet = 0;
  BYTE lfOutPrecision = 0;
  BYTE lfClipPrecision = 0;
  BYTE lfQuality = 0;
  BYTE lfPitchAndFamily = 0;
  char lfFaceName[kFaceNameSize] = {};
};
