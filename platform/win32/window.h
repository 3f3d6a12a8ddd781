// Windows: creation and destruction, parents, owners and z-order, position
// and size, visibility, text and window data.
//
//   HWND popup = CreateWindowExA(WS_EX_TOOLWINDOW, "VISTAMERE", "", WS_CHILD | WS_BORDER,
//                                0, 0, 300, 20, mainWindow, nullptr, instance, nullptr);
//   MoveWindow(popup, x, y, cx, cy, FALSE);
//   ShowWindow(popup, SW_SHOW);
//   ...
//   DestroyWindow(popup);
//
// Coordinates: a window's rectangle is kept relative to its parent's client
// area; top-level windows are children of the desktop window, whose client
// area is the screen. The client area is what the window's WM_NCCALCSIZE
// leaves of the window rectangle (DefWindowProcA takes off borders, frames,
// caption and scroll bars with the classic metrics).
#pragma once

#include "win32/message.h"
#include "win32/win32_types.h"

// Window styles.
#define WS_OVERLAPPED 0x00000000L
#define WS_POPUP 0x80000000L
#define WS_CHILD 0x40000000L
#define WS_MINIMIZE 0x20000000L
#define WS_VISIBLE 0x10000000L
#define WS_DISABLED 0x08000000L
#define WS_CLIPSIBLINGS 0x04000000L
#define WS_CLIPCHILDREN 0x02000000L
#define WS_MAXIMIZE 0x01000000L
#define WS_CAPTION 0x00C00000L
#define WS_BORDER 0x00800000L
#define WS_DLGFRAME 0x00400000L
#define WS_VSCROLL 0x00200000L
#define WS_HSCROLL 0x00100000L
#define WS_SYSMENU 0x00080000L
#define WS_THICKFRAME 0x00040000L
#define WS_GROUP 0x00020000L
#define WS_TABSTOP 0x00010000L
#define WS_MINIMIZEBOX 0x00020000L
#define WS_MAXIMIZEBOX 0x00010000L
#define WS_TILED WS_OVERLAPPED
#define WS_ICONIC WS_MINIMIZE
#define WS_SIZEBOX WS_THICKFRAME
#define WS_CHILDWINDOW WS_CHILD
#define WS_OVERLAPPEDWINDOW \
  (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)
#define WS_TILEDWINDOW WS_OVERLAPPEDWINDOW
#define WS_POPUPWINDOW (WS_POPUP | WS_BORDER | WS_SYSMENU)

// Extended window styles.
#define WS_EX_DLGMODALFRAME 0x00000001L
#define WS_EX_NOPARENTNOTIFY 0x00000004L
#define WS_EX_TOPMOST 0x00000008L
#define WS_EX_ACCEPTFILES 0x00000010L
#define WS_EX_TRANSPARENT 0x00000020L
#define WS_EX_MDICHILD 0x00000040L
#define WS_EX_TOOLWINDOW 0x00000080L
#define WS_EX_WINDOWEDGE 0x00000100L
#define WS_EX_CLIENTEDGE 0x00000200L
#define WS_EX_CONTEXTHELP 0x00000400L
#define WS_EX_RIGHT 0x00001000L
#define WS_EX_LEFT 0x00000000L
#define WS_EX_RTLREADING 0x00002000L
#define WS_EX_LTRREADING 0x00000000L
#define WS_EX_LEFTSCROLLBAR 0x00004000L
#define WS_EX_RIGHTSCROLLBAR 0x00000000L
#define WS_EX_CONTROLPARENT 0x00010000L
#define WS_EX_STATICEDGE 0x00020000L
#define WS_EX_APPWINDOW 0x00040000L
#define WS_EX_LAYERED 0x00080000L
#define WS_EX_NOINHERITLAYOUT 0x00100000L
#define WS_EX_LAYOUTRTL 0x00400000L
#define WS_EX_COMPOSITED 0x02000000L
#define WS_EX_NOACTIVATE 0x08000000L
#define WS_EX_OVERLAPPEDWINDOW (WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE)
#define WS_EX_PALETTEWINDOW (WS_EX_WINDOWEDGE | WS_EX_TOOLWINDOW | WS_EX_TOPMOST)

#define CW_USEDEFAULT ((int)0x80000000)

// ShowWindow commands.
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_NORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_MAXIMIZE 3
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_SHOWMINNOACTIVE 7
#define SW_SHOWNA 8
#define SW_RESTORE 9
#define SW_SHOWDEFAULT 10
#define SW_FORCEMINIMIZE 11

// WM_SHOWWINDOW lParam.
#define SW_PARENTCLOSING 1
#define SW_OTHERZOOM 2
#define SW_PARENTOPENING 3
#define SW_OTHERUNZOOM 4

// SetWindowPos flags. SWP_NOCLIENTSIZE and SWP_NOCLIENTMOVE are added by the
// system to the WINDOWPOS flags of WM_WINDOWPOSCHANGED when the client area
// kept its size or place.
#define SWP_NOSIZE 0x0001
#define SWP_NOMOVE 0x0002
#define SWP_NOZORDER 0x0004
#define SWP_NOREDRAW 0x0008
#define SWP_NOACTIVATE 0x0010
#define SWP_FRAMECHANGED 0x0020
#define SWP_DRAWFRAME SWP_FRAMECHANGED
#define SWP_SHOWWINDOW 0x0040
#define SWP_HIDEWINDOW 0x0080
#define SWP_NOCOPYBITS 0x0100
#define SWP_NOOWNERZORDER 0x0200
#define SWP_NOREPOSITION SWP_NOOWNERZORDER
#define SWP_NOSENDCHANGING 0x0400
#define SWP_NOCLIENTSIZE 0x0800
#define SWP_NOCLIENTMOVE 0x1000
#define SWP_DEFERERASE 0x2000
#define SWP_ASYNCWINDOWPOS 0x4000

#define HWND_TOP ((HWND)0)
#define HWND_BOTTOM ((HWND)1)
#define HWND_TOPMOST ((HWND)-1)
#define HWND_NOTOPMOST ((HWND)-2)
#define HWND_MESSAGE ((HWND)-3)

// GetWindow commands.
#define GW_HWNDFIRST 0
#define GW_HWNDLAST 1
#define GW_HWNDNEXT 2
#define GW_HWNDPREV 3
#define GW_OWNER 4
#define GW_CHILD 5
#define GW_ENABLEDPOPUP 6

// GetAncestor.
#define GA_PARENT 1
#define GA_ROOT 2
#define GA_ROOTOWNER 3

// Window data indexes (non-negative values address the extra bytes).
#define GWL_WNDPROC (-4)
#define GWL_HINSTANCE (-6)
#define GWL_HWNDPARENT (-8)
#define GWL_ID (-12)
#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)
#define GWL_USERDATA (-21)
#define GWLP_WNDPROC (-4)
#define GWLP_HINSTANCE (-6)
#define GWLP_HWNDPARENT (-8)
#define GWLP_ID (-12)
#define GWLP_USERDATA (-21)

// ChildWindowFromPointEx.
#define CWP_ALL 0x0000
#define CWP_SKIPINVISIBLE 0x0001
#define CWP_SKIPDISABLED 0x0002
#define CWP_SKIPTRANSPARENT 0x0004

// WINDOWPLACEMENT flags.
#define WPF_SETMINPOSITION 0x0001
#define WPF_RESTORETOMAXIMIZED 0x0002

struct CREATESTRUCTA {
  LPVOID lpCreateParams;
  HINSTANCE hInstance;
  HMENU hMenu;
  HWND hwndParent;
  int cy;
  int cx;
  int y;
  int x;
  LONG style;
  LPCSTR lpszName;
  LPCSTR lpszClass;
  DWORD dwExStyle;
};
using LPCREATESTRUCTA = CREATESTRUCTA*;

struct WINDOWPOS {
  HWND hwnd;
  HWND hwndInsertAfter;
  int x;
  int y;
  int cx;
  int cy;
  UINT flags;
};
using LPWINDOWPOS = WINDOWPOS*;

// WM_NCCALCSIZE with wParam TRUE: rgrc[0] holds the new window rectangle and
// receives the new client rectangle; rgrc[1] and rgrc[2] hold the old window
// and client rectangles (parent client coordinates).
struct NCCALCSIZE_PARAMS {
  RECT rgrc[3];
  WINDOWPOS* lppos;
};

struct STYLESTRUCT {
  DWORD styleOld;
  DWORD styleNew;
};

struct WINDOWPLACEMENT {
  UINT length;
  UINT flags;
  UINT showCmd;
  POINT ptMinPosition;
  POINT ptMaxPosition;
  RECT rcNormalPosition;
};

using WNDENUMPROC = BOOL(CALLBACK*)(HWND hwnd, LPARAM lParam);

extern "C" {

// Creates a window: WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE,
// WM_PARENTNOTIFY to the ancestors of a child (unless WS_EX_NOPARENTNOTIFY),
// then, with WS_VISIBLE, the ShowWindow(SW_SHOW) sequence. parent is the
// parent of a WS_CHILD window and the owner of any other (its top-level
// ancestor becomes the owner). CW_USEDEFAULT gives child and popup windows
// position and size 0. New children go to the bottom of their siblings, new
// top-level windows to the top of their group (WS_EX_TOPMOST or not).
// Failure: nullptr, with ERROR_CANNOT_FIND_WND_CLASS, ERROR_TLW_WITH_WSCHILD
// (a child without parent), ERROR_INVALID_WINDOW_HANDLE (bad parent),
// ERROR_CALL_NOT_IMPLEMENTED (HWND_MESSAGE); a window that WM_NCCREATE
// (returning FALSE) or WM_CREATE (returning -1) refuses is destroyed again.
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x,
                     int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     LPVOID param);
// Destroys the window, its owned windows (before it) and its children:
// WM_PARENTNOTIFY to the ancestors, the window hidden, WM_DESTROY to the
// window and then to its children, WM_NCDESTROY to the children and then to
// the window; its timers and queued messages go with it. Failure: FALSE with
// ERROR_INVALID_WINDOW_HANDLE, or ERROR_ACCESS_DENIED for the desktop.
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);
// TRUE when the window and every ancestor have WS_VISIBLE.
BOOL IsWindowVisible(HWND hwnd);
BOOL IsWindowEnabled(HWND hwnd);
// Returns TRUE if the window was disabled before. Disabling sends
// WM_CANCELMODE and drops the focus from the window and its children; a
// change of state sends WM_ENABLE.
BOOL EnableWindow(HWND hwnd, BOOL enable);
// FALSE: every window of the stand-in is an ANSI window.
BOOL IsWindowUnicode(HWND hwnd);
BOOL IsChild(HWND parent, HWND hwnd);
BOOL IsIconic(HWND hwnd);
BOOL IsZoomed(HWND hwnd);
// The parent of a child window, the owner of a WS_POPUP window, nullptr
// otherwise (as Win32).
HWND GetParent(HWND hwnd);
// Makes newParent (nullptr: the desktop) the parent, keeping the position
// relative to the parent's client area; the window goes to the top of its new
// siblings. Returns the previous parent. Failure: nullptr with
// ERROR_INVALID_WINDOW_HANDLE, or ERROR_INVALID_PARAMETER when newParent is
// the window or one of its descendants.
HWND SetParent(HWND hwnd, HWND newParent);
HWND GetAncestor(HWND hwnd, UINT flags);
// Failure: nullptr with ERROR_INVALID_WINDOW_HANDLE or
// ERROR_INVALID_GW_COMMAND; nullptr without error when there is no such
// window.
HWND GetWindow(HWND hwnd, UINT command);
HWND GetTopWindow(HWND hwnd);
// The desktop window: its client area is the screen (standin::SetScreenSize).
HWND GetDesktopWindow();
// Returns TRUE if the window was visible before. SW_SHOW, SW_SHOWNORMAL,
// SW_RESTORE and SW_MAXIMIZE activate a top-level window; SW_SHOWNA and
// SW_SHOWNOACTIVATE do not. Showing or hiding sends WM_SHOWWINDOW and the
// SetWindowPos messages; a window already in the asked state gets none.
BOOL ShowWindow(HWND hwnd, int command);
BOOL BringWindowToTop(HWND hwnd);
// SetWindowPos with SWP_NOZORDER | SWP_NOACTIVATE, and SWP_NOREDRAW when
// repaint is FALSE.
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
// WM_WINDOWPOSCHANGING (unless SWP_NOSENDCHANGING; the procedure may change
// the WINDOWPOS), WM_NCCALCSIZE when the size changes or SWP_FRAMECHANGED,
// the change, then WM_WINDOWPOSCHANGED (DefWindowProcA turns it into WM_MOVE
// and WM_SIZE). Flags for parts that do not change are added (SWP_NOSIZE,
// SWP_NOMOVE, SWP_NOCLIENTSIZE, SWP_NOCLIENTMOVE) before the messages.
// Without SWP_NOACTIVATE a top-level window is activated. Uncovered parts of
// the parent are invalidated (not under SWP_NOREDRAW, not when a CS_SAVEBITS
// window hides). Failure: FALSE with ERROR_INVALID_WINDOW_HANDLE or
// ERROR_INVALID_PARAMETER (insertAfter not a sibling).
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
// Deferred positioning: DeferWindowPos records (merging a second entry for
// the same window) and returns the handle to use next; EndDeferWindowPos
// applies the entries in order with SetWindowPos and frees the handle.
// DeferWindowPos fails with nullptr for an invalid window or handle
// (ERROR_INVALID_WINDOW_HANDLE, ERROR_INVALID_DWP_HANDLE) and frees the
// handle; EndDeferWindowPos fails with FALSE and ERROR_INVALID_DWP_HANDLE.
HDWP BeginDeferWindowPos(int numWindows);
HDWP DeferWindowPos(HDWP posInfo, HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy,
                    UINT flags);
BOOL EndDeferWindowPos(HDWP posInfo);
// Window rectangle in screen coordinates; client rectangle (0, 0, width,
// height). Failure: FALSE with ERROR_INVALID_WINDOW_HANDLE (or
// ERROR_NOACCESS for a null rect), rect untouched.
BOOL GetWindowRect(HWND hwnd, LPRECT rect);
BOOL GetClientRect(HWND hwnd, LPRECT rect);
// Grows a client rectangle to the window rectangle of those styles.
BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu);
BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle);
// Failure: FALSE with ERROR_INVALID_WINDOW_HANDLE, point untouched.
BOOL ScreenToClient(HWND hwnd, LPPOINT point);
BOOL ClientToScreen(HWND hwnd, LPPOINT point);
// Converts count points from the client coordinates of from to those of to
// (nullptr: the screen). Returns MAKELONG(dx, dy) of the offset added.
// Failure: 0 with ERROR_INVALID_WINDOW_HANDLE, points untouched (set the
// last error to 0 first to tell an offset of 0 from a failure).
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count);
// The window under the screen point: the topmost visible window containing
// it, descending into visible children through their client areas; a
// disabled window is returned without descending; a window answering
// WM_NCHITTEST with HTTRANSPARENT (a STATIC without SS_NOTIFY) lets the
// windows beneath it answer; windows both WS_EX_LAYERED and
// WS_EX_TRANSPARENT are passed over. Over no window: the desktop window.
HWND WindowFromPoint(POINT point);
// The immediate child containing the point (parent client coordinates),
// hidden, disabled and transparent ones included; the parent itself when no
// child contains it; nullptr when the point is outside the parent.
HWND ChildWindowFromPoint(HWND parent, POINT point);
HWND ChildWindowFromPointEx(HWND parent, POINT point, UINT flags);
// WM_SETTEXT; returns its result. nullptr text sets an empty text.
BOOL SetWindowTextA(HWND hwnd, LPCSTR text);
// WM_GETTEXT: copies up to maxCount - 1 characters and a terminator, never
// splitting a double-byte character. Returns the characters copied; 0 for
// maxCount <= 0 (buffer untouched) or an invalid window
// (ERROR_INVALID_WINDOW_HANDLE, buffer set to "" if maxCount > 0).
int GetWindowTextA(HWND hwnd, LPSTR text, int maxCount);
int GetWindowTextLengthA(HWND hwnd);
// Window data. GWLP_WNDPROC returns or sets the window procedure (setting it
// subclasses the window; call the returned procedure with CallWindowProcA).
// Setting GWL_STYLE or GWL_EXSTYLE sends WM_STYLECHANGING and
// WM_STYLECHANGED. Returns the previous value; failure: 0 with
// ERROR_INVALID_WINDOW_HANDLE or ERROR_INVALID_INDEX (a successful call that
// returns 0 leaves the last error alone).
LONG_PTR GetWindowLongPtrA(HWND hwnd, int index);
LONG_PTR SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR newValue);
// 32-bit forms. A procedure, instance or window handle does not fit in a
// LONG here: GWL_WNDPROC, GWL_HINSTANCE and GWL_HWNDPARENT fail with
// ERROR_INVALID_INDEX, as on 64-bit Windows; use the Ptr forms for them.
LONG GetWindowLongA(HWND hwnd, int index);
LONG SetWindowLongA(HWND hwnd, int index, LONG newValue);
// Show state and restored rectangle (workspace = screen coordinates for
// top-level windows, parent client coordinates for children). showCmd is
// SW_SHOWMINIMIZED, SW_SHOWMAXIMIZED or SW_SHOWNORMAL. Failure: FALSE with
// ERROR_INVALID_WINDOW_HANDLE, placement untouched.
BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* placement);
BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* placement);
// The child with that identifier. Failure: nullptr with
// ERROR_CONTROL_ID_NOT_FOUND or ERROR_INVALID_WINDOW_HANDLE.
HWND GetDlgItem(HWND dialog, int id);
// The identifier of a child window; 0 for a top-level window.
int GetDlgCtrlID(HWND hwnd);
// Calls proc for every descendant, depth first in z-order, on a list taken
// before the first call (windows destroyed meanwhile are skipped), until it
// returns FALSE.
BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam);
BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam);
// A top-level window by class name and/or title (both compared without
// regard to case; nullptr matches any). FindWindowExA searches the children
// of parent (nullptr: the desktop) after childAfter.
HWND FindWindowA(LPCSTR className, LPCSTR windowName);
HWND FindWindowExA(HWND parent, HWND childAfter, LPCSTR className, LPCSTR windowName);
// The creating thread's id; *processId (if given) receives the process id.
// Failure: 0 with ERROR_INVALID_WINDOW_HANDLE.
DWORD GetWindowThreadProcessId(HWND hwnd, LPDWORD processId);

}  // extern "C"

inline HWND CreateWindowA(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                          int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                          LPVOID param) {
  return CreateWindowExA(0, className, windowName, style, x, y, width, height, parent, menu,
                         instance, param);
}
inline HWND GetNextWindow(HWND hwnd, UINT command) { return GetWindow(hwnd, command); }
