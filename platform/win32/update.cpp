// Update regions: invalidation and validation, WM_PAINT generation and the
// default-painting handlers GDI installs.
#include "win32/update.h"

#include "win32/internal/guard.h"
#include "win32/internal/window_system.h"
#include "win32/internal/window_surface.h"
#include "win32/last_error.h"
#include "win32/message.h"

namespace standin::internal {
namespace {

PaintHandlers& handlers() {
  static PaintHandlers* h = new PaintHandlers();
  return *h;
}

bool includes_children(const Window& w, UINT flags) {
  if ((flags & RDW_ALLCHILDREN) != 0) return true;
  if ((flags & RDW_NOCHILDREN) != 0) return false;
  return (w.style & WS_CLIPCHILDREN) == 0;
}

HWND find_in_tree(const Window& w, const MessageFilter& filter, const std::set<HWND>* skip) {
  if ((w.style & WS_VISIBLE) == 0 || !w.alive) return nullptr;
  if (!w.update.isEmpty() && !w.destroying && filter.matches_window(w.handle) &&
      (skip == nullptr || skip->count(w.handle) == 0))
    return w.handle;
  for (HWND child : w.children) {
    const Window* c = find_window(child);
    if (c == nullptr) continue;
    if (HWND found = find_in_tree(*c, filter, skip)) return found;
  }
  return nullptr;
}

void paint_now(HWND hwnd) {
  WindowRef w = window_ref(hwnd);
  if (!w || !is_visible_with_ancestors(*w)) return;
  if (!w->update.isEmpty()) send_message(hwnd, WM_PAINT, 0, 0);
  if (!w->alive) return;
  const std::vector<HWND> children = w->children;
  for (HWND child : children) paint_now(child);
}

}  // namespace

void set_paint_handlers(const PaintHandlers& h) { handlers() = h; }
const PaintHandlers& paint_handlers() { return handlers(); }

void redraw_window_rect(Window& w, const RECT* rect, UINT flags) {
  const RECT local = client_rect_local(w);
  const RECT area = intersect_rects(rect != nullptr ? *rect : local, local);
  if ((flags & RDW_INVALIDATE) != 0) {
    // A hidden window has nothing on the screen to repaint.
    if (!is_visible_with_ancestors(w)) return;
    if (!is_rect_empty(area)) {
      w.update.add(area);
      if ((flags & RDW_ERASE) != 0) w.erasePending = true;
    }
  } else if ((flags & RDW_VALIDATE) != 0) {
    w.update.subtract(area);
    if ((flags & RDW_NOERASE) != 0 || w.update.isEmpty()) w.erasePending = false;
  }
  if (is_rect_empty(area) || !includes_children(w, flags)) return;
  const std::vector<HWND> children = w.children;
  for (HWND child : children) {
    Window* c = find_window(child);
    if (c == nullptr || (c->style & WS_VISIBLE) == 0) continue;
    const RECT part = intersect_rects(area, c->client);
    if (is_rect_empty(part)) continue;
    const RECT childLocal = offset_rect(part, -c->client.left, -c->client.top);
    redraw_window_rect(*c, &childLocal, flags);
  }
}

HWND find_window_to_paint(const MessageFilter& filter, const std::set<HWND>* skip) {
  return find_in_tree(desktop_window(), filter, skip);
}

bool has_window_to_paint() { return find_window_to_paint(MessageFilter{}, nullptr) != nullptr; }

const Region* update_region(HWND hwnd) {
  Window* w = find_window(hwnd);
  return w != nullptr ? &w->update : nullptr;
}

bool is_erase_pending(HWND hwnd) {
  Window* w = find_window(hwnd);
  return w != nullptr && w->erasePending;
}

void clear_erase_pending(HWND hwnd) {
  if (Window* w = find_window(hwnd)) w->erasePending = false;
}

void validate_whole_window(HWND hwnd) {
  if (Window* w = find_window(hwnd)) {
    w->update.clear();
    w->erasePending = false;
  }
}

}  // namespace standin::internal

using namespace standin::internal;

namespace {

void invalidate_all_top_level(BOOL erase) {
  const std::vector<HWND> tops = desktop_window().children;
  for (HWND top : tops)
    if (Window* w = find_window(top))
      redraw_window_rect(*w, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | (erase ? RDW_ERASE : 0));
}

}  // namespace

extern "C" BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  return guarded(static_cast<BOOL>(FALSE), [&]() -> BOOL {
    if (hwnd == nullptr) {
      invalidate_all_top_level(erase);
      return TRUE;
    }
    Window* w = checked_window(hwnd);
    if (w == nullptr) return FALSE;
    redraw_window_rect(*w, rect, RDW_INVALIDATE | (erase ? RDW_ERASE : 0));
    return TRUE;
  });
}

extern "C" BOOL ValidateRect(HWND hwnd, const RECT* rect) {
  return guarded(static_cast<BOOL>(FALSE), [&]() -> BOOL {
    if (hwnd == nullptr) {
      // As documented: a null window invalidates (!) every window.
      invalidate_all_top_level(TRUE);
      return TRUE;
    }
    Window* w = checked_window(hwnd);
    if (w == nullptr) return FALSE;
    redraw_window_rect(*w, rect, RDW_VALIDATE);
    return TRUE;
  });
}

extern "C" BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase) {
  return guarded(static_cast<BOOL>(FALSE), [&]() -> BOOL {
    Window* w = checked_window(hwnd);
    if (w == nullptr) return FALSE;
    if (erase && w->erasePending && !w->update.isEmpty() && paint_handlers().eraseNow != nullptr) {
      paint_handlers().eraseNow(hwnd);
      w = find_window(hwnd);
      if (w == nullptr) return FALSE;
    }
    if (rect != nullptr) *rect = w->update.bounds();
    return w->update.isEmpty() ? FALSE : TRUE;
  });
}

extern "C" BOOL UpdateWindow(HWND hwnd) {
  return guarded(static_cast<BOOL>(FALSE), [&]() -> BOOL {
    if (checked_window(hwnd) == nullptr) return FALSE;
    paint_now(hwnd);
    return TRUE;
  });
}

extern "C" BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN region, UINT flags) {
  return guarded(static_cast<BOOL>(FALSE), [&]() -> BOOL {
    if (region != nullptr) {
      SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
      return FALSE;
    }
    if (hwnd == nullptr) hwnd = desktop_handle();
    Window* w = checked_window(hwnd);
    if (w == nullptr) return FALSE;
    if ((flags & (RDW_INVALIDATE | RDW_VALIDATE)) != 0) redraw_window_rect(*w, rect, flags);
    if ((flags & RDW_ERASENOW) != 0 && paint_handlers().eraseNow != nullptr &&
        is_erase_pending(hwnd))
      paint_handlers().eraseNow(hwnd);
    if ((flags & RDW_UPDATENOW) != 0) paint_now(hwnd);
    return TRUE;
  });
}
