// What a user sees on the screen, read back through the window system:
// the popup (class "VISTAMERE", a child of the main window) and the
// rectangles of the host's windows.
#pragma once

#include <string>
#include <vector>

#include "win32/win32_types.h"

namespace cadhost {

struct PopupView {
  bool visible = false;
  RECT rect{};  // Screen pixels.
  // The window text in UTF-8, one entry a line ("\r\n" and "\n" end lines).
  std::vector<std::string> lines;
};

// The popup as the window system shows it; not visible when the module has
// created no popup window.
PopupView ReadPopup();

// "scope: hidden", or "scope: shown X Y W H" and then each line of the text
// as "| line", each ending in a line feed.
std::string FormatPopup(const PopupView& popup);

// "screen: W H", then "main window: X Y W H", "main client: X Y W H" and
// "document window: X Y W H" (the current document's view, or "none"), in
// screen pixels.
std::string FormatScreen();

}  // namespace cadhost
