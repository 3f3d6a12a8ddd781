// The system "BUTTON" class: push buttons, check boxes, radio buttons and
// group boxes, driven by mouse and keyboard, notifying the parent.
//
// Status: all types but BS_USERBUTTON and BS_OWNERDRAW paint themselves
// (button_paint.cpp); BS_ICON images are not drawn.
#include "win32/button.h"

#include "win32/gdi.h"
#include "win32/input.h"
#include "win32/internal/button_paint.h"
#include "win32/internal/control_paint.h"
#include "win32/internal/window_system.h"
#include "win32/message.h"
#include "win32/update.h"
#include "win32/window.h"

#include <unordered_map>

using namespace standin::internal;

namespace {

struct ButtonState {
  UINT check = BST_UNCHECKED;
  bool pushed = false;
  bool focused = false;
  bool trackingMouse = false;
  bool trackingKey = false;
  WPARAM imageType = 0;
  LPARAM image = 0;
  HFONT font = nullptr;
};

std::unordered_map<HWND, ButtonState>& states() {
  static auto* s = new std::unordered_map<HWND, ButtonState>();
  return *s;
}

DWORD type_of(HWND hwnd) {
  return static_cast<DWORD>(GetWindowLongPtrA(hwnd, GWL_STYLE)) & BS_TYPEMASK;
}

bool is_checkable(DWORD type) {
  switch (type) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
    case BS_3STATE:
    case BS_AUTO3STATE:
      return true;
    default:
      return false;
  }
}

bool is_radio(DWORD type) { return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON; }

void notify(HWND hwnd, WORD code) {
  const HWND parent = GetParent(hwnd);
  if (parent == nullptr) return;
  SendMessageA(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), code),
               reinterpret_cast<LPARAM>(hwnd));
}

// An auto radio button checks itself and unchecks the other auto radio
// buttons of its group (the siblings between WS_GROUP styles).
void check_in_group(HWND hwnd) {
  const HWND parent = GetParent(hwnd);
  Window* p = parent != nullptr ? find_window(parent) : nullptr;
  if (p == nullptr) {
    SendMessageA(hwnd, BM_SETCHECK, BST_CHECKED, 0);
    return;
  }
  const std::vector<HWND> siblings = p->children;
  std::size_t index = 0;
  while (index < siblings.size() && siblings[index] != hwnd) ++index;
  std::size_t first = index;
  while (first > 0 && (GetWindowLongPtrA(siblings[first], GWL_STYLE) & WS_GROUP) == 0) --first;
  for (std::size_t i = first; i < siblings.size(); ++i) {
    if (i > first && (GetWindowLongPtrA(siblings[i], GWL_STYLE) & WS_GROUP) != 0) break;
    if (siblings[i] != hwnd && type_of(siblings[i]) == BS_AUTORADIOBUTTON)
      SendMessageA(siblings[i], BM_SETCHECK, BST_UNCHECKED, 0);
  }
  SendMessageA(hwnd, BM_SETCHECK, BST_CHECKED, 0);
}

void click(HWND hwnd) {
  const DWORD type = type_of(hwnd);
  ButtonState& s = states()[hwnd];
  switch (type) {
    case BS_AUTOCHECKBOX:
      SendMessageA(hwnd, BM_SETCHECK, s.check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED, 0);
      break;
    case BS_AUTO3STATE:
      SendMessageA(hwnd, BM_SETCHECK, (s.check + 1) % 3, 0);
      break;
    case BS_AUTORADIOBUTTON:
      check_in_group(hwnd);
      break;
    default:
      break;
  }
  if (IsWindow(hwnd)) notify(hwnd, BN_CLICKED);
}

bool paint_picture(HWND hwnd) {
  const auto style = static_cast<DWORD>(GetWindowLongPtrA(hwnd, GWL_STYLE));
  const auto it = states().find(hwnd);
  if ((style & BS_BITMAP) == 0 || it == states().end() || it->second.imageType != IMAGE_BITMAP ||
      it->second.image == 0)
    return false;
  ButtonLook look;
  look.bitmap = reinterpret_cast<HBITMAP>(it->second.image);
  look.pushed = it->second.pushed;
  look.checked = (style & BS_PUSHLIKE) != 0 && it->second.check == BST_CHECKED;
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  if (dc != nullptr) paint_bitmap_button(hwnd, dc, look);
  EndPaint(hwnd, &ps);
  return true;
}

void paint_text(HWND hwnd) {
  const auto it = states().find(hwnd);
  if (it == states().end()) return;
  TextButtonState state;
  state.check = it->second.check;
  state.pushed = it->second.pushed;
  state.focused = it->second.focused;
  state.font = it->second.font;
  PaintCycle cycle(hwnd);
  if (cycle.dc() != nullptr) paint_text_button(hwnd, cycle.dc(), state);
}

bool point_inside(HWND hwnd, LPARAM lParam) {
  RECT r;
  if (!GetClientRect(hwnd, &r)) return false;
  const int x = GET_X_LPARAM(lParam);
  const int y = GET_Y_LPARAM(lParam);
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

}  // namespace

namespace standin::internal {

LRESULT CALLBACK button_window_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  const DWORD type = type_of(hwnd);
  switch (message) {
    case WM_NCCREATE:
      states()[hwnd] = ButtonState{};
      return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_NCDESTROY:
      states().erase(hwnd);
      return 0;
    case WM_NCHITTEST:
      // A group box lets the mouse through to the controls inside it.
      if (type == BS_GROUPBOX) return HTTRANSPARENT;
      return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_GETDLGCODE:
      switch (type) {
        case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        case BS_PUSHBUTTON: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        case BS_GROUPBOX: return DLGC_STATIC;
        default: return is_radio(type) ? (DLGC_BUTTON | DLGC_RADIOBUTTON) : DLGC_BUTTON;
      }
    case WM_LBUTTONDBLCLK:
      if (type == BS_GROUPBOX) return 0;
      if (is_radio(type) || (GetWindowLongPtrA(hwnd, GWL_STYLE) & BS_NOTIFY) != 0) {
        notify(hwnd, BN_DOUBLECLICKED);
        return 0;
      }
      [[fallthrough]];
    case WM_LBUTTONDOWN:
      if (type == BS_GROUPBOX) return 0;
      SetCapture(hwnd);
      SetFocus(hwnd);
      if (!IsWindow(hwnd)) return 0;
      states()[hwnd].trackingMouse = true;
      SendMessageA(hwnd, BM_SETSTATE, TRUE, 0);
      return 0;
    case WM_MOUSEMOVE: {
      auto it = states().find(hwnd);
      if (it != states().end() && it->second.trackingMouse && GetCapture() == hwnd) {
        const bool inside = point_inside(hwnd, lParam);
        if (inside != it->second.pushed) SendMessageA(hwnd, BM_SETSTATE, inside, 0);
      }
      return 0;
    }
    case WM_LBUTTONUP: {
      auto it = states().find(hwnd);
      if (it == states().end() || !it->second.trackingMouse) return 0;
      it->second.trackingMouse = false;
      const bool inside = point_inside(hwnd, lParam);
      SendMessageA(hwnd, BM_SETSTATE, FALSE, 0);
      if (GetCapture() == hwnd) ReleaseCapture();
      if (inside && IsWindow(hwnd)) click(hwnd);
      return 0;
    }
    case WM_CAPTURECHANGED: {
      auto it = states().find(hwnd);
      if (it != states().end() && it->second.trackingMouse) {
        it->second.trackingMouse = false;
        if (it->second.pushed) SendMessageA(hwnd, BM_SETSTATE, FALSE, 0);
      }
      return 0;
    }
    case WM_KEYDOWN:
      if (wParam == VK_SPACE && type != BS_GROUPBOX) {
        auto& s = states()[hwnd];
        if (!s.trackingKey) {
          s.trackingKey = true;
          SendMessageA(hwnd, BM_SETSTATE, TRUE, 0);
        }
        return 0;
      }
      return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_KEYUP:
      if (wParam == VK_SPACE) {
        auto it = states().find(hwnd);
        if (it != states().end() && it->second.trackingKey) {
          it->second.trackingKey = false;
          SendMessageA(hwnd, BM_SETSTATE, FALSE, 0);
          if (IsWindow(hwnd)) click(hwnd);
        }
        return 0;
      }
      return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_SETFOCUS:
      states()[hwnd].focused = true;
      InvalidateRect(hwnd, nullptr, FALSE);
      if ((GetWindowLongPtrA(hwnd, GWL_STYLE) & BS_NOTIFY) != 0) notify(hwnd, BN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS: {
      auto& s = states()[hwnd];
      s.focused = false;
      if (s.trackingMouse && GetCapture() == hwnd) ReleaseCapture();
      if (s.trackingKey) {
        s.trackingKey = false;
        SendMessageA(hwnd, BM_SETSTATE, FALSE, 0);
      }
      InvalidateRect(hwnd, nullptr, FALSE);
      if ((GetWindowLongPtrA(hwnd, GWL_STYLE) & BS_NOTIFY) != 0) notify(hwnd, BN_KILLFOCUS);
      return 0;
    }
    case WM_ENABLE:
    case WM_SETTEXT: {
      const LRESULT r = DefWindowProcA(hwnd, message, wParam, lParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return r;
    }
    case WM_PAINT:
      if (!paint_picture(hwnd)) paint_text(hwnd);
      return 0;
    case WM_SETFONT:
      states()[hwnd].font = reinterpret_cast<HFONT>(wParam);
      if (LOWORD(lParam) != 0) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT: {
      const auto it = states().find(hwnd);
      return it != states().end() ? reinterpret_cast<LRESULT>(it->second.font) : 0;
    }
    case BM_GETCHECK:
      return is_checkable(type) ? states()[hwnd].check : BST_UNCHECKED;
    case BM_SETCHECK:
      if (is_checkable(type)) {
        const UINT check = static_cast<UINT>(wParam) & 3;
        states()[hwnd].check = (type == BS_3STATE || type == BS_AUTO3STATE)
                                   ? check
                                   : (check == BST_UNCHECKED ? BST_UNCHECKED : check & 1);
        InvalidateRect(hwnd, nullptr, FALSE);
      }
      return 0;
    case BM_GETSTATE: {
      const ButtonState& s = states()[hwnd];
      return (is_checkable(type) ? s.check : 0) | (s.pushed ? BST_PUSHED : 0) |
             (s.focused ? BST_FOCUS : 0);
    }
    case BM_SETSTATE:
      states()[hwnd].pushed = wParam != 0;
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case BM_SETSTYLE: {
      // Only the button type changes.
      Window* w = find_window(hwnd);
      if (w != nullptr)
        w->style = (w->style & ~static_cast<DWORD>(BS_TYPEMASK)) |
                   (static_cast<DWORD>(wParam) & BS_TYPEMASK);
      if (lParam) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    }
    case BM_CLICK:
      SendMessageA(hwnd, WM_LBUTTONDOWN, 0, 0);
      SendMessageA(hwnd, WM_LBUTTONUP, 0, 0);
      return 0;
    case BM_GETIMAGE: {
      const ButtonState& s = states()[hwnd];
      return s.imageType == wParam ? s.image : 0;
    }
    case BM_SETIMAGE: {
      if (wParam != IMAGE_BITMAP && wParam != IMAGE_ICON) return 0;
      ButtonState& s = states()[hwnd];
      const LPARAM old = s.imageType == wParam ? s.image : 0;
      s.imageType = wParam;
      s.image = lParam;
      InvalidateRect(hwnd, nullptr, TRUE);
      return old;
    }
    default:
      return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

}  // namespace standin::internal
