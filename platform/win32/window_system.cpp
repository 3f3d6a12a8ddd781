// The window table, the desktop window, window geometry helpers and the
// stand-in's reset of the whole window system.
#include "win32/window_system.h"

#include "win32/internal/window_system.h"
#include "win32/last_error.h"
#include "win32/thread.h"

#include <algorithm>

namespace standin::internal {
namespace {

struct Table {
  std::unordered_map<HWND, WindowRef> windows;
  // Handles are never reused, so a stale handle stays invalid.
  std::uintptr_t nextHandle = 0x20000;
  WindowRef desktop;
  int screenWidth = kDefaultScreenWidth;
  int screenHeight = kDefaultScreenHeight;
};

// Never destroyed: windows may be looked up during static destruction of
// modules unloaded at exit.
Table& table() {
  static Table* t = new Table();
  return *t;
}

HWND make_handle() {
  Table& t = table();
  const auto value = t.nextHandle;
  t.nextHandle += 2;
  return reinterpret_cast<HWND>(value);
}

void apply_screen_size() {
  Table& t = table();
  Window& d = *t.desktop;
  d.window = RECT{0, 0, t.screenWidth, t.screenHeight};
  d.client = d.window;
  d.normal = d.window;
  sync_surface(d);
}

}  // namespace

Window& desktop_window() {
  Table& t = table();
  if (!t.desktop) {
    register_system_classes();
    auto d = std::make_shared<Window>();
    d->handle = make_handle();
    d->windowClass = find_class_for_creation("#32769", nullptr);
    d->proc = DefWindowProcA;
    d->style = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    d->threadId = GetCurrentThreadId();
    t.windows.emplace(d->handle, d);
    t.desktop = d;
    apply_screen_size();
  }
  return *t.desktop;
}

HWND desktop_handle() { return desktop_window().handle; }

bool is_desktop(HWND hwnd) { return hwnd != nullptr && hwnd == desktop_handle(); }

Window* find_window(HWND hwnd) {
  desktop_window();
  auto& windows = table().windows;
  auto it = windows.find(hwnd);
  if (it == windows.end() || !it->second->alive) return nullptr;
  return it->second.get();
}

WindowRef window_ref(HWND hwnd) {
  desktop_window();
  auto& windows = table().windows;
  auto it = windows.find(hwnd);
  if (it == windows.end() || !it->second->alive) return nullptr;
  return it->second;
}

Window* checked_window(HWND hwnd) {
  Window* w = find_window(hwnd);
  if (w == nullptr) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return w;
}

WindowRef new_window() {
  desktop_window();
  auto w = std::make_shared<Window>();
  w->handle = make_handle();
  w->threadId = GetCurrentThreadId();
  table().windows.emplace(w->handle, w);
  return w;
}

void erase_window(HWND hwnd) {
  auto& windows = table().windows;
  auto it = windows.find(hwnd);
  if (it == windows.end()) return;
  it->second->alive = false;
  windows.erase(it);
}

std::vector<HWND> all_windows() {
  std::vector<HWND> result;
  const HWND desktop = desktop_handle();
  for (const auto& [hwnd, w] : table().windows)
    if (hwnd != desktop && w->alive) result.push_back(hwnd);
  return result;
}

bool is_child_window(const Window& w) {
  return (w.style & WS_CHILD) != 0 && w.parent != nullptr && !is_desktop(w.parent);
}

HWND top_level_of(HWND hwnd) {
  Window* w = find_window(hwnd);
  while (w != nullptr && is_child_window(*w)) {
    hwnd = w->parent;
    w = find_window(hwnd);
  }
  return w != nullptr ? hwnd : nullptr;
}

bool is_descendant(HWND ancestor, HWND hwnd) {
  Window* w = find_window(hwnd);
  while (w != nullptr && w->parent != nullptr) {
    if (w->parent == ancestor) return true;
    w = find_window(w->parent);
  }
  return false;
}

bool is_visible_with_ancestors(const Window& w) {
  const Window* current = &w;
  while (current != nullptr) {
    if ((current->style & WS_VISIBLE) == 0) return false;
    if (current->parent == nullptr) return true;
    current = find_window(current->parent);
  }
  return false;
}

bool is_enabled(const Window& w) { return (w.style & WS_DISABLED) == 0; }

POINT client_origin_on_screen(const Window& w) {
  POINT origin{w.client.left, w.client.top};
  const Window* parent = w.parent != nullptr ? find_window(w.parent) : nullptr;
  while (parent != nullptr) {
    origin.x += parent->client.left;
    origin.y += parent->client.top;
    parent = parent->parent != nullptr ? find_window(parent->parent) : nullptr;
  }
  return origin;
}

RECT window_rect_on_screen(const Window& w) {
  if (w.parent == nullptr) return w.window;
  const Window* parent = find_window(w.parent);
  if (parent == nullptr) return w.window;
  const POINT origin = client_origin_on_screen(*parent);
  return offset_rect(w.window, origin.x, origin.y);
}

RECT client_rect_on_screen(const Window& w) {
  const POINT origin = client_origin_on_screen(w);
  return RECT{origin.x, origin.y, origin.x + (w.client.right - w.client.left),
              origin.y + (w.client.bottom - w.client.top)};
}

RECT client_rect_local(const Window& w) {
  return RECT{0, 0, std::max<LONG>(0, w.client.right - w.client.left),
              std::max<LONG>(0, w.client.bottom - w.client.top)};
}

void unlink_window(Window& parent, HWND hwnd) {
  auto& c = parent.children;
  c.erase(std::remove(c.begin(), c.end(), hwnd), c.end());
}

void link_window(Window& parent, HWND hwnd, HWND insertAfter) {
  unlink_window(parent, hwnd);
  auto& c = parent.children;
  std::size_t pos = 0;
  if (insertAfter == HWND_BOTTOM) {
    pos = c.size();
  } else if (insertAfter != HWND_TOP) {
    auto it = std::find(c.begin(), c.end(), insertAfter);
    pos = it == c.end() ? 0 : static_cast<std::size_t>(it - c.begin()) + 1;
  }
  if (is_desktop(parent.handle)) {
    // Top-level windows keep two groups: topmost windows above the others.
    std::size_t topmostCount = 0;
    while (topmostCount < c.size()) {
      Window* s = find_window(c[topmostCount]);
      if (s == nullptr || (s->exStyle & WS_EX_TOPMOST) == 0) break;
      ++topmostCount;
    }
    Window* w = find_window(hwnd);
    if (w != nullptr && (w->exStyle & WS_EX_TOPMOST) != 0) {
      // Placed below a non-topmost window, a topmost window loses the status.
      if (pos > topmostCount) w->exStyle &= ~static_cast<DWORD>(WS_EX_TOPMOST);
    } else if (pos < topmostCount) {
      pos = topmostCount;
    }
  }
  c.insert(c.begin() + static_cast<std::ptrdiff_t>(pos), hwnd);
}

int screen_width() { return table().screenWidth; }
int screen_height() { return table().screenHeight; }

}  // namespace standin::internal

namespace standin {

void ResetWindowSystem() {
  using namespace internal;
  reset_hooks();
  // Destroy every top-level window the usual way; a procedure that creates
  // windows while being destroyed gets a few more rounds.
  for (int round = 0; round < 8; ++round) {
    const std::vector<HWND> tops = desktop_window().children;
    if (tops.empty()) break;
    for (HWND hwnd : tops)
      if (find_window(hwnd) != nullptr) DestroyWindow(hwnd);
  }
  // Whatever is left (owned by a procedure that refuses to die) is dropped
  // without messages.
  for (HWND hwnd : all_windows()) {
    if (Window* w = find_window(hwnd)) {
      if (w->windowClass != nullptr) --w->windowClass->windowCount;
    }
    erase_window(hwnd);
  }
  desktop_window().children.clear();
  reset_timers();
  reset_messages();
  reset_input();
  reset_focus();
  reset_defer_window_pos();
  reset_menus();
  unregister_application_classes();
  register_system_classes();
  Table& t = table();
  t.screenWidth = kDefaultScreenWidth;
  t.screenHeight = kDefaultScreenHeight;
  apply_screen_size();
  desktop_window().update.clear();
  desktop_window().erasePending = false;
  reset_clock_mode();
}

std::size_t LiveWindowCount() { return internal::all_windows().size(); }

void SetScreenSize(int width, int height) {
  using namespace internal;
  desktop_window();
  Table& t = table();
  t.screenWidth = std::max(1, width);
  t.screenHeight = std::max(1, height);
  apply_screen_size();
}

}  // namespace standin
