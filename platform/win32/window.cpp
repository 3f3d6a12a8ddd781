// Windows: creation and destruction, parent, owner and sibling relations,
// enabling, text, window data, enumeration and search.
#include "win32/window.h"

#include "win32/hook.h"
#include "win32/input.h"
#include "win32/internal/guard.h"
#include "win32/internal/window_system.h"
#include "win32/last_error.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>

using namespace standin::internal;

namespace {

// CW_USEDEFAULT for an overlapped window: a fixed position and three
// quarters of the screen.
constexpr int kDefaultPosition = 22;

DWORD fix_ex_style(DWORD style, DWORD exStyle) {
  // A raised outer edge only exists on framed windows.
  if ((style & (WS_DLGFRAME | WS_THICKFRAME)) != 0 || (exStyle & WS_EX_DLGMODALFRAME) != 0)
    return exStyle | WS_EX_WINDOWEDGE;
  return exStyle & ~static_cast<DWORD>(WS_EX_WINDOWEDGE);
}

void free_window(HWND hwnd) {
  Window* w = find_window(hwnd);
  if (w == nullptr) return;
  kill_window_timers(hwnd);
  remove_queued_messages_for(hwnd);
  forget_window_roles(hwnd);
  if (Window* parent = find_window(w->parent)) unlink_window(*parent, hwnd);
  if (w->windowClass != nullptr) --w->windowClass->windowCount;
  // Owned windows that outlive their owner lose it.
  for (HWND other : all_windows())
    if (Window* o = find_window(other); o != nullptr && o->owner == hwnd) o->owner = nullptr;
  erase_window(hwnd);
}

void send_destroy_tree(HWND hwnd) {
  WindowRef w = window_ref(hwnd);
  if (!w) return;
  w->destroying = true;
  send_message(hwnd, WM_DESTROY, 0, 0);
  if (!w->alive) return;
  const std::vector<HWND> children = w->children;
  for (HWND child : children) send_destroy_tree(child);
}

void free_tree(HWND hwnd) {
  WindowRef w = window_ref(hwnd);
  if (!w) return;
  const std::vector<HWND> children = w->children;
  for (HWND child : children) free_tree(child);
  if (!w->alive) return;
  send_message(hwnd, WM_NCDESTROY, 0, 0);
  free_window(hwnd);
}

// WM_PARENTNOTIFY to the ancestors of a child, stopping at a window with
// WS_EX_NOPARENTNOTIFY.
void notify_parents(HWND child, WORD event, LPARAM lParam) {
  Window* w = find_window(child);
  if (w == nullptr) return;
  const WORD id = static_cast<WORD>(w->id);
  HWND current = child;
  while (w != nullptr && is_child_window(*w) && (w->exStyle & WS_EX_NOPARENTNOTIFY) == 0) {
    const HWND parent = w->parent;
    send_message(parent, WM_PARENTNOTIFY, MAKEWPARAM(event, id), lParam);
    current = parent;
    w = find_window(current);
  }
}

LONG_PTR get_window_value(HWND hwnd, int index, std::size_t extraSize) {
  Window* w = checked_window(hwnd);
  if (w == nullptr) return 0;
  if (index >= 0) {
    if (static_cast<std::size_t>(index) + extraSize > w->extra.size()) {
      SetLastError(ERROR_INVALID_INDEX);
      return 0;
    }
    if (extraSize == sizeof(LONG)) {
      LONG v = 0;
      std::memcpy(&v, w->extra.data() + index, sizeof(v));
      return v;
    }
    LONG_PTR v = 0;
    std::memcpy(&v, w->extra.data() + index, sizeof(v));
    return v;
  }
  switch (index) {
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(w->instance);
    case GWLP_HWNDPARENT:
      return reinterpret_cast<LONG_PTR>(is_child_window(*w) ? w->parent : w->owner);
    case GWLP_ID: return w->id;
    case GWL_STYLE: return static_cast<LONG>(w->style);
    case GWL_EXSTYLE: return static_cast<LONG>(w->exStyle);
    case GWLP_USERDATA: return w->userData;
    default: break;
  }
  SetLastError(ERROR_INVALID_INDEX);
  return 0;
}

LONG_PTR change_style(HWND hwnd, int index, DWORD newValue) {
  WindowRef w = window_ref(hwnd);
  DWORD& field = index == GWL_STYLE ? w->style : w->exStyle;
  STYLESTRUCT ss{field, newValue};
  const DWORD old = field;
  send_message(hwnd, WM_STYLECHANGING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&ss));
  if (!w->alive) return static_cast<LONG>(old);
  ss.styleOld = old;
  DWORD applied = ss.styleNew;
  if (index == GWL_EXSTYLE) applied = fix_ex_style(w->style, applied);
  (index == GWL_STYLE ? w->style : w->exStyle) = applied;
  ss.styleNew = applied;
  send_message(hwnd, WM_STYLECHANGED, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&ss));
  return static_cast<LONG>(old);
}

LONG_PTR set_window_value(HWND hwnd, int index, LONG_PTR value, std::size_t extraSize) {
  Window* w = checked_window(hwnd);
  if (w == nullptr) return 0;
  if (index >= 0) {
    if (static_cast<std::size_t>(index) + extraSize > w->extra.size()) {
      SetLastError(ERROR_INVALID_INDEX);
      return 0;
    }
    const LONG_PTR old = get_window_value(hwnd, index, extraSize);
    if (extraSize == sizeof(LONG)) {
      const LONG v = static_cast<LONG>(value);
      std::memcpy(w->extra.data() + index, &v, sizeof(v));
    } else {
      std::memcpy(w->extra.data() + index, &value, sizeof(value));
    }
    return old;
  }
  LONG_PTR old = 0;
  switch (index) {
    case GWLP_WNDPROC:
      old = reinterpret_cast<LONG_PTR>(w->proc);
      w->proc = reinterpret_cast<WNDPROC>(value);
      return old;
    case GWLP_HINSTANCE:
      old = reinterpret_cast<LONG_PTR>(w->instance);
      w->instance = reinterpret_cast<HINSTANCE>(value);
      return old;
    case GWLP_HWNDPARENT:
      if (is_child_window(*w))
        return reinterpret_cast<LONG_PTR>(SetParent(hwnd, reinterpret_cast<HWND>(value)));
      old = reinterpret_cast<LONG_PTR>(w->owner);
      w->owner = value != 0 ? top_level_of(reinterpret_cast<HWND>(value)) : nullptr;
      return old;
    case GWLP_ID:
      old = w->id;
      w->id = value;
      return old;
    case GWLP_USERDATA:
      old = w->userData;
      w->userData = value;
      return old;
    case GWL_STYLE:
    case GWL_EXSTYLE:
      return change_style(hwnd, index, static_cast<DWORD>(value));
    default: break;
  }
  SetLastError(ERROR_INVALID_INDEX);
  return 0;
}

bool is_pointer_sized_index(int index) {
  return index == GWLP_WNDPROC || index == GWLP_HINSTANCE || index == GWLP_HWNDPARENT;
}

void collect_descendants(const Window& w, std::vector<HWND>& out) {
  for (HWND child : w.children) {
    out.push_back(child);
    if (const Window* c = find_window(child)) collect_descendants(*c, out);
  }
}

bool title_matches(const Window& w, LPCSTR windowName) {
  return windowName == nullptr || names_equal(w.text, windowName);
}

bool class_matches(const Window& w, LPCSTR className) {
  if (className == nullptr) return true;
  if (w.windowClass == nullptr) return false;
  if (IS_INTRESOURCE(className))
    return w.windowClass->atom == static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(className));
  return names_equal(w.windowClass->name, className);
}

HWND create_window(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                   int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                   LPVOID param) {
  WindowClass* cls = find_class_for_creation(className, instance);
  if (cls == nullptr) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  if (parent == HWND_MESSAGE) {
    SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
    return nullptr;
  }
  if (parent != nullptr && find_window(parent) == nullptr) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  const bool child = (style & WS_CHILD) != 0;
  if (child && parent == nullptr) {
    SetLastError(ERROR_TLW_WITH_WSCHILD);
    return nullptr;
  }
  HWND parentHandle = child ? parent : desktop_handle();
  HWND owner = (!child && parent != nullptr && !is_desktop(parent)) ? top_level_of(parent) : nullptr;

  // Overlapped windows always have a caption.
  if ((style & (WS_CHILD | WS_POPUP)) == 0) style |= WS_CLIPSIBLINGS | WS_CAPTION;
  exStyle = fix_ex_style(style, exStyle);
  const bool overlapped = (style & (WS_CHILD | WS_POPUP)) == 0;
  if (x == CW_USEDEFAULT) {
    x = overlapped ? kDefaultPosition : 0;
    y = overlapped ? kDefaultPosition : 0;
  }
  if (width == CW_USEDEFAULT) {
    width = overlapped ? screen_width() * 3 / 4 : 0;
    height = overlapped ? screen_height() * 3 / 4 : 0;
  }
  width = std::max(0, width);
  height = std::max(0, height);

  WindowRef w = new_window();
  const HWND hwnd = w->handle;
  w->windowClass = cls;
  ++cls->windowCount;
  w->proc = cls->proc;
  // Visibility, minimized and maximized states are applied by ShowWindow at
  // the end of the creation.
  w->style = style & ~static_cast<DWORD>(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);
  w->exStyle = exStyle;
  w->parent = parentHandle;
  w->owner = owner;
  w->instance = instance;
  w->id = reinterpret_cast<LONG_PTR>(menu);
  w->extra.assign(static_cast<std::size_t>(cls->windowExtraBytes), 0);
  w->window = RECT{x, y, x + width, y + height};
  w->client = w->window;
  w->normal = w->window;
  link_window(*find_window(parentHandle), hwnd, child ? HWND_BOTTOM : HWND_TOP);

  CREATESTRUCTA cs{};
  cs.lpCreateParams = param;
  cs.hInstance = instance;
  cs.hMenu = menu;
  cs.hwndParent = parent;
  cs.cy = height;
  cs.cx = width;
  cs.y = y;
  cs.x = x;
  cs.style = static_cast<LONG>(style);
  cs.lpszName = windowName;
  cs.lpszClass = className;
  cs.dwExStyle = exStyle;

  if (has_hooks(WH_CBT)) {
    CBT_CREATEWNDA cbt{&cs, child ? HWND_BOTTOM : HWND_TOP};
    if (call_hooks(WH_CBT, HCBT_CREATEWND, reinterpret_cast<WPARAM>(hwnd),
                   reinterpret_cast<LPARAM>(&cbt)) != 0) {
      free_window(hwnd);
      return nullptr;
    }
  }
  if (!w->alive) return nullptr;

  if (send_message(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)) == 0) {
    if (w->alive) {
      send_message(hwnd, WM_NCDESTROY, 0, 0);
      free_window(hwnd);
    }
    return nullptr;
  }
  if (!w->alive) return nullptr;

  RECT rect = w->window;
  send_message(hwnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&rect));
  if (!w->alive) return nullptr;
  rect.right = std::max(rect.left, rect.right);
  rect.bottom = std::max(rect.top, rect.bottom);
  w->client = rect;
  sync_surface(*w);

  if (send_message(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    if (w->alive) DestroyWindow(hwnd);
    return nullptr;
  }
  if (!w->alive) return nullptr;

  const RECT c = client_rect_local(*w);
  send_message(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(c.right, c.bottom));
  if (!w->alive) return nullptr;
  send_message(hwnd, WM_MOVE, 0, MAKELPARAM(w->client.left, w->client.top));
  if (!w->alive) return nullptr;

  if (child) notify_parents(hwnd, WM_CREATE, reinterpret_cast<LPARAM>(hwnd));
  if (!w->alive) return nullptr;

  if ((style & WS_VISIBLE) != 0) {
    int command = SW_SHOW;
    if ((style & WS_MINIMIZE) != 0) {
      command = SW_SHOWMINIMIZED;
    } else if ((style & WS_MAXIMIZE) != 0) {
      command = SW_SHOWMAXIMIZED;
    } else if ((exStyle & WS_EX_NOACTIVATE) != 0) {
      command = SW_SHOWNOACTIVATE;
    }
    ShowWindow(hwnd, command);
  }
  return w->alive ? hwnd : nullptr;
}

}  // namespace

extern "C" HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style,
                                int x, int y, int width, int height, HWND parent, HMENU menu,
                                HINSTANCE instance, LPVOID param) {
  return guarded(static_cast<HWND>(nullptr), [&]() -> HWND {
    return create_window(exStyle, className, windowName, style, x, y, width, height, parent, menu,
                         instance, param);
  });
}

extern "C" BOOL DestroyWindow(HWND hwnd) {
  return guarded(static_cast<BOOL>(FALSE), [&]() -> BOOL {
    WindowRef w = window_ref(hwnd);
    if (!w) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    if (is_desktop(hwnd)) {
      SetLastError(ERROR_ACCESS_DENIED);
      return FALSE;
    }
    // A window already on its way out finishes the destruction in progress.
    if (w->destroying) return TRUE;
    if (has_hooks(WH_CBT) && call_hooks(WH_CBT, HCBT_DESTROYWND, reinterpret_cast<WPARAM>(hwnd), 0))
      return FALSE;
    if (!w->alive) return TRUE;
    w->destroying = true;

    if (is_child_window(*w)) notify_parents(hwnd, WM_DESTROY, reinterpret_cast<LPARAM>(hwnd));
    if (!w->alive) return TRUE;

    if (!is_child_window(*w)) {
      // Owned windows go first, entirely.
      for (HWND other : all_windows()) {
        Window* o = find_window(other);
        if (o != nullptr && o->owner == hwnd && !o->destroying) DestroyWindow(other);
      }
      if (!w->alive) return TRUE;
    }

    if ((w->style & WS_VISIBLE) != 0)
      set_window_pos(hwnd, nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
    if (!w->alive) return TRUE;
    release_window_roles(hwnd);
    if (!w->alive) return TRUE;

    send_destroy_tree(hwnd);
    free_tree(hwnd);
    return TRUE;
  });
}

extern "C" BOOL IsWindow(HWND hwnd) { return find_window(hwnd) != nullptr; }

extern "C" BOOL IsWindowVisible(HWND hwnd) {
  Window* w = find_window(hwnd);
  return w != nullptr && is_visible_with_ancestors(*w);
}

extern "C" BOOL IsWindowEnabled(HWND hwnd) {
  Window* w = find_window(hwnd);
  return w != nullptr && is_enabled(*w);
}

extern "C" BOOL IsWindowUnicode(HWND) { return FALSE; }

extern "C" BOOL IsIconic(HWND hwnd) {
  Window* w = find_window(hwnd);
  return w != nullptr && (w->style & WS_MINIMIZE) != 0;
}

extern "C" BOOL IsZoomed(HWND hwnd) {
  Window* w = find_window(hwnd);
  return w != nullptr && (w->style & WS_MAXIMIZE) != 0;
}

extern "C" BOOL EnableWindow(HWND hwnd, BOOL enable) {
  return guarded(static_cast<BOOL>(FALSE), [&]() -> BOOL {
    WindowRef w = window_ref(hwnd);
    if (!w) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    const bool wasDisabled = !is_enabled(*w);
    if (enable && wasDisabled) {
      w->style &= ~static_cast<DWORD>(WS_DISABLED);
      send_message(hwnd, WM_ENABLE, TRUE, 0);
    } else if (!enable && !wasDisabled) {
      send_message(hwnd, WM_CANCELMODE, 0, 0);
      if (!w->alive) return FALSE;
      w->style |= WS_DISABLED;
      const HWND focus = GetFocus();
      if (focus == hwnd || is_descendant(hwnd, focus)) SetFocus(nullptr);
      if (!w->alive) return FALSE;
      send_message(hwnd, WM_ENABLE, FALSE, 0);
    }
    return wasDisabled ? TRUE : FALSE;
  });
}

extern "C" BOOL IsChild(HWND parent, HWND hwnd) {
  Window* w = find_window(hwnd);
  while (w != nullptr && is_child_window(*w)) {
    if (w->parent == parent) return TRUE;
    w = find_window(w->parent);
  }
  return FALSE;
}

extern "C" HWND GetParent(HWND hwnd) {
  Window* w = checked_window(hwnd);
  if (w == nullptr) return nullptr;
  if (is_child_window(*w)) return w->parent;
  if ((w->style & WS_POPUP) != 0) return w->owner;
  return nullptr;
}

extern "C" HWND SetParent(HWND hwnd, HWND newParent) {
  return guarded(static_cast<HWND>(nullptr), [&]() -> HWND {
    WindowRef w = window_ref(hwnd);
    if (!w || is_desktop(hwnd)) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return nullptr;
    }
    if (newParent == nullptr) newParent = desktop_handle();
    if (find_window(newParent) == nullptr) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return nullptr;
    }
    if (newParent == hwnd || is_descendant(hwnd, newParent)) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
    }
    const HWND oldParent = w->parent;
    const bool wasVisible = (w->style & WS_VISIBLE) != 0;
    if (wasVisible)
      set_window_pos(hwnd, nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
    if (!w->alive) return nullptr;
    if (Window* old = find_window(oldParent)) unlink_window(*old, hwnd);
    w->parent = newParent;
    if (is_desktop(newParent) && (w->style & WS_CHILD) == 0) {
      // A top-level window: ownership is kept.
    } else {
      w->owner = nullptr;
    }
    link_window(*find_window(newParent), hwnd, HWND_TOP);
    set_window_pos(hwnd, HWND_TOP, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | (wasVisible ? SWP_SHOWWINDOW : 0));
    return oldParent;
  });
}

extern "C" HWND GetAncestor(HWND hwnd, UINT flags) {
  Window* w = checked_window(hwnd);
  if (w == nullptr || is_desktop(hwnd)) return nullptr;
  switch (flags) {
    case GA_PARENT: return w->parent;
    case GA_ROOT: return top_level_of(hwnd);
    case GA_ROOTOWNER: {
      HWND root = top_level_of(hwnd);
      for (HWND next = GetParent(root); next != nullptr; next = GetParent(root)) root = next;
      return root;
    }
    default: break;
  }
  SetLastError(ERROR_INVALID_PARAMETER);
  return nullptr;
}

extern "C" HWND GetWindow(HWND hwnd, UINT command) {
  Window* w = checked_window(hwnd);
  if (w == nullptr) return nullptr;
  if (command == GW_CHILD) return w->children.empty() ? nullptr : w->children.front();
  if (command == GW_OWNER) return w->owner;
  if (command == GW_ENABLEDPOPUP) {
    for (HWND other : desktop_window().children) {
      Window* o = find_window(other);
      if (o != nullptr && o->owner == hwnd && (o->style & WS_VISIBLE) != 0 && is_enabled(*o))
        return other;
    }
    return nullptr;
  }
  if (command > GW_ENABLEDPOPUP) {
    SetLastError(ERROR_INVALID_GW_COMMAND);
    return nullptr;
  }
  Window* parent = find_window(w->parent);
  if (parent == nullptr) return nullptr;
  const auto& siblings = parent->children;
  auto it = std::find(siblings.begin(), siblings.end(), hwnd);
  switch (command) {
    case GW_HWNDFIRST: return siblings.front();
    case GW_HWNDLAST: return siblings.back();
    case GW_HWNDNEXT: return (it == siblings.end() || it + 1 == siblings.end()) ? nullptr : *(it + 1);
    case GW_HWNDPREV: return (it == siblings.begin() || it == siblings.end()) ? nullptr : *(it - 1);
    default: break;
  }
  return nullptr;
}

extern "C" HWND GetTopWindow(HWND hwnd) {
  return GetWindow(hwnd != nullptr ? hwnd : desktop_handle(), GW_CHILD);
}

extern "C" HWND GetDesktopWindow() { return desktop_handle(); }

extern "C" BOOL SetWindowTextA(HWND hwnd, LPCSTR text) {
  return guarded(static_cast<BOOL>(FALSE), [&]() -> BOOL {
    if (checked_window(hwnd) == nullptr) return FALSE;
    return static_cast<BOOL>(send_message(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)));
  });
}

extern "C" int GetWindowTextA(HWND hwnd, LPSTR text, int maxCount) {
  return guarded(static_cast<int>(0), [&]() -> int {
    if (text == nullptr || maxCount <= 0) return 0;
    text[0] = '\0';
    if (checked_window(hwnd) == nullptr) return 0;
    return static_cast<int>(send_message(hwnd, WM_GETTEXT, static_cast<WPARAM>(maxCount),
                                         reinterpret_cast<LPARAM>(text)));
  });
}

extern "C" int GetWindowTextLengthA(HWND hwnd) {
  if (checked_window(hwnd) == nullptr) return 0;
  return static_cast<int>(send_message(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

extern "C" LONG_PTR GetWindowLongPtrA(HWND hwnd, int index) {
  return get_window_value(hwnd, index, sizeof(LONG_PTR));
}

extern "C" LONG_PTR SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR newValue) {
  return guarded(static_cast<LONG_PTR>(0), [&]() -> LONG_PTR {
    return set_window_value(hwnd, index, newValue, sizeof(LONG_PTR));
  });
}

extern "C" LONG GetWindowLongA(HWND hwnd, int index) {
  if (is_pointer_sized_index(index)) {
    if (checked_window(hwnd) != nullptr) SetLastError(ERROR_INVALID_INDEX);
    return 0;
  }
  return static_cast<LONG>(get_window_value(hwnd, index, sizeof(LONG)));
}

extern "C" LONG SetWindowLongA(HWND hwnd, int index, LONG newValue) {
  return guarded(static_cast<LONG>(0), [&]() -> LONG {
    if (is_pointer_sized_index(index)) {
      if (checked_window(hwnd) != nullptr) SetLastError(ERROR_INVALID_INDEX);
      return 0;
    }
    return static_cast<LONG>(set_window_value(hwnd, index, newValue, sizeof(LONG)));
  });
}

extern "C" HWND GetDlgItem(HWND dialog, int id) {
  Window* w = checked_window(dialog);
  if (w == nullptr) return nullptr;
  for (HWND child : w->children) {
    Window* c = find_window(child);
    if (c != nullptr && static_cast<int>(c->id) == id) return child;
  }
  SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
  return nullptr;
}

extern "C" int GetDlgCtrlID(HWND hwnd) {
  Window* w = checked_window(hwnd);
  if (w == nullptr || !is_child_window(*w)) return 0;
  return static_cast<int>(w->id);
}

extern "C" BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam) {
  return guarded(static_cast<BOOL>(FALSE), [&]() -> BOOL {
    Window* w = parent != nullptr ? checked_window(parent) : &desktop_window();
    if (w == nullptr || proc == nullptr) return FALSE;
    std::vector<HWND> list;
    collect_descendants(*w, list);
    for (HWND hwnd : list) {
      if (find_window(hwnd) == nullptr) continue;
      if (!proc(hwnd, lParam)) return FALSE;
    }
    return TRUE;
  });
}

extern "C" BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam) {
  return guarded(static_cast<BOOL>(FALSE), [&]() -> BOOL {
    if (proc == nullptr) return FALSE;
    const std::vector<HWND> list = desktop_window().children;
    for (HWND hwnd : list) {
      if (find_window(hwnd) == nullptr) continue;
      if (!proc(hwnd, lParam)) return FALSE;
    }
    return TRUE;
  });
}

extern "C" HWND FindWindowExA(HWND parent, HWND childAfter, LPCSTR className, LPCSTR windowName) {
  return guarded(static_cast<HWND>(nullptr), [&]() -> HWND {
    Window* p = parent != nullptr ? checked_window(parent) : &desktop_window();
    if (p == nullptr) return nullptr;
    const std::vector<HWND> children = p->children;
    auto it = children.begin();
    if (childAfter != nullptr) {
      it = std::find(children.begin(), children.end(), childAfter);
      if (it == children.end()) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
      }
      ++it;
    }
    for (; it != children.end(); ++it) {
      Window* w = find_window(*it);
      if (w != nullptr && class_matches(*w, className) && title_matches(*w, windowName)) return *it;
    }
    return nullptr;
  });
}

extern "C" HWND FindWindowA(LPCSTR className, LPCSTR windowName) {
  return FindWindowExA(nullptr, nullptr, className, windowName);
}

extern "C" DWORD GetWindowThreadProcessId(HWND hwnd, LPDWORD processId) {
  Window* w = checked_window(hwnd);
  if (w == nullptr) return 0;
  if (processId != nullptr) *processId = static_cast<DWORD>(getpid());
  return w->threadId;
}
