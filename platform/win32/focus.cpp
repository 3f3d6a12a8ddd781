// Keyboard focus, window activation, mouse capture and the cursor shape.
#include "win32/input.h"

#include "win32/hook.h"
#include "win32/internal/guard.h"
#include "win32/internal/window_system.h"
#include "win32/last_error.h"
#include "win32/message.h"
#include "win32/window.h"

using namespace standin::internal;

namespace {

struct Roles {
  HWND focus = nullptr;
  HWND active = nullptr;
  HWND capture = nullptr;
  HCURSOR cursor = nullptr;
};

Roles& roles() {
  static Roles* r = new Roles();
  return *r;
}

bool inside(HWND root, HWND hwnd) {
  return hwnd != nullptr && (hwnd == root || is_descendant(root, hwnd));
}

// Moves the focus without the checks of SetFocus: WM_KILLFOCUS to the old
// window (the new focus is already set, as on Win32), WM_SETFOCUS to the new.
HWND set_focus_window(HWND hwnd) {
  Roles& r = roles();
  const HWND old = r.focus;
  if (old == hwnd) return old;
  r.focus = hwnd;
  if (old != nullptr && find_window(old) != nullptr)
    send_message(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
  if (hwnd != nullptr && r.focus == hwnd && find_window(hwnd) != nullptr)
    send_message(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  return old;
}

void deactivate(HWND old, HWND next) {
  if (old == nullptr || find_window(old) == nullptr) return;
  send_message(old, WM_NCACTIVATE, FALSE, 0);
  send_message(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, IsIconic(old) ? 1 : 0),
               reinterpret_cast<LPARAM>(next));
}

// Whether the window or one of its ancestors refuses the focus.
bool refuses_focus(const Window& w) {
  const Window* current = &w;
  while (current != nullptr && !is_desktop(current->handle)) {
    if ((current->style & (WS_DISABLED | WS_MINIMIZE)) != 0) return true;
    if (!is_child_window(*current)) break;
    current = find_window(current->parent);
  }
  return false;
}

}  // namespace

namespace standin::internal {

HWND activate_window(HWND hwnd, bool byMouse) {
  Roles& r = roles();
  WindowRef w = window_ref(hwnd);
  if (!w || is_child_window(*w) || is_desktop(hwnd)) return nullptr;
  const HWND old = r.active;
  if (old == hwnd) return old;
  if (has_hooks(WH_CBT)) {
    CBTACTIVATESTRUCT cbt{byMouse ? TRUE : FALSE, old};
    if (call_hooks(WH_CBT, HCBT_ACTIVATE, reinterpret_cast<WPARAM>(hwnd),
                   reinterpret_cast<LPARAM>(&cbt)) != 0)
      return nullptr;
  }
  deactivate(old, hwnd);
  if (!w->alive) return old;
  r.active = hwnd;
  if (zorder_would_change(*w, HWND_TOP))
    set_window_pos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  if (!w->alive || r.active != hwnd) return old;
  send_message(hwnd, WM_NCACTIVATE, TRUE, 0);
  send_message(hwnd, WM_ACTIVATE,
               MAKEWPARAM(byMouse ? WA_CLICKACTIVE : WA_ACTIVE, IsIconic(hwnd) ? 1 : 0),
               reinterpret_cast<LPARAM>(old));
  // The newly active window ends up holding the focus (DefWindowProcA's
  // WM_ACTIVATE gives it, and a procedure that does not pass the message on
  // gets it anyway).
  if (w->alive && r.active == hwnd && !inside(hwnd, r.focus)) set_focus_window(hwnd);
  return old;
}

void activate_other_window(HWND hwnd) {
  Window* w = find_window(hwnd);
  HWND next = nullptr;
  if (w != nullptr && w->owner != nullptr) {
    Window* owner = find_window(w->owner);
    if (owner != nullptr && (owner->style & WS_VISIBLE) != 0 && is_enabled(*owner))
      next = w->owner;
  }
  if (next == nullptr) {
    for (HWND candidate : desktop_window().children) {
      Window* c = find_window(candidate);
      if (candidate == hwnd || c == nullptr || c->destroying) continue;
      if ((c->style & WS_VISIBLE) == 0 || !is_enabled(*c)) continue;
      if ((c->exStyle & (WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE)) != 0) continue;
      next = candidate;
      break;
    }
  }
  if (next != nullptr) {
    activate_window(next, false);
    return;
  }
  Roles& r = roles();
  const HWND old = r.active;
  r.active = nullptr;
  deactivate(old, nullptr);
  if (r.active == nullptr && r.focus != nullptr) set_focus_window(nullptr);
}

void release_window_roles(HWND hwnd) {
  Roles& r = roles();
  if (inside(hwnd, r.capture)) ReleaseCapture();
  if (r.active == hwnd) activate_other_window(hwnd);
  if (inside(hwnd, r.focus)) {
    Window* w = find_window(hwnd);
    set_focus_window(w != nullptr && is_child_window(*w) ? w->parent : nullptr);
    // A parent on its way out as well cannot keep it.
    if (inside(hwnd, r.focus)) set_focus_window(nullptr);
  }
}

void forget_window_roles(HWND hwnd) {
  Roles& r = roles();
  if (r.focus == hwnd) r.focus = nullptr;
  if (r.active == hwnd) r.active = nullptr;
  if (r.capture == hwnd) r.capture = nullptr;
}

void reset_focus() { roles() = Roles{}; }

}  // namespace standin::internal

extern "C" HWND SetFocus(HWND hwnd) {
  return guarded(static_cast<HWND>(nullptr), [&]() -> HWND {
    Roles& r = roles();
    const HWND previous = r.focus;
    if (hwnd == nullptr) {
      if (previous == nullptr) return nullptr;
      if (has_hooks(WH_CBT) &&
          call_hooks(WH_CBT, HCBT_SETFOCUS, 0, reinterpret_cast<LPARAM>(previous)) != 0)
        return nullptr;
      set_focus_window(nullptr);
      return previous;
    }
    WindowRef w = window_ref(hwnd);
    if (!w) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return nullptr;
    }
    if (hwnd == previous) return previous;
    if (refuses_focus(*w)) return nullptr;
    if (has_hooks(WH_CBT) && call_hooks(WH_CBT, HCBT_SETFOCUS, reinterpret_cast<WPARAM>(hwnd),
                                        reinterpret_cast<LPARAM>(previous)) != 0)
      return nullptr;
    const HWND top = top_level_of(hwnd);
    if (top != nullptr && top != r.active && !is_desktop(top)) {
      activate_window(top, false);
      if (r.active != top || !w->alive) return nullptr;
    }
    if (r.focus != hwnd) set_focus_window(hwnd);
    return previous;
  });
}

extern "C" HWND GetFocus() { return roles().focus; }

extern "C" HWND SetActiveWindow(HWND hwnd) {
  return guarded(static_cast<HWND>(nullptr), [&]() -> HWND {
    Roles& r = roles();
    if (hwnd == nullptr) {
      const HWND old = r.active;
      r.active = nullptr;
      deactivate(old, nullptr);
      if (r.active == nullptr) set_focus_window(nullptr);
      return old;
    }
    Window* w = checked_window(hwnd);
    if (w == nullptr || is_child_window(*w)) return nullptr;
    const HWND old = r.active;
    activate_window(hwnd, false);
    return old;
  });
}

extern "C" HWND GetActiveWindow() { return roles().active; }

extern "C" HWND GetForegroundWindow() { return roles().active; }

extern "C" BOOL SetForegroundWindow(HWND hwnd) {
  return guarded(static_cast<BOOL>(FALSE), [&]() -> BOOL {
    if (checked_window(hwnd) == nullptr) return FALSE;
    const HWND top = top_level_of(hwnd);
    activate_window(top, false);
    return roles().active == top ? TRUE : FALSE;
  });
}

extern "C" HWND SetCapture(HWND hwnd) {
  return guarded(static_cast<HWND>(nullptr), [&]() -> HWND {
    Roles& r = roles();
    if (hwnd != nullptr && checked_window(hwnd) == nullptr) return nullptr;
    const HWND old = r.capture;
    if (old == hwnd) return old;
    r.capture = hwnd;
    if (old != nullptr && find_window(old) != nullptr)
      send_message(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    return old;
  });
}

extern "C" BOOL ReleaseCapture() {
  return guarded(static_cast<BOOL>(FALSE), [&]() -> BOOL {
    Roles& r = roles();
    const HWND old = r.capture;
    if (old == nullptr) return TRUE;
    r.capture = nullptr;
    if (find_window(old) != nullptr) send_message(old, WM_CAPTURECHANGED, 0, 0);
    // The window now under the cursor learns where the mouse is.
    queue_mouse_move_at_cursor();
    return TRUE;
  });
}

extern "C" HWND GetCapture() { return roles().capture; }

extern "C" HCURSOR SetCursor(HCURSOR cursor) {
  const HCURSOR old = roles().cursor;
  roles().cursor = cursor;
  return old;
}

extern "C" HCURSOR GetCursor() { return roles().cursor; }
