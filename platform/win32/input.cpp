// Injected mouse and keyboard input: the raw input queue, forming messages
// when they are retrieved (hit test, hooks, double clicks, activation), the
// key states, the cursor position and the US keyboard layout.
#include "win32/input.h"

#include "win32/hook.h"
#include "win32/internal/guard.h"
#include "win32/internal/window_system.h"
#include "win32/last_error.h"
#include "win32/message.h"
#include "win32/system_metrics.h"
#include "win32/window.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <list>

using namespace standin::internal;

namespace {

constexpr UINT kDefaultDoubleClickTime = 500;

struct InputEvent {
  bool isKey = false;
  UINT message = 0;  // WM_MOUSEMOVE .. WM_MOUSEWHEEL, or WM_KEYDOWN / WM_KEYUP
  POINT pt{0, 0};
  DWORD time = 0;
  WPARAM mouseKeys = 0;  // MK_ flags
  short wheel = 0;
  UINT vk = 0;
  LPARAM keyData = 0;
  bool altDown = false;
  bool ctrlDown = false;
  // Formed at the first retrieval attempt.
  bool resolved = false;
  bool resolving = false;
  MSG msg{};
  int hitTest = HTNOWHERE;
};

struct LastClick {
  UINT message = 0;  // the button-down message (client form)
  HWND hwnd = nullptr;
  DWORD time = 0;
  POINT pt{0, 0};
  bool valid = false;
};

struct Input {
  std::list<InputEvent> events;
  POINT cursor{0, 0};
  std::array<BYTE, 256> asyncDown{};
  std::array<BYTE, 256> asyncPressed{};
  std::array<BYTE, 256> asyncToggled{};  // flips with each press, for typing
  std::array<BYTE, 256> syncState{};  // 0x80 down, 0x01 toggled
  UINT doubleClickTime = kDefaultDoubleClickTime;
  LastClick lastClick;
};

Input& input() {
  static Input* i = new Input();
  return *i;
}

// ---------------------------------------------------------------- layout

struct ScanCode {
  UINT vk;
  UINT scan;
  bool extended;
};

// Scan codes (set 1) of the US keyboard.
constexpr ScanCode kScanCodes[] = {
    {VK_ESCAPE, 0x01, false},  {'1', 0x02, false},        {'2', 0x03, false},
    {'3', 0x04, false},        {'4', 0x05, false},        {'5', 0x06, false},
    {'6', 0x07, false},        {'7', 0x08, false},        {'8', 0x09, false},
    {'9', 0x0A, false},        {'0', 0x0B, false},        {VK_OEM_MINUS, 0x0C, false},
    {VK_OEM_PLUS, 0x0D, false}, {VK_BACK, 0x0E, false},   {VK_TAB, 0x0F, false},
    {'Q', 0x10, false},        {'W', 0x11, false},        {'E', 0x12, false},
    {'R', 0x13, false},        {'T', 0x14, false},        {'Y', 0x15, false},
    {'U', 0x16, false},        {'I', 0x17, false},        {'O', 0x18, false},
    {'P', 0x19, false},        {VK_OEM_4, 0x1A, false},   {VK_OEM_6, 0x1B, false},
    {VK_RETURN, 0x1C, false},  {VK_LCONTROL, 0x1D, false}, {'A', 0x1E, false},
    {'S', 0x1F, false},        {'D', 0x20, false},        {'F', 0x21, false},
    {'G', 0x22, false},        {'H', 0x23, false},        {'J', 0x24, false},
    {'K', 0x25, false},        {'L', 0x26, false},        {VK_OEM_1, 0x27, false},
    {VK_OEM_7, 0x28, false},   {VK_OEM_3, 0x29, false},   {VK_LSHIFT, 0x2A, false},
    {VK_OEM_5, 0x2B, false},   {'Z', 0x2C, false},        {'X', 0x2D, false},
    {'C', 0x2E, false},        {'V', 0x2F, false},        {'B', 0x30, false},
    {'N', 0x31, false},        {'M', 0x32, false},        {VK_OEM_COMMA, 0x33, false},
    {VK_OEM_PERIOD, 0x34, false}, {VK_OEM_2, 0x35, false}, {VK_RSHIFT, 0x36, false},
    {VK_MULTIPLY, 0x37, false}, {VK_LMENU, 0x38, false},  {VK_SPACE, 0x39, false},
    {VK_CAPITAL, 0x3A, false}, {VK_F1, 0x3B, false},      {VK_F2, 0x3C, false},
    {VK_F3, 0x3D, false},      {VK_F4, 0x3E, false},      {VK_F5, 0x3F, false},
    {VK_F6, 0x40, false},      {VK_F7, 0x41, false},      {VK_F8, 0x42, false},
    {VK_F9, 0x43, false},      {VK_F10, 0x44, false},     {VK_NUMLOCK, 0x45, false},
    {VK_SCROLL, 0x46, false},  {VK_NUMPAD7, 0x47, false}, {VK_NUMPAD8, 0x48, false},
    {VK_NUMPAD9, 0x49, false}, {VK_SUBTRACT, 0x4A, false}, {VK_NUMPAD4, 0x4B, false},
    {VK_NUMPAD5, 0x4C, false}, {VK_NUMPAD6, 0x4D, false}, {VK_ADD, 0x4E, false},
    {VK_NUMPAD1, 0x4F, false}, {VK_NUMPAD2, 0x50, false}, {VK_NUMPAD3, 0x51, false},
    {VK_NUMPAD0, 0x52, false}, {VK_DECIMAL, 0x53, false}, {VK_F11, 0x57, false},
    {VK_F12, 0x58, false},     {VK_RCONTROL, 0x1D, true}, {VK_RMENU, 0x38, true},
    {VK_DIVIDE, 0x35, true},   {VK_HOME, 0x47, true},     {VK_UP, 0x48, true},
    {VK_PRIOR, 0x49, true},    {VK_LEFT, 0x4B, true},     {VK_RIGHT, 0x4D, true},
    {VK_END, 0x4F, true},      {VK_DOWN, 0x50, true},     {VK_NEXT, 0x51, true},
    {VK_INSERT, 0x52, true},   {VK_DELETE, 0x53, true},   {VK_LWIN, 0x5B, true},
    {VK_RWIN, 0x5C, true},     {VK_APPS, 0x5D, true},     {VK_PAUSE, 0x45, false},
    {VK_SNAPSHOT, 0x37, true},
};

struct Punctuation {
  UINT vk;
  char plain;
  char shifted;
};

constexpr Punctuation kPunctuation[] = {
    {VK_OEM_1, ';', ':'},     {VK_OEM_PLUS, '=', '+'}, {VK_OEM_COMMA, ',', '<'},
    {VK_OEM_MINUS, '-', '_'}, {VK_OEM_PERIOD, '.', '>'}, {VK_OEM_2, '/', '?'},
    {VK_OEM_3, '`', '~'},     {VK_OEM_4, '[', '{'},    {VK_OEM_5, '\\', '|'},
    {VK_OEM_6, ']', '}'},     {VK_OEM_7, '\'', '"'},
};

constexpr char kShiftedDigits[] = ")!@#$%^&*(";

// VK_LSHIFT and friends arrive as the generic key.
UINT generic_key(UINT vk) {
  switch (vk) {
    case VK_LSHIFT:
    case VK_RSHIFT: return VK_SHIFT;
    case VK_LCONTROL:
    case VK_RCONTROL: return VK_CONTROL;
    case VK_LMENU:
    case VK_RMENU: return VK_MENU;
    default: return vk;
  }
}

// The left-hand key stands for a generic one.
UINT specific_key(UINT vk) {
  switch (vk) {
    case VK_SHIFT: return VK_LSHIFT;
    case VK_CONTROL: return VK_LCONTROL;
    case VK_MENU: return VK_LMENU;
    default: return vk;
  }
}

const ScanCode* scan_code_of(UINT vk) {
  for (const ScanCode& s : kScanCodes)
    if (s.vk == vk) return &s;
  return nullptr;
}


// The character of vk as TranslateMessage forms it; -1 if none.
int character_of(UINT vk, bool shift, bool ctrl, bool caps) {
  if (ctrl) {
    if (vk >= 'A' && vk <= 'Z') return static_cast<int>(vk - 'A' + 1);
    switch (vk) {
      case VK_OEM_4: return 0x1B;
      case VK_OEM_5: return 0x1C;
      case VK_OEM_6: return 0x1D;
      case VK_RETURN: return '\n';
      case VK_BACK: return 0x7F;
      case VK_CANCEL: return 0x03;
      case VK_SPACE: return ' ';
      default: return -1;
    }
  }
  if (vk >= 'A' && vk <= 'Z') return (shift != caps) ? static_cast<int>(vk) : static_cast<int>(vk - 'A' + 'a');
  if (vk >= '0' && vk <= '9') return shift ? kShiftedDigits[vk - '0'] : static_cast<int>(vk);
  for (const Punctuation& p : kPunctuation)
    if (p.vk == vk) return shift ? p.shifted : p.plain;
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return static_cast<int>('0' + (vk - VK_NUMPAD0));
  switch (vk) {
    case VK_BACK: return '\b';
    case VK_TAB: return '\t';
    case VK_RETURN: return '\r';
    case VK_ESCAPE: return 0x1B;
    case VK_SPACE: return ' ';
    case VK_MULTIPLY: return '*';
    case VK_ADD: return '+';
    case VK_SUBTRACT: return '-';
    case VK_DECIMAL: return '.';
    case VK_DIVIDE: return '/';
    default: return -1;
  }
}

// ---------------------------------------------------------------- state

bool async_down(UINT vk) { return (input().asyncDown[vk & 0xFF] & 0x80) != 0; }
bool sync_down(UINT vk) { return (input().syncState[vk & 0xFF] & 0x80) != 0; }

void set_async(UINT vk, bool down) {
  Input& in = input();
  if (down && (in.asyncDown[vk & 0xFF] & 0x80) == 0) in.asyncToggled[vk & 0xFF] ^= 1;
  in.asyncDown[vk & 0xFF] = down ? 0x80 : 0;
  if (down) in.asyncPressed[vk & 0xFF] = 1;
}

void set_sync(UINT vk, bool down, bool toggle) {
  BYTE& s = input().syncState[vk & 0xFF];
  if (toggle) s ^= 0x01;
  s = static_cast<BYTE>((s & 0x01) | (down ? 0x80 : 0));
}

// The generic key is down while either hand's key is.
void update_generic(std::array<BYTE, 256>& state, UINT generic, UINT left, UINT right) {
  const bool down = ((state[left] | state[right]) & 0x80) != 0;
  state[generic] = static_cast<BYTE>((state[generic] & 0x01) | (down ? 0x80 : 0));
}

void apply_key_to_sync(UINT vk, bool down, bool isRepeat) {
  const UINT specific = specific_key(vk);
  set_sync(specific, down, down && !isRepeat);
  if (specific != vk) set_sync(vk, down, down && !isRepeat);
  Input& in = input();
  update_generic(in.syncState, VK_SHIFT, VK_LSHIFT, VK_RSHIFT);
  update_generic(in.syncState, VK_CONTROL, VK_LCONTROL, VK_RCONTROL);
  update_generic(in.syncState, VK_MENU, VK_LMENU, VK_RMENU);
}

WPARAM mouse_key_flags() {
  WPARAM flags = 0;
  if (async_down(VK_LBUTTON)) flags |= MK_LBUTTON;
  if (async_down(VK_RBUTTON)) flags |= MK_RBUTTON;
  if (async_down(VK_MBUTTON)) flags |= MK_MBUTTON;
  if (async_down(VK_SHIFT)) flags |= MK_SHIFT;
  if (async_down(VK_CONTROL)) flags |= MK_CONTROL;
  return flags;
}

void queue_event(InputEvent event) {
  Input& in = input();
  event.time = static_cast<DWORD>(now_ms());
  // Mouse movements in a row merge into the last one, as on Win32.
  if (!event.isKey && event.message == WM_MOUSEMOVE && !in.events.empty()) {
    InputEvent& last = in.events.back();
    if (!last.isKey && last.message == WM_MOUSEMOVE && !last.resolved && !last.resolving) {
      last.pt = event.pt;
      last.time = event.time;
      last.mouseKeys = event.mouseKeys;
      return;
    }
  }
  in.events.push_back(event);
}

void queue_mouse(UINT message, short wheel = 0) {
  InputEvent e;
  e.message = message;
  e.pt = input().cursor;
  e.mouseKeys = mouse_key_flags();
  e.wheel = wheel;
  queue_event(e);
}

void queue_key(UINT vk, bool down) {
  const UINT generic = generic_key(vk);
  const UINT specific = vk == generic ? specific_key(vk) : vk;
  const bool wasDown = async_down(generic);
  if (!down && !wasDown) return;  // releasing a key that is up does nothing
  set_async(specific, down);
  if (specific != generic) {
    Input& in = input();
    in.asyncDown[generic] = static_cast<BYTE>(
        ((in.asyncDown[VK_LSHIFT + (generic - VK_SHIFT) * 2] |
          in.asyncDown[VK_RSHIFT + (generic - VK_SHIFT) * 2]) & 0x80));
    if (down) in.asyncPressed[generic] = 1;
  }
  InputEvent e;
  e.isKey = true;
  e.message = down ? WM_KEYDOWN : WM_KEYUP;
  e.vk = generic;
  e.pt = input().cursor;
  e.altDown = async_down(VK_MENU);
  e.ctrlDown = async_down(VK_CONTROL);
  const ScanCode* sc = scan_code_of(specific);
  const LPARAM scan = sc != nullptr ? sc->scan : 0;
  const LPARAM extended = (sc != nullptr && sc->extended) ? 1 : 0;
  e.keyData = 1 | (scan << 16) | (extended << 24) | (static_cast<LPARAM>(e.altDown) << 29) |
              (static_cast<LPARAM>(wasDown) << 30) | (static_cast<LPARAM>(!down) << 31);
  queue_event(e);
}

void queue_packet(unsigned char byte) {
  for (bool down : {true, false}) {
    InputEvent e;
    e.isKey = true;
    e.message = down ? WM_KEYDOWN : WM_KEYUP;
    e.vk = VK_PACKET;
    e.pt = input().cursor;
    e.keyData = 1 | (static_cast<LPARAM>(byte) << 16) | (static_cast<LPARAM>(!down) << 30) |
                (static_cast<LPARAM>(!down) << 31);
    queue_event(e);
  }
}

// ---------------------------------------------------------------- forming

bool is_button_down(UINT message) {
  return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN;
}

UINT button_vk(UINT message) {
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
      return VK_LBUTTON;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
      return VK_RBUTTON;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
      return VK_MBUTTON;
    default:
      return 0;
  }
}

bool is_double_click(const InputEvent& e, HWND target, bool client) {
  const LastClick& last = input().lastClick;
  if (!is_button_down(e.message) || !last.valid) return false;
  if (last.message != e.message || last.hwnd != target) return false;
  if (e.time - last.time > input().doubleClickTime) return false;
  if (std::abs(e.pt.x - last.pt.x) > GetSystemMetrics(SM_CXDOUBLECLK) / 2) return false;
  if (std::abs(e.pt.y - last.pt.y) > GetSystemMetrics(SM_CYDOUBLECLK) / 2) return false;
  if (!client) return true;  // non-client double clicks need no class style
  const Window* w = find_window(target);
  return w != nullptr && w->windowClass != nullptr &&
         (w->windowClass->style & CS_DBLCLKS) != 0;
}

void resolve_mouse(InputEvent& e) {
  HWND target = nullptr;
  int hit = HTCLIENT;
  const HWND capture = GetCapture();
  if (capture != nullptr && find_window(capture) != nullptr) {
    target = capture;
  } else if (e.message == WM_MOUSEWHEEL) {
    target = GetFocus() != nullptr ? GetFocus() : GetActiveWindow();
    if (target == nullptr) target = window_from_point_hit(e.pt, &hit);
  } else {
    target = window_from_point_hit(e.pt, &hit);
  }
  e.hitTest = hit;
  if (e.message == WM_MOUSEWHEEL) {
    e.msg = MSG{target, WM_MOUSEWHEEL, MAKEWPARAM(e.mouseKeys, e.wheel),
                MAKELPARAM(e.pt.x, e.pt.y), e.time, e.pt};
    return;
  }
  const bool client = hit == HTCLIENT;
  UINT message = e.message;
  if (is_double_click(e, target, client)) message += WM_LBUTTONDBLCLK - WM_LBUTTONDOWN;
  if (client) {
    POINT local = e.pt;
    if (const Window* w = find_window(target)) {
      const POINT origin = client_origin_on_screen(*w);
      local.x -= origin.x;
      local.y -= origin.y;
    }
    e.msg = MSG{target, message, e.mouseKeys, MAKELPARAM(local.x, local.y), e.time, e.pt};
  } else {
    e.msg = MSG{target, message - WM_MOUSEMOVE + WM_NCMOUSEMOVE,
                static_cast<WPARAM>(static_cast<LONG_PTR>(hit)), MAKELPARAM(e.pt.x, e.pt.y),
                e.time, e.pt};
  }
}

void resolve_key(InputEvent& e) {
  HWND target = GetFocus();
  bool sys = (e.altDown && !e.ctrlDown) || e.vk == VK_F10 || (e.vk == VK_MENU);
  if (target == nullptr) {
    // No focus: the active window receives system key messages.
    target = GetActiveWindow();
    sys = true;
  }
  UINT message = e.message;
  if (sys) message = e.message == WM_KEYDOWN ? WM_SYSKEYDOWN : WM_SYSKEYUP;
  e.msg = MSG{target, message, e.vk, e.keyData, e.time, e.pt};
}

LRESULT run_hooks(const InputEvent& e, bool remove) {
  const int code = remove ? HC_ACTION : HC_NOREMOVE;
  if (e.isKey) {
    if (!has_hooks(WH_KEYBOARD)) return 0;
    return call_hooks(WH_KEYBOARD, code, e.vk, e.keyData);
  }
  if (!has_hooks(WH_MOUSE)) return 0;
  MOUSEHOOKSTRUCTEX info{};
  info.pt = e.pt;
  info.hwnd = e.msg.hwnd;
  info.wHitTestCode = static_cast<UINT>(e.hitTest);
  info.dwExtraInfo = 0;
  info.mouseData = e.message == WM_MOUSEWHEEL
                       ? static_cast<DWORD>(MAKELONG(0, static_cast<WORD>(e.wheel)))
                       : 0;
  return call_hooks(WH_MOUSE, code, e.msg.message, reinterpret_cast<LPARAM>(&info));
}

// WM_PARENTNOTIFY of a button press on a child to its ancestors, with the
// point in each one's client coordinates.
void notify_parents_of_press(HWND child, UINT message, POINT screenPt) {
  Window* w = find_window(child);
  while (w != nullptr && is_child_window(*w) && (w->exStyle & WS_EX_NOPARENTNOTIFY) == 0) {
    const HWND parent = w->parent;
    Window* p = find_window(parent);
    if (p == nullptr) return;
    const POINT origin = client_origin_on_screen(*p);
    send_message(parent, WM_PARENTNOTIFY, message,
                 MAKELPARAM(screenPt.x - origin.x, screenPt.y - origin.y));
    w = find_window(parent);
  }
}

// What the system does with a mouse message it hands out: key state, double
// click tracking, parent notification, activation and the cursor shape.
// false: the message is eaten.
bool process_removed_mouse(const InputEvent& e) {
  Input& in = input();
  const MSG& m = e.msg;
  const UINT vk = button_vk(e.message);
  if (vk != 0) set_sync(vk, is_button_down(e.message), false);
  const bool dblclk = m.message == WM_LBUTTONDBLCLK || m.message == WM_RBUTTONDBLCLK ||
                      m.message == WM_MBUTTONDBLCLK || m.message == WM_NCLBUTTONDBLCLK ||
                      m.message == WM_NCRBUTTONDBLCLK || m.message == WM_NCMBUTTONDBLCLK;
  if (is_button_down(e.message)) {
    if (dblclk) {
      in.lastClick.valid = false;
    } else {
      in.lastClick = LastClick{e.message, m.hwnd, e.time, e.pt, true};
    }
  }
  const HWND target = m.hwnd;
  const bool captured = GetCapture() != nullptr;
  bool eaten = false;
  if (is_button_down(e.message) && !captured) {
    notify_parents_of_press(target, e.message, e.pt);
    const HWND top = top_level_of(target);
    if (top != nullptr && !is_desktop(top) && top != GetActiveWindow() &&
        find_window(target) != nullptr && e.hitTest != HTERROR) {
      const LRESULT ma = send_message(target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top),
                                      MAKELPARAM(e.hitTest, e.message));
      if (ma == MA_ACTIVATE || ma == MA_ACTIVATEANDEAT) activate_window(top, true);
      eaten = ma == MA_ACTIVATEANDEAT || ma == MA_NOACTIVATEANDEAT;
    }
  }
  // The wheel does not move the cursor: no new shape to ask for.
  if (!captured && e.message != WM_MOUSEWHEEL && find_window(target) != nullptr)
    send_message(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target),
                 MAKELPARAM(e.hitTest, e.message));
  if (e.hitTest == HTERROR) return false;  // a disabled window gets no mouse input
  return !eaten && find_window(target) != nullptr;
}

}  // namespace

namespace standin::internal {

bool take_input_message(const MessageFilter& filter, bool remove, MSG* msg) {
  auto& events = input().events;
  for (auto it = events.begin(); it != events.end();) {
    if (it->resolving) {
      ++it;
      continue;
    }
    if (!it->resolved) {
      it->resolving = true;
      if (it->isKey) {
        resolve_key(*it);
      } else {
        resolve_mouse(*it);
      }
      it->resolving = false;
      it->resolved = true;
    }
    if (!filter.matches_window(it->msg.hwnd) || !filter.matches_message(it->msg.message)) {
      ++it;
      continue;
    }
    it->resolving = true;
    const LRESULT swallowed = run_hooks(*it, remove);
    it->resolving = false;
    if (swallowed != 0) {
      it = events.erase(it);
      continue;
    }
    if (!remove) {
      *msg = it->msg;
      return true;
    }
    const InputEvent e = *it;
    it = events.erase(it);
    if (e.isKey) {
      apply_key_to_sync(e.vk, e.message == WM_KEYDOWN, ((e.keyData >> 30) & 1) != 0 &&
                                                            e.message == WM_KEYDOWN);
    } else if (!process_removed_mouse(e)) {
      it = events.begin();
      continue;
    }
    *msg = e.msg;
    return true;
  }
  return false;
}

bool has_input() { return !input().events.empty(); }

void queue_mouse_move_at_cursor() { queue_mouse(WM_MOUSEMOVE); }

POINT cursor_position() { return input().cursor; }

void reset_input() { input() = Input{}; }

int character_for_key(UINT vk, LPARAM keyData) {
  if (vk == VK_PACKET) return static_cast<int>((keyData >> 16) & 0xFF);
  const bool alt = sync_down(VK_MENU);
  const bool ctrl = sync_down(VK_CONTROL) && !alt;
  const bool caps = (input().syncState[VK_CAPITAL] & 0x01) != 0;
  return character_of(vk, sync_down(VK_SHIFT), ctrl, caps);
}

}  // namespace standin::internal

extern "C" BOOL GetCursorPos(LPPOINT point) {
  if (point == nullptr) {
    SetLastError(ERROR_NOACCESS);
    return FALSE;
  }
  *point = input().cursor;
  return TRUE;
}

extern "C" BOOL SetCursorPos(int x, int y) {
  return guarded(static_cast<BOOL>(FALSE), [&]() -> BOOL {
    standin::MoveMouse(x, y);
    return TRUE;
  });
}

extern "C" SHORT GetAsyncKeyState(int vk) {
  if (vk < 0 || vk > 255) return 0;
  Input& in = input();
  SHORT result = static_cast<SHORT>(async_down(static_cast<UINT>(vk)) ? 0x8000 : 0);
  if (in.asyncPressed[vk] != 0) result = static_cast<SHORT>(result | 1);
  in.asyncPressed[vk] = 0;
  return result;
}

extern "C" SHORT GetKeyState(int vk) {
  if (vk < 0 || vk > 255) return 0;
  const BYTE s = input().syncState[vk];
  SHORT result = static_cast<SHORT>((s & 0x80) != 0 ? 0xFF80 : 0);
  if ((s & 0x01) != 0) result = static_cast<SHORT>(result | 1);
  return result;
}

extern "C" UINT GetDoubleClickTime() { return input().doubleClickTime; }

extern "C" BOOL SetDoubleClickTime(UINT ms) {
  input().doubleClickTime = ms == 0 ? kDefaultDoubleClickTime : ms;
  return TRUE;
}

extern "C" UINT MapVirtualKeyA(UINT code, UINT mapType) {
  switch (mapType) {
    case MAPVK_VK_TO_VSC: {
      const ScanCode* s = scan_code_of(specific_key(code));
      return s != nullptr ? s->scan : 0;
    }
    case MAPVK_VSC_TO_VK:
    case MAPVK_VSC_TO_VK_EX:
      for (const ScanCode& s : kScanCodes) {
        if (s.scan != code || s.extended) continue;
        return mapType == MAPVK_VSC_TO_VK ? generic_key(s.vk) : s.vk;
      }
      return 0;
    case MAPVK_VK_TO_CHAR: {
      const int ch = character_of(code, false, false, false);
      if (code >= 'A' && code <= 'Z') return code;  // letters map to upper case
      return ch > 0 ? static_cast<UINT>(ch) : 0;
    }
    default:
      return 0;
  }
}

extern "C" SHORT VkKeyScanA(CHAR character) {
  const auto c = static_cast<unsigned char>(character);
  if (c >= 'a' && c <= 'z') return static_cast<SHORT>(std::toupper(c));
  if (c >= 'A' && c <= 'Z') return static_cast<SHORT>(0x100 | c);
  if (c >= '0' && c <= '9') return static_cast<SHORT>(c);
  for (int d = 0; d < 10; ++d)
    if (kShiftedDigits[d] == static_cast<char>(c)) return static_cast<SHORT>(0x100 | ('0' + d));
  for (const Punctuation& p : kPunctuation) {
    if (p.plain == static_cast<char>(c)) return static_cast<SHORT>(p.vk);
    if (p.shifted == static_cast<char>(c)) return static_cast<SHORT>(0x100 | p.vk);
  }
  switch (c) {
    case ' ': return VK_SPACE;
    case '\t': return VK_TAB;
    case '\r': return VK_RETURN;
    case '\n': return 0x200 | VK_RETURN;
    case '\b': return VK_BACK;
    case 0x1B: return VK_ESCAPE;
    case 0x7F: return 0x200 | VK_BACK;
    default: break;
  }
  if (c >= 1 && c <= 26) return static_cast<SHORT>(0x200 | ('A' + c - 1));
  return -1;
}

namespace standin {

void MoveMouse(int x, int y) {
  Input& in = input();
  in.cursor.x = std::clamp(x, 0, internal::screen_width() - 1);
  in.cursor.y = std::clamp(y, 0, internal::screen_height() - 1);
  queue_mouse(WM_MOUSEMOVE);
}

namespace {

UINT down_message(MouseButton button) {
  switch (button) {
    case MouseButton::kLeft: return WM_LBUTTONDOWN;
    case MouseButton::kRight: return WM_RBUTTONDOWN;
    case MouseButton::kMiddle: return WM_MBUTTONDOWN;
  }
  return WM_LBUTTONDOWN;
}

}  // namespace

void MouseDown(MouseButton button) {
  const UINT message = down_message(button);
  set_async(button_vk(message), true);
  queue_mouse(message);
}

void MouseUp(MouseButton button) {
  const UINT message = down_message(button) + 1;
  set_async(button_vk(message), false);
  queue_mouse(message);
}

void Click(MouseButton button) {
  MouseDown(button);
  MouseUp(button);
}

void Wheel(int delta) {
  queue_mouse(WM_MOUSEWHEEL, static_cast<short>(std::clamp(delta, -32768, 32767)));
}

void KeyDown(UINT vk) { queue_key(vk, true); }

void KeyUp(UINT vk) { queue_key(vk, false); }

void TypeText(const char* text) {
  if (text == nullptr) return;
  for (const char* p = text; *p != '\0'; ++p) {
    const auto c = static_cast<unsigned char>(*p);
    SHORT scan = c == '\n' ? static_cast<SHORT>(VK_RETURN) : VkKeyScanA(static_cast<CHAR>(c));
    if (scan == -1 || c >= 0x80) {
      queue_packet(c);
      continue;
    }
    const UINT vk = static_cast<UINT>(scan & 0xFF);
    bool shift = (scan & 0x100) != 0;
    const bool ctrl = (scan & 0x200) != 0;
    // Caps Lock turns the case of letters around.
    const bool capsOn = input().asyncToggled[VK_CAPITAL] != 0;
    if (std::isalpha(c) && capsOn) shift = !shift;
    const bool pressShift = shift && !async_down(VK_SHIFT);
    const bool pressCtrl = ctrl && !async_down(VK_CONTROL);
    if (pressCtrl) KeyDown(VK_CONTROL);
    if (pressShift) KeyDown(VK_SHIFT);
    KeyDown(vk);
    KeyUp(vk);
    if (pressShift) KeyUp(VK_SHIFT);
    if (pressCtrl) KeyUp(VK_CONTROL);
  }
}

}  // namespace standin
