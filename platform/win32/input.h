// Mouse and keyboard: the cursor, key state, capture, focus and activation,
// and the stand-in's injected input.
//
//   standin::MoveMouse(400, 300);              // screen coordinates
//   standin::KeyDown(VK_CONTROL);
//   standin::Click(standin::MouseButton::kLeft);
//   standin::KeyUp(VK_CONTROL);
//   standin::RunPendingMessages();             // hooks, hit tests, messages
//
// Injected input is queued like hardware input: the cursor position and the
// asynchronous key state change at once, and the messages are formed when the
// thread retrieves them: a mouse message goes to the capture window, or to
// the window under the cursor (WindowFromPoint, with its WM_NCHITTEST) as a
// client or non-client message; a key message to the focus window (or, with
// no focus, to the active window as WM_SYSKEYDOWN/WM_SYSKEYUP). The WH_MOUSE
// and WH_KEYBOARD hooks see each message as it is retrieved and may swallow
// it. Consecutive mouse movements are merged into one, as on Win32.
#pragma once

#include "win32/win32_types.h"

// Virtual keys.
#define VK_LBUTTON 0x01
#define VK_RBUTTON 0x02
#define VK_CANCEL 0x03
#define VK_MBUTTON 0x04
#define VK_XBUTTON1 0x05
#define VK_XBUTTON2 0x06
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_CLEAR 0x0C
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_MENU 0x12
#define VK_PAUSE 0x13
#define VK_CAPITAL 0x14
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_SELECT 0x29
#define VK_PRINT 0x2A
#define VK_EXECUTE 0x2B
#define VK_SNAPSHOT 0x2C
#define VK_INSERT 0x2D
#define VK_DELETE 0x2E
#define VK_HELP 0x2F
#define VK_LWIN 0x5B
#define VK_RWIN 0x5C
#define VK_APPS 0x5D
#define VK_NUMPAD0 0x60
#define VK_NUMPAD1 0x61
#define VK_NUMPAD2 0x62
#define VK_NUMPAD3 0x63
#define VK_NUMPAD4 0x64
#define VK_NUMPAD5 0x65
#define VK_NUMPAD6 0x66
#define VK_NUMPAD7 0x67
#define VK_NUMPAD8 0x68
#define VK_NUMPAD9 0x69
#define VK_MULTIPLY 0x6A
#define VK_ADD 0x6B
#define VK_SEPARATOR 0x6C
#define VK_SUBTRACT 0x6D
#define VK_DECIMAL 0x6E
#define VK_DIVIDE 0x6F
#define VK_F1 0x70
#define VK_F2 0x71
#define VK_F3 0x72
#define VK_F4 0x73
#define VK_F5 0x74
#define VK_F6 0x75
#define VK_F7 0x76
#define VK_F8 0x77
#define VK_F9 0x78
#define VK_F10 0x79
#define VK_F11 0x7A
#define VK_F12 0x7B
#define VK_NUMLOCK 0x90
#define VK_SCROLL 0x91
#define VK_LSHIFT 0xA0
#define VK_RSHIFT 0xA1
#define VK_LCONTROL 0xA2
#define VK_RCONTROL 0xA3
#define VK_LMENU 0xA4
#define VK_RMENU 0xA5
#define VK_OEM_1 0xBA
#define VK_OEM_PLUS 0xBB
#define VK_OEM_COMMA 0xBC
#define VK_OEM_MINUS 0xBD
#define VK_OEM_PERIOD 0xBE
#define VK_OEM_2 0xBF
#define VK_OEM_3 0xC0
#define VK_OEM_4 0xDB
#define VK_OEM_5 0xDC
#define VK_OEM_6 0xDD
#define VK_OEM_7 0xDE
#define VK_PACKET 0xE7

#define MAPVK_VK_TO_VSC 0
#define MAPVK_VSC_TO_VK 1
#define MAPVK_VK_TO_CHAR 2
#define MAPVK_VSC_TO_VK_EX 3

extern "C" {

// Keyboard focus. SetFocus activates the window's top-level ancestor first,
// then sends WM_KILLFOCUS to the old and WM_SETFOCUS to the new focus
// window; nullptr removes the focus. Returns the previous focus window.
// Failure: nullptr with ERROR_INVALID_WINDOW_HANDLE, or without error for a
// window that is (or has an ancestor) disabled or minimized, or when a
// WH_CBT hook refuses.
HWND SetFocus(HWND hwnd);
HWND GetFocus();
// Activates a top-level window: WM_NCACTIVATE and WM_ACTIVATE(WA_INACTIVE)
// to the old, the window brought to the top, WM_NCACTIVATE and
// WM_ACTIVATE(WA_ACTIVE) to the new one (DefWindowProcA then gives it the
// focus). Returns the previously active window; nullptr for a child window.
HWND SetActiveWindow(HWND hwnd);
HWND GetActiveWindow();
// With one application the foreground window is the active window.
HWND GetForegroundWindow();
BOOL SetForegroundWindow(HWND hwnd);
// Mouse capture. SetCapture(nullptr) releases it as ReleaseCapture does; the
// window losing the capture receives WM_CAPTURECHANGED with the new capture
// window in lParam. ReleaseCapture also queues a mouse movement at the
// cursor, so the window under it learns where the mouse is.
HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();
HWND GetCapture();
// Failure: FALSE with ERROR_NOACCESS for a null point.
BOOL GetCursorPos(LPPOINT point);
// Moves the cursor (clamped to the screen) and queues a mouse movement.
BOOL SetCursorPos(int x, int y);
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
// High bit: the key is down now; low bit: it was pressed since the previous
// call for that key.
SHORT GetAsyncKeyState(int vk);
// The key state as of the key messages retrieved so far. High bit: down;
// low bit: toggled (flips with every press; meaningful for VK_CAPITAL,
// VK_NUMLOCK, VK_SCROLL).
SHORT GetKeyState(int vk);
// 500 ms unless changed.
UINT GetDoubleClickTime();
BOOL SetDoubleClickTime(UINT ms);
// Virtual key, scan code and character translation of the US keyboard.
UINT MapVirtualKeyA(UINT code, UINT mapType);
// The virtual key (low byte) and shift state (high byte: 1 Shift, 2 Ctrl) that
// type the character; -1 if none does.
SHORT VkKeyScanA(CHAR character);

}  // extern "C"

namespace standin {

enum class MouseButton { kLeft, kRight, kMiddle };

// Moves the cursor to the screen point (clamped to the screen).
void MoveMouse(int x, int y);
// Presses or releases a button at the cursor. A second press of the same
// button on the same window within GetDoubleClickTime() and within half of
// SM_CXDOUBLECLK x SM_CYDOUBLECLK of the first becomes a double click
// (client area: only for CS_DBLCLKS classes; non-client area: always).
void MouseDown(MouseButton button);
void MouseUp(MouseButton button);
void Click(MouseButton button);
// Turns the wheel by delta (WHEEL_DELTA per notch; positive away from the
// user). WM_MOUSEWHEEL goes to the focus window.
void Wheel(int delta);
// Presses a key; pressing a key that is down already is an auto-repeat
// (previous-state bit 30 set). VK_LSHIFT, VK_RCONTROL, ... arrive as VK_SHIFT,
// VK_CONTROL, ... with their scan code and extended bit.
void KeyDown(UINT vk);
void KeyUp(UINT vk);
// Types each byte: a key press and release (with Shift around it where the
// US layout needs it) for characters on the keyboard; other bytes (code-page
// characters, double-byte halves) as VK_PACKET presses whose WM_CHAR carries
// the byte.
void TypeText(const char* text);

}  // namespace standin
