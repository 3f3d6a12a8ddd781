// The window system's shared state and the helpers its files use among
// themselves: windows and classes, sending and queueing, hooks, timers,
// input, focus and painting.
#pragma once

#include "win32/internal/region.h"
#include "win32/internal/window_surface.h"
#include "win32/message.h"
#include "win32/update.h"
#include "win32/timer.h"
#include "win32/window.h"
#include "win32/window_class.h"
#include "win32/win32_types.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace standin::internal {

// ---------------------------------------------------------------- classes

struct WindowClass {
  std::string name;
  ATOM atom = 0;
  UINT style = 0;
  WNDPROC proc = nullptr;
  int classExtraBytes = 0;
  int windowExtraBytes = 0;
  HINSTANCE instance = nullptr;
  HICON icon = nullptr;
  HICON smallIcon = nullptr;
  HCURSOR cursor = nullptr;
  HBRUSH background = nullptr;
  // The menu name as given: a resource id (IS_INTRESOURCE) or a copy of the
  // string in menuNameText.
  LPCSTR menuName = nullptr;
  std::string menuNameText;
  std::vector<BYTE> extra;
  bool isSystem = false;
  int windowCount = 0;
};

// Finds the class CreateWindowExA would use for name (a string or an atom)
// and instance; nullptr if there is none.
WindowClass* find_class_for_creation(LPCSTR name, HINSTANCE instance);
// Registers the system classes (BUTTON, STATIC, EDIT) if they are missing.
void register_system_classes();
void unregister_application_classes();
// Window procedures of the system classes.
LRESULT CALLBACK button_window_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK static_window_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK edit_window_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Equality of names without regard to ASCII case.
bool names_equal(std::string_view a, std::string_view b);
// The shared atom table of class names and registered messages:
// 0xC000..0xFFFF, the same atom for the same name. 0 when it is full.
ATOM add_atom(std::string_view name);
// The name of an atom, or nullptr.
const std::string* atom_name(ATOM atom);

// ---------------------------------------------------------------- windows

struct Window {
  HWND handle = nullptr;
  WindowClass* windowClass = nullptr;
  WNDPROC proc = nullptr;
  DWORD style = 0;
  DWORD exStyle = 0;
  HWND parent = nullptr;  // the desktop for top-level windows
  HWND owner = nullptr;
  std::vector<HWND> children;  // z-order, topmost first
  RECT window{};               // parent client coordinates
  RECT client{};               // parent client coordinates
  RECT normal{};               // restored rectangle, parent client coordinates
  POINT minPosition{-1, -1};
  POINT maxPosition{-1, -1};
  UINT placementFlags = 0;
  std::string text;
  LONG_PTR id = 0;
  LONG_PTR userData = 0;
  HINSTANCE instance = nullptr;
  std::vector<BYTE> extra;
  DWORD threadId = 0;
  bool alive = true;
  bool destroying = false;
  Region update;  // client coordinates
  bool erasePending = false;
  // WM_SETREDRAW FALSE took the visibility bit of a shown window: its
  // pixels stay on the screen as they were, though it paints no more.
  bool redrawSuspended = false;
  std::unique_ptr<WindowSurface> surface;
};

// A reference that keeps the Window object (not the window) alive across
// calls into window procedures; check alive before use.
using WindowRef = std::shared_ptr<Window>;

Window* find_window(HWND hwnd);
WindowRef window_ref(HWND hwnd);
// find_window, setting ERROR_INVALID_WINDOW_HANDLE when it fails.
Window* checked_window(HWND hwnd);
Window& desktop_window();
HWND desktop_handle();
bool is_desktop(HWND hwnd);
int screen_width();
int screen_height();
// Creates the window object with a fresh handle and enters it in the table.
WindowRef new_window();
// Removes a destroyed window from the table; its handle stays unused.
void erase_window(HWND hwnd);
// Every live window handle, desktop excluded.
std::vector<HWND> all_windows();

bool is_child_window(const Window& w);
// Walks up through WS_CHILD parents to the window below the desktop.
HWND top_level_of(HWND hwnd);
bool is_descendant(HWND ancestor, HWND hwnd);
bool is_visible_with_ancestors(const Window& w);
bool is_enabled(const Window& w);
RECT window_rect_on_screen(const Window& w);
RECT client_rect_on_screen(const Window& w);
POINT client_origin_on_screen(const Window& w);
RECT client_rect_local(const Window& w);  // (0, 0, width, height)

// z-order of a parent's children.
void link_window(Window& parent, HWND hwnd, HWND insertAfter);
void unlink_window(Window& parent, HWND hwnd);

// The borders DefWindowProcA's WM_NCCALCSIZE takes off for those styles:
// left, top, right, bottom thickness (scroll bars included on request, as
// AdjustWindowRectEx leaves them out).
RECT nonclient_insets(DWORD style, DWORD exStyle, bool withScrollBars);

// ---------------------------------------------------------------- messages

// Calls the procedure of a live window as a sent message (with the
// WH_CALLWNDPROC hooks) and returns its result; 0 if the window is gone.
LRESULT send_message(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Calls proc for hwnd, noting how the message arrived for
// standin::CurrentMessageSource.
LRESULT call_procedure(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                       MessageSource source);
void remove_queued_messages_for(HWND hwnd);
void reset_messages();
// Retrieval filter of GetMessageA / PeekMessageA.
struct MessageFilter {
  HWND hwnd = nullptr;  // nullptr: any; (HWND)-1: thread messages only
  UINT first = 0;
  UINT last = 0;  // both 0: all messages
  UINT classes = 0;  // PM_QS_* >> 16, 0: all
  bool matches_window(HWND msgHwnd) const;
  bool matches_message(UINT message) const;
};

// ---------------------------------------------------------------- hooks

LRESULT call_hooks(int idHook, int code, WPARAM wParam, LPARAM lParam);
bool has_hooks(int idHook);
void reset_hooks();

// ---------------------------------------------------------------- clock

std::uint64_t now_ms();
void set_now_ms(std::uint64_t ms);
void reset_clock_mode();

// ---------------------------------------------------------------- timers

// Marks every timer whose due time has come as pending (next period from its
// expiry).
void expire_timers();
// The earliest due time of a timer that is not pending yet.
std::optional<std::uint64_t> next_timer_due();
bool has_pending_timer();
// The WM_TIMER of the first pending timer that passes the filter; removing
// clears the pending flag.
bool take_timer_message(const MessageFilter& filter, bool remove, MSG* msg);
bool is_live_timer_proc(HWND hwnd, UINT_PTR id, TIMERPROC proc);
void kill_window_timers(HWND hwnd);
void reset_timers();

// ---------------------------------------------------------------- input

// Forms the first queued input message that passes the filter (hit test,
// hooks, activation); removing takes it from the queue. false: none.
bool take_input_message(const MessageFilter& filter, bool remove, MSG* msg);
bool has_input();
// Queues a mouse movement to the cursor (ReleaseCapture, SetCursorPos).
void queue_mouse_move_at_cursor();
POINT cursor_position();
// The character TranslateMessage makes of a key-down message under the
// current key state, or -1.
int character_for_key(UINT vk, LPARAM keyData);
void reset_input();
// The hit test and window under a screen point, as WindowFromPoint.
HWND window_from_point_hit(POINT point, int* hitTest);

// ---------------------------------------------------------------- focus

// Before WM_DESTROY: the active, focus and capture windows leave the subtree
// of hwnd.
void release_window_roles(HWND hwnd);
// After a window is freed: no role may keep its handle.
void forget_window_roles(HWND hwnd);
void reset_focus();
// Activation from a mouse click or a show; fMouse for the CBT hook.
HWND activate_window(HWND hwnd, bool byMouse);
// When hwnd, the active window, hides or goes: activates its owner or the
// next visible top-level window, or none.
void activate_other_window(HWND hwnd);

// ---------------------------------------------------------------- position

// The SetWindowPos machinery.
BOOL set_window_pos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
void reset_defer_window_pos();
// Destroys every menu and drops the scripted menu answers (menu.cpp).
void reset_menus();
// Whether SetWindowPos with insertAfter would move the window in z-order.
bool zorder_would_change(const Window& w, HWND insertAfter);

// ---------------------------------------------------------------- painting

// Adds (or removes) rect, client coordinates, of a visible window to its
// update region; children follow unless clipped out (WS_CLIPCHILDREN) or
// forced by flags (RDW_ALLCHILDREN / RDW_NOCHILDREN).
void redraw_window_rect(Window& w, const RECT* rect, UINT flags);
// Invalidates what a visible window leaves uncovered in its parent and in
// the siblings beneath it: rect in parent client coordinates.
void expose_parent_area(Window& w, const RECT& oldWindowRect);
// Finds a visible window with an update region that passes the filter and is
// not in skip; parents come before their children.
HWND find_window_to_paint(const MessageFilter& filter, const std::set<HWND>* skip);
bool has_window_to_paint();
// Resizes an allocated surface to the client area.
void sync_surface(Window& w);

// ---------------------------------------------------------------- text

// Whether the byte starts a double-byte character in the ANSI code page.
bool is_lead_byte(char c);
// The length of the longest prefix of text of at most maxBytes bytes that
// does not end inside a double-byte character.
std::size_t dbcs_safe_prefix(std::string_view text, std::size_t maxBytes);

}  // namespace standin::internal
