// Drawing of open popup menus on the screen (menu_paint.cpp).
#pragma once

#include "win32/menu.h"

#include <cstdint>

namespace standin::internal {

// An open popup menu's picture over every window, from construction (or
// the latest Show) until destruction.
class MenuOnScreen {
 public:
  MenuOnScreen() = default;
  ~MenuOnScreen();
  MenuOnScreen(const MenuOnScreen&) = delete;
  MenuOnScreen& operator=(const MenuOnScreen&) = delete;

  // Shows (or shows again) the menu at its point by its TPM_ alignment,
  // kept on the screen, with the item at highlighted (-1: none) in the
  // highlight colours: raised frame, check marks, greyed disabled items and
  // etched separators.
  void Show(const ShownMenu& menu, int highlighted);
  // Takes the picture off the screen.
  void Hide();

 private:
  std::uint64_t id_ = 0;
};

}  // namespace standin::internal
