// Drawing of the "BUTTON" class's picture buttons (button_paint.cpp).
#pragma once

#include "win32/win32_types.h"

namespace standin::internal {

// What a picture button shows.
struct ButtonLook {
  HBITMAP bitmap = nullptr;
  bool pushed = false;   // held down by the mouse or the space bar
  bool checked = false;  // a push-like check box in its checked state
};

// Paints the button's face, its raised (or, pushed or checked, sunken) edge
// and the bitmap centred on it, moved one pixel right and down while sunken.
void paint_bitmap_button(HWND hwnd, HDC dc, const ButtonLook& look);

}  // namespace standin::internal
