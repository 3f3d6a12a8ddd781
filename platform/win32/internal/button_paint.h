// Drawing of the "BUTTON" class (button_paint.cpp).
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

// The state a text button is drawn in.
struct TextButtonState {
  UINT check = 0;        // BST_UNCHECKED, BST_CHECKED or BST_INDETERMINATE
  bool pushed = false;
  bool focused = false;
  HFONT font = nullptr;  // from WM_SETFONT; nullptr: the default GUI font
};

// Paints a push button, check box, radio button or group box with its
// caption as the classic look shows it, by the window's style and state.
void paint_text_button(HWND hwnd, HDC dc, const TextButtonState& state);

}  // namespace standin::internal
