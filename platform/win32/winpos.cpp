// Window position, size, z-order and show state; deferred positioning;
// coordinate conversion and the window under a point.
#include "win32/window.h"

#include "win32/input.h"
#include "win32/internal/guard.h"
#include "win32/internal/window_system.h"
#include "win32/last_error.h"
#include "win32/system_metrics.h"

#include <algorithm>
#include <map>

using namespace standin::internal;

namespace {

// Where a minimized window goes (off the screen, as on Windows XP).
constexpr LONG kMinimizedPosition = -32000;

bool point_in_rect(const RECT& r, POINT p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

bool same_size(const RECT& a, const RECT& b) {
  return a.right - a.left == b.right - b.left && a.bottom - a.top == b.bottom - b.top;
}

bool is_top_level(const Window& w) { return !is_child_window(w) && !is_desktop(w.handle); }

// Whether linking hwnd after insertAfter would leave the z-order as it is.
bool zorder_unchanged(const Window& w, HWND insertAfter) {
  const Window* parent = find_window(w.parent);
  if (parent == nullptr) return true;
  const auto& c = parent->children;
  auto it = std::find(c.begin(), c.end(), w.handle);
  if (it == c.end()) return false;
  const std::size_t index = static_cast<std::size_t>(it - c.begin());
  const bool topmost = (w.exStyle & WS_EX_TOPMOST) != 0;
  if (insertAfter == HWND_TOPMOST) return topmost && index == 0;
  if (insertAfter == HWND_NOTOPMOST) {
    if (topmost) return false;
    insertAfter = HWND_TOP;
  }
  if (insertAfter == HWND_TOP) {
    if (index == 0) return true;
    // The top of the non-topmost group: the window above is topmost.
    if (!topmost && is_desktop(w.parent)) {
      const Window* above = find_window(c[index - 1]);
      return above != nullptr && (above->exStyle & WS_EX_TOPMOST) != 0;
    }
    return false;
  }
  if (insertAfter == HWND_BOTTOM) return index + 1 == c.size();
  return index > 0 && c[index - 1] == insertAfter;
}

void fix_flags(const Window& w, WINDOWPOS& wp) {
  if ((w.style & WS_VISIBLE) != 0) {
    wp.flags &= ~static_cast<UINT>(SWP_SHOWWINDOW);
  } else {
    wp.flags &= ~static_cast<UINT>(SWP_HIDEWINDOW);
  }
  const RECT& cur = w.window;
  if ((wp.flags & SWP_NOSIZE) != 0) {
    wp.cx = cur.right - cur.left;
    wp.cy = cur.bottom - cur.top;
  }
  if ((wp.flags & SWP_NOMOVE) != 0) {
    wp.x = cur.left;
    wp.y = cur.top;
  }
  wp.cx = std::max(0, wp.cx);
  wp.cy = std::max(0, wp.cy);
  if (wp.cx == cur.right - cur.left && wp.cy == cur.bottom - cur.top) wp.flags |= SWP_NOSIZE;
  if (wp.x == cur.left && wp.y == cur.top) wp.flags |= SWP_NOMOVE;
  if ((wp.flags & SWP_NOZORDER) == 0 &&
      (wp.hwndInsertAfter == w.handle || zorder_unchanged(w, wp.hwndInsertAfter)))
    wp.flags |= SWP_NOZORDER;
}

void invalidate_with_children(Window& w) {
  redraw_window_rect(w, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void apply_zorder(Window& w, HWND insertAfter) {
  Window* parent = find_window(w.parent);
  if (parent == nullptr) return;
  if (is_top_level(w)) {
    if (insertAfter == HWND_TOPMOST) {
      w.exStyle |= WS_EX_TOPMOST;
      insertAfter = HWND_TOP;
    } else if (insertAfter == HWND_NOTOPMOST) {
      w.exStyle &= ~static_cast<DWORD>(WS_EX_TOPMOST);
      insertAfter = HWND_TOP;
    } else if (insertAfter == HWND_BOTTOM) {
      w.exStyle &= ~static_cast<DWORD>(WS_EX_TOPMOST);
    }
  } else if (insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) {
    insertAfter = HWND_TOP;
  }
  link_window(*parent, w.handle, insertAfter);
}

// Repaints what a visible window's change of place or size needs.
void repaint_after_change(Window& w, const RECT& oldWindow, const RECT& oldClient, UINT flags,
                          bool wasVisible) {
  if ((flags & SWP_NOREDRAW) != 0) return;
  const bool visible = (w.style & WS_VISIBLE) != 0;
  if (!wasVisible && visible) {
    invalidate_with_children(w);
    return;
  }
  if (wasVisible && !visible) {
    if (w.windowClass == nullptr || (w.windowClass->style & CS_SAVEBITS) == 0)
      expose_parent_area(w, oldWindow);
    return;
  }
  if (!visible) return;
  if ((flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE))
    expose_parent_area(w, oldWindow);
  const UINT cls = w.windowClass != nullptr ? w.windowClass->style : 0;
  const bool widthChanged = oldClient.right - oldClient.left != w.client.right - w.client.left;
  const bool heightChanged = oldClient.bottom - oldClient.top != w.client.bottom - w.client.top;
  if ((flags & SWP_NOCOPYBITS) != 0 || (widthChanged && (cls & CS_HREDRAW) != 0) ||
      (heightChanged && (cls & CS_VREDRAW) != 0) || (flags & SWP_FRAMECHANGED) != 0) {
    invalidate_with_children(w);
  } else if (widthChanged || heightChanged) {
    // Only the newly uncovered part of the client area.
    RECT local = client_rect_local(w);
    Region grown;
    grown.add(local);
    grown.subtract(RECT{0, 0, oldClient.right - oldClient.left, oldClient.bottom - oldClient.top});
    for (const RECT& r : grown.rects()) redraw_window_rect(w, &r, RDW_INVALIDATE | RDW_ERASE);
  }
}

}  // namespace

namespace standin::internal {

bool zorder_would_change(const Window& w, HWND insertAfter) {
  return !zorder_unchanged(w, insertAfter);
}

BOOL set_window_pos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  WindowRef w = window_ref(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (is_desktop(hwnd)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if ((flags & SWP_NOZORDER) == 0 && insertAfter != HWND_TOP && insertAfter != HWND_BOTTOM &&
      insertAfter != HWND_TOPMOST && insertAfter != HWND_NOTOPMOST && insertAfter != hwnd) {
    Window* after = find_window(insertAfter);
    if (after == nullptr) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    if (after->parent != w->parent) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
  }

  WINDOWPOS wp{hwnd, insertAfter, x, y, cx, cy, flags};
  fix_flags(*w, wp);
  if ((wp.flags & SWP_NOSENDCHANGING) == 0) {
    send_message(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
    if (!w->alive) return FALSE;
    fix_flags(*w, wp);
  }

  const bool wasVisible = (w->style & WS_VISIBLE) != 0;
  const RECT oldWindow = w->window;
  const RECT oldClient = w->client;
  const RECT newWindow{wp.x, wp.y, wp.x + wp.cx, wp.y + wp.cy};
  RECT newClient = offset_rect(oldClient, newWindow.left - oldWindow.left,
                               newWindow.top - oldWindow.top);
  if ((wp.flags & SWP_NOSIZE) == 0 || (wp.flags & SWP_FRAMECHANGED) != 0) {
    NCCALCSIZE_PARAMS params{};
    params.rgrc[0] = newWindow;
    params.rgrc[1] = oldWindow;
    params.rgrc[2] = oldClient;
    params.lppos = &wp;
    send_message(hwnd, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&params));
    if (!w->alive) return FALSE;
    newClient = params.rgrc[0];
    newClient.right = std::max(newClient.left, newClient.right);
    newClient.bottom = std::max(newClient.top, newClient.bottom);
  }
  if (same_size(newClient, oldClient)) wp.flags |= SWP_NOCLIENTSIZE;
  if (newClient.left == oldClient.left && newClient.top == oldClient.top)
    wp.flags |= SWP_NOCLIENTMOVE;

  w->window = newWindow;
  w->client = newClient;
  if ((w->style & (WS_MINIMIZE | WS_MAXIMIZE)) == 0) w->normal = newWindow;
  sync_surface(*w);
  if ((wp.flags & SWP_NOZORDER) == 0) apply_zorder(*w, wp.hwndInsertAfter);
  if ((wp.flags & SWP_SHOWWINDOW) != 0) w->style |= WS_VISIBLE;
  if ((wp.flags & SWP_HIDEWINDOW) != 0) {
    w->style &= ~static_cast<DWORD>(WS_VISIBLE);
    w->redrawSuspended = false;
  }
  repaint_after_change(*w, oldWindow, oldClient, wp.flags, wasVisible);

  if ((wp.flags & SWP_NOACTIVATE) == 0) {
    if (is_child_window(*w)) {
      send_message(hwnd, WM_CHILDACTIVATE, 0, 0);
    } else if ((w->style & WS_VISIBLE) != 0) {
      activate_window(hwnd, false);
    }
    if (!w->alive) return TRUE;
  }
  send_message(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&wp));
  return TRUE;
}

void expose_parent_area(Window& w, const RECT& oldWindowRect) {
  Window* parent = find_window(w.parent);
  if (parent == nullptr) return;
  Region uncovered;
  uncovered.add(oldWindowRect);
  if ((w.style & WS_VISIBLE) != 0) uncovered.subtract(w.window);
  uncovered.clip(client_rect_local(*parent));
  if (uncovered.isEmpty()) return;
  for (const RECT& r : uncovered.rects())
    redraw_window_rect(*parent, &r, RDW_INVALIDATE | RDW_ERASE | RDW_NOCHILDREN);
  // The siblings beneath the window had those parts covered too.
  const std::vector<HWND> siblings = parent->children;
  auto it = std::find(siblings.begin(), siblings.end(), w.handle);
  for (it = it == siblings.end() ? siblings.begin() : it + 1; it != siblings.end(); ++it) {
    Window* s = find_window(*it);
    if (s == nullptr || (s->style & WS_VISIBLE) == 0) continue;
    for (const RECT& r : uncovered.rects()) {
      const RECT part = intersect_rects(r, s->client);
      if (is_rect_empty(part)) continue;
      const RECT local = offset_rect(part, -s->client.left, -s->client.top);
      redraw_window_rect(*s, &local, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    }
  }
}

HWND window_from_point_hit(POINT point, int* hitTest) {
  struct Collector {
    POINT pt;
    std::vector<HWND> out;
    void collect(const Window& parent) {
      for (HWND child : parent.children) {
        const Window* c = find_window(child);
        if (c == nullptr || (c->style & WS_VISIBLE) == 0) continue;
        if ((c->exStyle & (WS_EX_LAYERED | WS_EX_TRANSPARENT)) ==
            static_cast<DWORD>(WS_EX_LAYERED | WS_EX_TRANSPARENT))
          continue;
        if (!point_in_rect(window_rect_on_screen(*c), pt)) continue;
        if (is_enabled(*c) && (c->style & WS_MINIMIZE) == 0 &&
            point_in_rect(client_rect_on_screen(*c), pt))
          collect(*c);
        out.push_back(child);
      }
    }
  };
  Collector collector{point, {}};
  collector.collect(desktop_window());
  for (HWND hwnd : collector.out) {
    WindowRef w = window_ref(hwnd);
    if (!w) continue;
    if (!is_enabled(*w)) {
      *hitTest = HTERROR;
      return hwnd;
    }
    const LRESULT hit = send_message(hwnd, WM_NCHITTEST, 0, MAKELPARAM(point.x, point.y));
    if (w->alive && hit != HTTRANSPARENT) {
      *hitTest = static_cast<int>(hit);
      return hwnd;
    }
  }
  *hitTest = HTCLIENT;
  return desktop_handle();
}

}  // namespace standin::internal

extern "C" BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy,
                             UINT flags) {
  return guarded(static_cast<BOOL>(FALSE), [&]() -> BOOL {
    return set_window_pos(hwnd, insertAfter, x, y, cx, cy, flags);
  });
}

extern "C" BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  return SetWindowPos(hwnd, nullptr, x, y, width, height,
                      SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

extern "C" BOOL BringWindowToTop(HWND hwnd) {
  return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

namespace {

void activate_after_leaving(HWND hwnd) {
  if (GetActiveWindow() == hwnd) activate_other_window(hwnd);
}

RECT maximized_rect(const Window& w) {
  const Window* parent = find_window(w.parent);
  RECT area = parent != nullptr ? client_rect_local(*parent) : RECT{0, 0, 0, 0};
  // The frame of a maximized window lies beyond the edges of the area.
  const RECT insets = nonclient_insets(w.style, w.exStyle, false);
  area.left -= insets.left;
  area.right += insets.right;
  area.top -= insets.left;
  area.bottom += insets.right;
  return area;
}

}  // namespace

extern "C" BOOL ShowWindow(HWND hwnd, int command) {
  return guarded(static_cast<BOOL>(FALSE), [&]() -> BOOL {
    WindowRef w = window_ref(hwnd);
    if (!w || is_desktop(hwnd)) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    const bool wasVisible = (w->style & WS_VISIBLE) != 0;
    const bool child = is_child_window(*w);
    bool show = true;
    bool activate = !child;
    enum class State { kKeep, kNormal, kMinimized, kMaximized } state = State::kKeep;
    switch (command) {
      case SW_HIDE:
        if (!wasVisible) return FALSE;
        show = false;
        activate = false;
        break;
      case SW_SHOW:
        if (wasVisible) return TRUE;
        break;
      case SW_SHOWNA:
        if (wasVisible) return TRUE;
        activate = false;
        break;
      case SW_SHOWNOACTIVATE:
        activate = false;
        state = State::kNormal;
        break;
      case SW_SHOWNORMAL:
      case SW_RESTORE:
      case SW_SHOWDEFAULT:
        state = State::kNormal;
        break;
      case SW_SHOWMAXIMIZED:
        state = State::kMaximized;
        break;
      case SW_SHOWMINIMIZED:
        state = State::kMinimized;
        break;
      case SW_MINIMIZE:
      case SW_SHOWMINNOACTIVE:
      case SW_FORCEMINIMIZE:
        state = State::kMinimized;
        activate = false;
        break;
      default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const bool minimized = (w->style & WS_MINIMIZE) != 0;
    const bool maximized = (w->style & WS_MAXIMIZE) != 0;
    if (state == State::kNormal && !minimized && !maximized) state = State::kKeep;
    if (state == State::kMinimized && minimized) state = State::kKeep;
    if (state == State::kMaximized && maximized) state = State::kKeep;
    if (show == wasVisible && state == State::kKeep && !activate) return wasVisible;

    if (show != wasVisible) {
      send_message(hwnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
      if (!w->alive) return wasVisible;
    }
    UINT flags = show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW;
    RECT target = w->window;
    switch (state) {
      case State::kKeep:
        flags |= SWP_NOMOVE | SWP_NOSIZE;
        break;
      case State::kMaximized:
        if (!minimized) w->normal = w->window;
        w->style = (w->style & ~static_cast<DWORD>(WS_MINIMIZE)) | WS_MAXIMIZE;
        target = maximized_rect(*w);
        break;
      case State::kMinimized:
        if (!maximized) w->normal = w->window;
        w->placementFlags = maximized ? (w->placementFlags | WPF_RESTORETOMAXIMIZED)
                                      : (w->placementFlags & ~static_cast<UINT>(WPF_RESTORETOMAXIMIZED));
        w->style = (w->style & ~static_cast<DWORD>(WS_MAXIMIZE)) | WS_MINIMIZE;
        target = RECT{kMinimizedPosition, kMinimizedPosition,
                      kMinimizedPosition + GetSystemMetrics(SM_CXMINIMIZED),
                      kMinimizedPosition + GetSystemMetrics(SM_CYMINIMIZED)};
        break;
      case State::kNormal:
        if (minimized && (w->placementFlags & WPF_RESTORETOMAXIMIZED) != 0) {
          w->style = (w->style & ~static_cast<DWORD>(WS_MINIMIZE)) | WS_MAXIMIZE;
          target = maximized_rect(*w);
        } else {
          w->style &= ~static_cast<DWORD>(WS_MINIMIZE | WS_MAXIMIZE);
          target = w->normal;
        }
        break;
    }
    if (!activate) flags |= SWP_NOACTIVATE;
    if (child || !activate) flags |= SWP_NOZORDER;
    const bool hadFocusInside = !show && child &&
                                (GetFocus() == hwnd || is_descendant(hwnd, GetFocus()));
    set_window_pos(hwnd, HWND_TOP, target.left, target.top, target.right - target.left,
                   target.bottom - target.top, flags);
    if (!w->alive) return wasVisible;
    if (hadFocusInside) SetFocus(w->parent);
    if (!child && (!show || command == SW_MINIMIZE || command == SW_SHOWMINNOACTIVE))
      activate_after_leaving(hwnd);
    return wasVisible;
  });
}

namespace {

struct DeferredPositions {
  std::map<HDWP, std::vector<WINDOWPOS>> lists;
  std::uintptr_t next = 0x7000;
};

DeferredPositions& deferred() {
  static DeferredPositions* d = new DeferredPositions();
  return *d;
}

}  // namespace

void standin::internal::reset_defer_window_pos() { deferred().lists.clear(); }

extern "C" HDWP BeginDeferWindowPos(int numWindows) {
  return guarded(static_cast<HDWP>(nullptr), [&]() -> HDWP {
    if (numWindows < 0) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
    }
    DeferredPositions& d = deferred();
    const HDWP handle = reinterpret_cast<HDWP>(d.next);
    d.next += 4;
    d.lists[handle].reserve(static_cast<std::size_t>(numWindows));
    return handle;
  });
}

extern "C" HDWP DeferWindowPos(HDWP posInfo, HWND hwnd, HWND insertAfter, int x, int y, int cx,
                               int cy, UINT flags) {
  return guarded(static_cast<HDWP>(nullptr), [&]() -> HDWP {
    DeferredPositions& d = deferred();
    auto it = d.lists.find(posInfo);
    if (it == d.lists.end()) {
      SetLastError(ERROR_INVALID_DWP_HANDLE);
      return nullptr;
    }
    if (find_window(hwnd) == nullptr) {
      // The caller abandons the whole operation.
      d.lists.erase(it);
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return nullptr;
    }
    auto& list = it->second;
    for (WINDOWPOS& entry : list) {
      if (entry.hwnd != hwnd) continue;
      // A second entry for a window merges into the first.
      if ((flags & SWP_NOZORDER) == 0) {
        entry.hwndInsertAfter = insertAfter;
        entry.flags &= ~static_cast<UINT>(SWP_NOZORDER);
      }
      if ((flags & SWP_NOMOVE) == 0) {
        entry.x = x;
        entry.y = y;
        entry.flags &= ~static_cast<UINT>(SWP_NOMOVE);
      }
      if ((flags & SWP_NOSIZE) == 0) {
        entry.cx = cx;
        entry.cy = cy;
        entry.flags &= ~static_cast<UINT>(SWP_NOSIZE);
      }
      entry.flags &= flags | ~static_cast<UINT>(SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE |
                                                SWP_NOREDRAW | SWP_NOACTIVATE | SWP_NOCOPYBITS |
                                                SWP_NOOWNERZORDER);
      entry.flags |= flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW | SWP_FRAMECHANGED);
      return posInfo;
    }
    try {
      list.push_back(WINDOWPOS{hwnd, insertAfter, x, y, cx, cy, flags});
    } catch (const std::bad_alloc&) {
      d.lists.erase(it);  // the caller abandons the operation
      SetLastError(ERROR_OUTOFMEMORY);
      return nullptr;
    }
    return posInfo;
  });
}

extern "C" BOOL EndDeferWindowPos(HDWP posInfo) {
  return guarded(static_cast<BOOL>(FALSE), [&]() -> BOOL {
    DeferredPositions& d = deferred();
    auto it = d.lists.find(posInfo);
    if (it == d.lists.end()) {
      SetLastError(ERROR_INVALID_DWP_HANDLE);
      return FALSE;
    }
    const std::vector<WINDOWPOS> list = std::move(it->second);
    d.lists.erase(it);
    BOOL ok = TRUE;
    for (const WINDOWPOS& entry : list) {
      if (find_window(entry.hwnd) == nullptr) continue;
      if (!set_window_pos(entry.hwnd, entry.hwndInsertAfter, entry.x, entry.y, entry.cx, entry.cy,
                          entry.flags))
        ok = FALSE;
    }
    return ok;
  });
}

extern "C" BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
  Window* w = checked_window(hwnd);
  if (w == nullptr) return FALSE;
  if (rect == nullptr) {
    SetLastError(ERROR_NOACCESS);
    return FALSE;
  }
  *rect = window_rect_on_screen(*w);
  return TRUE;
}

extern "C" BOOL GetClientRect(HWND hwnd, LPRECT rect) {
  Window* w = checked_window(hwnd);
  if (w == nullptr) return FALSE;
  if (rect == nullptr) {
    SetLastError(ERROR_NOACCESS);
    return FALSE;
  }
  *rect = client_rect_local(*w);
  return TRUE;
}

extern "C" BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle) {
  if (rect == nullptr) {
    SetLastError(ERROR_NOACCESS);
    return FALSE;
  }
  const RECT insets = nonclient_insets(style, exStyle, false);
  rect->left -= insets.left;
  rect->top -= insets.top;
  rect->right += insets.right;
  rect->bottom += insets.bottom;
  if (menu) rect->top -= GetSystemMetrics(SM_CYMENU);
  return TRUE;
}

extern "C" BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu) {
  return AdjustWindowRectEx(rect, style, menu, 0);
}

extern "C" BOOL ScreenToClient(HWND hwnd, LPPOINT point) {
  Window* w = checked_window(hwnd);
  if (w == nullptr) return FALSE;
  if (point == nullptr) {
    SetLastError(ERROR_NOACCESS);
    return FALSE;
  }
  const POINT origin = client_origin_on_screen(*w);
  point->x -= origin.x;
  point->y -= origin.y;
  return TRUE;
}

extern "C" BOOL ClientToScreen(HWND hwnd, LPPOINT point) {
  Window* w = checked_window(hwnd);
  if (w == nullptr) return FALSE;
  if (point == nullptr) {
    SetLastError(ERROR_NOACCESS);
    return FALSE;
  }
  const POINT origin = client_origin_on_screen(*w);
  point->x += origin.x;
  point->y += origin.y;
  return TRUE;
}

extern "C" int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
  POINT fromOrigin{0, 0};
  POINT toOrigin{0, 0};
  if (from != nullptr) {
    Window* w = checked_window(from);
    if (w == nullptr) return 0;
    fromOrigin = client_origin_on_screen(*w);
  }
  if (to != nullptr) {
    Window* w = checked_window(to);
    if (w == nullptr) return 0;
    toOrigin = client_origin_on_screen(*w);
  }
  const LONG dx = fromOrigin.x - toOrigin.x;
  const LONG dy = fromOrigin.y - toOrigin.y;
  for (UINT i = 0; points != nullptr && i < count; ++i) {
    points[i].x += dx;
    points[i].y += dy;
  }
  return MAKELONG(LOWORD(dx), LOWORD(dy));
}

extern "C" HWND WindowFromPoint(POINT point) {
  return guarded(static_cast<HWND>(nullptr), [&]() -> HWND {
    int hit = HTNOWHERE;
    return window_from_point_hit(point, &hit);
  });
}

extern "C" HWND ChildWindowFromPointEx(HWND parent, POINT point, UINT flags) {
  Window* p = checked_window(parent);
  if (p == nullptr) return nullptr;
  if (!point_in_rect(client_rect_local(*p), point)) return nullptr;
  for (HWND child : p->children) {
    const Window* c = find_window(child);
    if (c == nullptr) continue;
    if ((flags & CWP_SKIPINVISIBLE) != 0 && (c->style & WS_VISIBLE) == 0) continue;
    if ((flags & CWP_SKIPDISABLED) != 0 && !is_enabled(*c)) continue;
    if ((flags & CWP_SKIPTRANSPARENT) != 0 && (c->exStyle & WS_EX_TRANSPARENT) != 0) continue;
    if (point_in_rect(c->window, point)) return child;
  }
  return parent;
}

extern "C" HWND ChildWindowFromPoint(HWND parent, POINT point) {
  return ChildWindowFromPointEx(parent, point, CWP_ALL);
}

extern "C" BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* placement) {
  Window* w = checked_window(hwnd);
  if (w == nullptr) return FALSE;
  if (placement == nullptr) {
    SetLastError(ERROR_NOACCESS);
    return FALSE;
  }
  placement->length = sizeof(WINDOWPLACEMENT);
  placement->flags = w->placementFlags;
  if ((w->style & WS_MINIMIZE) != 0) {
    placement->showCmd = SW_SHOWMINIMIZED;
  } else if ((w->style & WS_MAXIMIZE) != 0) {
    placement->showCmd = SW_SHOWMAXIMIZED;
  } else {
    placement->showCmd = SW_SHOWNORMAL;
  }
  placement->ptMinPosition = w->minPosition;
  placement->ptMaxPosition = w->maxPosition;
  placement->rcNormalPosition =
      (w->style & (WS_MINIMIZE | WS_MAXIMIZE)) != 0 ? w->normal : w->window;
  return TRUE;
}

extern "C" BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* placement) {
  return guarded(static_cast<BOOL>(FALSE), [&]() -> BOOL {
    WindowRef w = window_ref(hwnd);
    if (!w) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    if (placement == nullptr) {
      SetLastError(ERROR_NOACCESS);
      return FALSE;
    }
    if ((placement->flags & WPF_SETMINPOSITION) != 0) w->minPosition = placement->ptMinPosition;
    w->maxPosition = placement->ptMaxPosition;
    w->placementFlags = placement->flags & WPF_RESTORETOMAXIMIZED;
    const RECT& r = placement->rcNormalPosition;
    w->normal = r;
    if ((w->style & (WS_MINIMIZE | WS_MAXIMIZE)) == 0)
      set_window_pos(hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    if (!w->alive) return FALSE;
    ShowWindow(hwnd, static_cast<int>(placement->showCmd));
    return TRUE;
  });
}
