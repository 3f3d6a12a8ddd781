// Drawing of the "STATIC" class (static_paint.cpp).
#pragma once

#include "win32/win32_types.h"

namespace standin::internal {

// What a static control shows besides its style and text.
struct StaticLook {
  HFONT font = nullptr;  // from WM_SETFONT; nullptr: the default GUI font
  WPARAM imageType = 0;  // STM_SETIMAGE's type and image
  LPARAM image = 0;
};

// Paints the control by its SS_ type: text with its alignment and wrapping
// on the parent's WM_CTLCOLORSTATIC brush, rectangles, frames, etched lines
// or a bitmap; SS_SUNKEN adds a sunken edge.
void paint_static(HWND hwnd, HDC dc, const StaticLook& look);

}  // namespace standin::internal
