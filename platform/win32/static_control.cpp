// The system "STATIC" class: labels and pictures, transparent to the mouse
// unless SS_NOTIFY asks for click notifications.
//
// Status: text, rectangles, frames, etched lines and bitmaps are drawn
// (static_paint.cpp); icons and SS_OWNERDRAW are not.
#include "win32/static_control.h"

#include "win32/button.h"
#include "win32/internal/control_paint.h"
#include "win32/internal/static_paint.h"
#include "win32/internal/window_system.h"
#include "win32/message.h"
#include "win32/update.h"
#include "win32/window.h"

#include <unordered_map>

using namespace standin::internal;

namespace {

struct StaticState {
  LPARAM image = 0;
  WPARAM imageType = 0;
  HFONT font = nullptr;
};

std::unordered_map<HWND, StaticState>& states() {
  static auto* s = new std::unordered_map<HWND, StaticState>();
  return *s;
}

bool notifies(HWND hwnd) { return (GetWindowLongPtrA(hwnd, GWL_STYLE) & SS_NOTIFY) != 0; }

void notify(HWND hwnd, WORD code) {
  const HWND parent = GetParent(hwnd);
  if (parent == nullptr) return;
  SendMessageA(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), code),
               reinterpret_cast<LPARAM>(hwnd));
}

LPARAM set_image(HWND hwnd, WPARAM type, LPARAM image) {
  StaticState& s = states()[hwnd];
  const LPARAM old = s.imageType == type ? s.image : 0;
  s.imageType = type;
  s.image = image;
  InvalidateRect(hwnd, nullptr, TRUE);
  return old;
}

}  // namespace

namespace standin::internal {

LRESULT CALLBACK static_window_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCREATE:
      states()[hwnd] = StaticState{};
      return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_NCDESTROY:
      states().erase(hwnd);
      return 0;
    case WM_NCHITTEST:
      if (!notifies(hwnd)) return HTTRANSPARENT;
      return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    case WM_LBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
      if (notifies(hwnd)) notify(hwnd, STN_CLICKED);
      return 0;
    case WM_LBUTTONDBLCLK:
    case WM_NCLBUTTONDBLCLK:
      if (notifies(hwnd)) notify(hwnd, STN_DBLCLK);
      return 0;
    case WM_ENABLE:
      if (notifies(hwnd)) notify(hwnd, wParam ? STN_ENABLE : STN_DISABLE);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_SETTEXT: {
      const LRESULT r = DefWindowProcA(hwnd, message, wParam, lParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return r;
    }
    case WM_PAINT: {
      StaticLook look;
      if (const auto it = states().find(hwnd); it != states().end()) {
        look.font = it->second.font;
        look.imageType = it->second.imageType;
        look.image = it->second.image;
      }
      PaintCycle cycle(hwnd);
      if (cycle.dc() != nullptr) paint_static(hwnd, cycle.dc(), look);
      return 0;
    }
    case WM_SETFONT:
      states()[hwnd].font = reinterpret_cast<HFONT>(wParam);
      if (LOWORD(lParam) != 0) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT: {
      const auto it = states().find(hwnd);
      return it != states().end() ? reinterpret_cast<LRESULT>(it->second.font) : 0;
    }
    case STM_SETIMAGE:
      return set_image(hwnd, wParam, lParam);
    case STM_GETIMAGE: {
      const StaticState& s = states()[hwnd];
      return s.imageType == wParam ? s.image : 0;
    }
    case STM_SETICON:
      return set_image(hwnd, IMAGE_ICON, static_cast<LPARAM>(wParam));
    case STM_GETICON: {
      const StaticState& s = states()[hwnd];
      return s.imageType == IMAGE_ICON ? s.image : 0;
    }
    default:
      return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

}  // namespace standin::internal
