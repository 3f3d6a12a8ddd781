// DefWindowProcA: the default handling of the messages a window procedure
// passes on, and the non-client geometry it uses.
#include "win32/message.h"

#include "win32/input.h"
#include "win32/internal/guard.h"
#include "win32/internal/window_system.h"
#include "win32/system_metrics.h"
#include "win32/window.h"

#include <algorithm>
#include <cstring>

using namespace standin::internal;

namespace standin::internal {

RECT nonclient_insets(DWORD style, DWORD exStyle, bool withScrollBars) {
  int frame = 0;
  if ((style & WS_THICKFRAME) != 0) {
    frame = GetSystemMetrics(SM_CXFRAME);
  } else if ((style & WS_DLGFRAME) != 0 || (exStyle & WS_EX_DLGMODALFRAME) != 0) {
    frame = GetSystemMetrics(SM_CXDLGFRAME);
  } else if ((style & WS_BORDER) != 0) {
    frame = GetSystemMetrics(SM_CXBORDER);
  }
  if ((exStyle & WS_EX_CLIENTEDGE) != 0) frame += GetSystemMetrics(SM_CXEDGE);
  if ((exStyle & WS_EX_STATICEDGE) != 0) frame += GetSystemMetrics(SM_CXBORDER);
  RECT insets{frame, frame, frame, frame};
  if ((style & WS_CAPTION) == WS_CAPTION)
    insets.top += GetSystemMetrics((exStyle & WS_EX_TOOLWINDOW) != 0 ? SM_CYSMCAPTION
                                                                      : SM_CYCAPTION);
  if (withScrollBars) {
    if ((style & WS_VSCROLL) != 0) insets.right += GetSystemMetrics(SM_CXVSCROLL);
    if ((style & WS_HSCROLL) != 0) insets.bottom += GetSystemMetrics(SM_CYHSCROLL);
  }
  return insets;
}

}  // namespace standin::internal

namespace {

RECT client_from_window(const Window& w, const RECT& window) {
  const RECT insets = nonclient_insets(w.style, w.exStyle, true);
  RECT client{window.left + insets.left, window.top + insets.top, window.right - insets.right,
              window.bottom - insets.bottom};
  client.right = std::max(client.left, client.right);
  client.bottom = std::max(client.top, client.bottom);
  return client;
}

bool in_rect(const RECT& r, POINT p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

LRESULT hit_test(const Window& w, POINT pt) {
  const RECT wr = window_rect_on_screen(w);
  if (!in_rect(wr, pt)) return HTNOWHERE;
  const RECT cr = client_rect_on_screen(w);
  if (in_rect(cr, pt)) return HTCLIENT;
  if ((w.style & WS_MINIMIZE) != 0) return HTCAPTION;
  const RECT insets = nonclient_insets(w.style, w.exStyle, false);
  if ((w.style & WS_THICKFRAME) != 0) {
    const LONG f = insets.left;
    const bool left = pt.x < wr.left + f;
    const bool right = pt.x >= wr.right - f;
    const bool top = pt.y < wr.top + f;
    const bool bottom = pt.y >= wr.bottom - f;
    if (top && left) return HTTOPLEFT;
    if (top && right) return HTTOPRIGHT;
    if (bottom && left) return HTBOTTOMLEFT;
    if (bottom && right) return HTBOTTOMRIGHT;
    if (left) return HTLEFT;
    if (right) return HTRIGHT;
    if (top) return HTTOP;
    if (bottom) return HTBOTTOM;
  }
  if ((w.style & WS_CAPTION) == WS_CAPTION && pt.y < wr.top + insets.top &&
      pt.y >= wr.top + insets.left)
    return HTCAPTION;
  if ((w.style & WS_VSCROLL) != 0 && pt.x >= cr.right && pt.y >= cr.top && pt.y < cr.bottom)
    return HTVSCROLL;
  if ((w.style & WS_HSCROLL) != 0 && pt.y >= cr.bottom && pt.x >= cr.left && pt.x < cr.right)
    return HTHSCROLL;
  return HTBORDER;
}

WPARAM size_type(const Window& w) {
  if ((w.style & WS_MINIMIZE) != 0) return SIZE_MINIMIZED;
  if ((w.style & WS_MAXIMIZE) != 0) return SIZE_MAXIMIZED;
  return SIZE_RESTORED;
}

}  // namespace

extern "C" LRESULT DefWindowProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return guarded(static_cast<LRESULT>(0), [&]() -> LRESULT {
    WindowRef w = window_ref(hwnd);
    if (!w) return 0;
    switch (message) {
      case WM_NCCREATE: {
        const auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        if (cs != nullptr && cs->lpszName != nullptr && !IS_INTRESOURCE(cs->lpszName))
          w->text = cs->lpszName;
        return TRUE;
      }
      case WM_NCCALCSIZE:
        if (lParam == 0) return 0;
        if (wParam) {
          auto* params = reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam);
          params->rgrc[0] = client_from_window(*w, params->rgrc[0]);
        } else {
          auto* rect = reinterpret_cast<RECT*>(lParam);
          *rect = client_from_window(*w, *rect);
        }
        return 0;
      case WM_NCHITTEST:
        return hit_test(*w, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      case WM_SETTEXT:
        w->text = lParam != 0 ? reinterpret_cast<LPCSTR>(lParam) : "";
        return TRUE;
      case WM_GETTEXT: {
        auto* buffer = reinterpret_cast<LPSTR>(lParam);
        if (wParam == 0 || buffer == nullptr) return 0;
        const std::size_t n = dbcs_safe_prefix(w->text, static_cast<std::size_t>(wParam) - 1);
        std::memcpy(buffer, w->text.data(), n);
        buffer[n] = '\0';
        return static_cast<LRESULT>(n);
      }
      case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(w->text.size());
      case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
      case WM_WINDOWPOSCHANGED: {
        const auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
        if (pos == nullptr) return 0;
        if ((pos->flags & SWP_NOCLIENTMOVE) == 0)
          send_message(hwnd, WM_MOVE, 0, MAKELPARAM(w->client.left, w->client.top));
        if (!w->alive) return 0;
        if ((pos->flags & SWP_NOCLIENTSIZE) == 0) {
          const RECT c = client_rect_local(*w);
          send_message(hwnd, WM_SIZE, size_type(*w), MAKELPARAM(c.right, c.bottom));
        }
        return 0;
      }
      case WM_MOUSEACTIVATE:
        if (is_child_window(*w)) {
          const LRESULT r = send_message(w->parent, WM_MOUSEACTIVATE, wParam, lParam);
          if (r != 0) return r;
        }
        return (w->exStyle & WS_EX_NOACTIVATE) != 0 ? MA_NOACTIVATE : MA_ACTIVATE;
      case WM_SETCURSOR: {
        if (is_child_window(*w) && send_message(w->parent, WM_SETCURSOR, wParam, lParam) != 0)
          return TRUE;
        if (static_cast<short>(LOWORD(lParam)) == HTCLIENT && w->windowClass != nullptr &&
            w->windowClass->cursor != nullptr) {
          SetCursor(w->windowClass->cursor);
          return TRUE;
        }
        return FALSE;
      }
      case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE && (w->style & WS_MINIMIZE) == 0) SetFocus(hwnd);
        return 0;
      case WM_NCACTIVATE:
        return TRUE;
      case WM_MOUSEWHEEL:
        if (is_child_window(*w)) return send_message(w->parent, message, wParam, lParam);
        return 0;
      case WM_CONTEXTMENU:
        if (is_child_window(*w)) send_message(w->parent, message, wParam, lParam);
        return 0;
      case WM_RBUTTONUP: {
        POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ClientToScreen(hwnd, &pt);
        send_message(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(pt.x, pt.y));
        return 0;
      }
      case WM_NCRBUTTONUP:
        send_message(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), lParam);
        return 0;
      case WM_SYSKEYDOWN:
        // Alt+F4 closes the top-level window.
        if (wParam == VK_F4 && (lParam & (1 << 29)) != 0)
          send_message(top_level_of(hwnd), WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
      case WM_SYSCOMMAND:
        switch (wParam & 0xFFF0) {
          case SC_CLOSE: send_message(hwnd, WM_CLOSE, 0, 0); break;
          case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); break;
          case SC_MAXIMIZE: ShowWindow(hwnd, SW_MAXIMIZE); break;
          case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); break;
          default: break;
        }
        return 0;
      case WM_CANCELMODE:
        if (GetCapture() == hwnd) ReleaseCapture();
        return 0;
      case WM_PAINT:
        if (paint_handlers().paint != nullptr) return paint_handlers().paint(hwnd);
        validate_whole_window(hwnd);
        return 0;
      case WM_ERASEBKGND:
        if (paint_handlers().eraseBackground != nullptr)
          return paint_handlers().eraseBackground(hwnd, reinterpret_cast<HDC>(wParam));
        return 0;
      case WM_SETREDRAW:
        // Redrawing off is the visibility bit off, without hiding the window.
        if (wParam) {
          w->style |= WS_VISIBLE;
          w->redrawSuspended = false;
        } else {
          if ((w->style & WS_VISIBLE) != 0) w->redrawSuspended = true;
          w->style &= ~static_cast<DWORD>(WS_VISIBLE);
        }
        return 0;
      case WM_QUERYENDSESSION:
        return TRUE;
      default:
        return 0;
    }
  });
}
