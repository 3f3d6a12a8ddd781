// Drawing of the single-line "EDIT" class (edit_paint.cpp).
#pragma once

#include "win32/win32_types.h"

#include <cstddef>

namespace standin::internal {

// What an edit control shows besides its style and text.
struct EditLook {
  HFONT font = nullptr;  // from WM_SETFONT; nullptr: the default GUI font
  std::size_t selStart = 0;
  std::size_t selEnd = 0;
  bool focused = false;
};

// Paints the control: the parent's WM_CTLCOLOREDIT brush (WM_CTLCOLORSTATIC
// when read-only or disabled), the text on one line with its alignment, and
// the selection in the highlight colours while focused (or ES_NOHIDESEL).
void paint_edit(HWND hwnd, HDC dc, const EditLook& look);

}  // namespace standin::internal
