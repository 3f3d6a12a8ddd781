// Window messages: sending, posting, the thread's message queue and the
// message loop, registered messages and default window procedure.
//
//   MSG msg;
//   while (GetMessageA(&msg, nullptr, 0, 0) > 0) {   // waits in virtual time
//     TranslateMessage(&msg);
//     DispatchMessageA(&msg);
//   }
//
// Tests and scripts rarely write a loop: standin::RunPendingMessages()
// dispatches what is ready now, and standin::AdvanceClock (clock.h) lets
// virtual time pass while timers fire.
//
// Retrieval order is Win32's: posted messages, then input (mouse and
// keyboard, hit-tested and shown to the hooks when retrieved), then WM_QUIT,
// then WM_PAINT for windows with an update region, then WM_TIMER.
#pragma once

#include "win32/win32_types.h"

#include <cstddef>
#include <functional>

using WNDPROC = LRESULT(CALLBACK*)(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
};
using LPMSG = MSG*;

// The data block of WM_COPYDATA. Within one thread the receiver sees the
// sender's buffer itself; it must not keep the pointer after returning.
struct COPYDATASTRUCT {
  ULONG_PTR dwData;
  DWORD cbData;
  PVOID lpData;
};
using PCOPYDATASTRUCT = COPYDATASTRUCT*;

#define MAKEWPARAM(l, h) ((WPARAM)(DWORD)MAKELONG(l, h))
#define MAKELPARAM(l, h) ((LPARAM)(DWORD)MAKELONG(l, h))
#define MAKELRESULT(l, h) ((LRESULT)(DWORD)MAKELONG(l, h))
#ifndef GET_X_LPARAM
#define GET_X_LPARAM(lp) ((int)(short)LOWORD(lp))
#define GET_Y_LPARAM(lp) ((int)(short)HIWORD(lp))
#endif
#define GET_WHEEL_DELTA_WPARAM(wParam) ((short)HIWORD(wParam))
#define GET_KEYSTATE_WPARAM(wParam) (LOWORD(wParam))

#define HWND_BROADCAST ((HWND)0xffff)

// Message identifiers.
#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_MOVE 0x0003
#define WM_SIZE 0x0005
#define WM_ACTIVATE 0x0006
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_ENABLE 0x000A
#define WM_SETREDRAW 0x000B
#define WM_SETTEXT 0x000C
#define WM_GETTEXT 0x000D
#define WM_GETTEXTLENGTH 0x000E
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
#define WM_QUERYENDSESSION 0x0011
#define WM_QUIT 0x0012
#define WM_ERASEBKGND 0x0014
#define WM_SYSCOLORCHANGE 0x0015
#define WM_ENDSESSION 0x0016
#define WM_SHOWWINDOW 0x0018
#define WM_SETTINGCHANGE 0x001A
#define WM_ACTIVATEAPP 0x001C
#define WM_CANCELMODE 0x001F
#define WM_SETCURSOR 0x0020
#define WM_MOUSEACTIVATE 0x0021
#define WM_CHILDACTIVATE 0x0022
#define WM_GETMINMAXINFO 0x0024
#define WM_NEXTDLGCTL 0x0028
#define WM_DRAWITEM 0x002B
#define WM_MEASUREITEM 0x002C
#define WM_DELETEITEM 0x002D
#define WM_SETFONT 0x0030
#define WM_GETFONT 0x0031
#define WM_COMPAREITEM 0x0039
#define WM_WINDOWPOSCHANGING 0x0046
#define WM_WINDOWPOSCHANGED 0x0047
#define WM_COPYDATA 0x004A
#define WM_KEYF1 0x004D
#define WM_NOTIFY 0x004E
#define WM_HELP 0x0053
#define WM_CONTEXTMENU 0x007B
#define WM_STYLECHANGING 0x007C
#define WM_STYLECHANGED 0x007D
#define WM_DISPLAYCHANGE 0x007E
#define WM_GETICON 0x007F
#define WM_SETICON 0x0080
#define WM_NCCREATE 0x0081
#define WM_NCDESTROY 0x0082
#define WM_NCCALCSIZE 0x0083
#define WM_NCHITTEST 0x0084
#define WM_NCPAINT 0x0085
#define WM_NCACTIVATE 0x0086
#define WM_GETDLGCODE 0x0087
#define WM_NCMOUSEMOVE 0x00A0
#define WM_NCLBUTTONDOWN 0x00A1
#define WM_NCLBUTTONUP 0x00A2
#define WM_NCLBUTTONDBLCLK 0x00A3
#define WM_NCRBUTTONDOWN 0x00A4
#define WM_NCRBUTTONUP 0x00A5
#define WM_NCRBUTTONDBLCLK 0x00A6
#define WM_NCMBUTTONDOWN 0x00A7
#define WM_NCMBUTTONUP 0x00A8
#define WM_NCMBUTTONDBLCLK 0x00A9
#define WM_KEYFIRST 0x0100
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_DEADCHAR 0x0103
#define WM_SYSKEYDOWN 0x0104
#define WM_SYSKEYUP 0x0105
#define WM_SYSCHAR 0x0106
#define WM_SYSDEADCHAR 0x0107
#define WM_KEYLAST 0x0109
#define WM_INITDIALOG 0x0110
#define WM_COMMAND 0x0111
#define WM_SYSCOMMAND 0x0112
#define WM_TIMER 0x0113
#define WM_HSCROLL 0x0114
#define WM_VSCROLL 0x0115
#define WM_INITMENU 0x0116
#define WM_INITMENUPOPUP 0x0117
#define WM_MENUSELECT 0x011F
#define WM_ENTERIDLE 0x0121
#define WM_CTLCOLORMSGBOX 0x0132
#define WM_CTLCOLOREDIT 0x0133
#define WM_CTLCOLORLISTBOX 0x0134
#define WM_CTLCOLORBTN 0x0135
#define WM_CTLCOLORDLG 0x0136
#define WM_CTLCOLORSCROLLBAR 0x0137
#define WM_CTLCOLORSTATIC 0x0138
#define WM_MOUSEFIRST 0x0200
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_LBUTTONDBLCLK 0x0203
#define WM_RBUTTONDOWN 0x0204
#define WM_RBUTTONUP 0x0205
#define WM_RBUTTONDBLCLK 0x0206
#define WM_MBUTTONDOWN 0x0207
#define WM_MBUTTONUP 0x0208
#define WM_MBUTTONDBLCLK 0x0209
#define WM_MOUSEWHEEL 0x020A
#define WM_XBUTTONDOWN 0x020B
#define WM_XBUTTONUP 0x020C
#define WM_XBUTTONDBLCLK 0x020D
#define WM_MOUSELAST 0x020D
#define WM_PARENTNOTIFY 0x0210
#define WM_ENTERMENULOOP 0x0211
#define WM_EXITMENULOOP 0x0212
#define WM_CAPTURECHANGED 0x0215
#define WM_MOVING 0x0216
#define WM_ENTERSIZEMOVE 0x0231
#define WM_EXITSIZEMOVE 0x0232
#define WM_MOUSEHOVER 0x02A1
#define WM_MOUSELEAVE 0x02A3
#define WM_PRINT 0x0317
#define WM_PRINTCLIENT 0x0318
#define WM_USER 0x0400
#define WM_APP 0x8000

// WM_NCHITTEST results.
#define HTERROR (-2)
#define HTTRANSPARENT (-1)
#define HTNOWHERE 0
#define HTCLIENT 1
#define HTCAPTION 2
#define HTSYSMENU 3
#define HTGROWBOX 4
#define HTSIZE HTGROWBOX
#define HTMENU 5
#define HTHSCROLL 6
#define HTVSCROLL 7
#define HTMINBUTTON 8
#define HTMAXBUTTON 9
#define HTLEFT 10
#define HTRIGHT 11
#define HTTOP 12
#define HTTOPLEFT 13
#define HTTOPRIGHT 14
#define HTBOTTOM 15
#define HTBOTTOMLEFT 16
#define HTBOTTOMRIGHT 17
#define HTBORDER 18
#define HTCLOSE 20
#define HTHELP 21

// Key and button flags in the wParam of mouse messages.
#define MK_LBUTTON 0x0001
#define MK_RBUTTON 0x0002
#define MK_SHIFT 0x0004
#define MK_CONTROL 0x0008
#define MK_MBUTTON 0x0010
#define WHEEL_DELTA 120

// WM_ACTIVATE and WM_MOUSEACTIVATE.
#define WA_INACTIVE 0
#define WA_ACTIVE 1
#define WA_CLICKACTIVE 2
#define MA_ACTIVATE 1
#define MA_ACTIVATEANDEAT 2
#define MA_NOACTIVATE 3
#define MA_NOACTIVATEANDEAT 4

// WM_SIZE.
#define SIZE_RESTORED 0
#define SIZE_MINIMIZED 1
#define SIZE_MAXIMIZED 2

// WM_SYSCOMMAND.
#define SC_SIZE 0xF000
#define SC_MOVE 0xF010
#define SC_MINIMIZE 0xF020
#define SC_MAXIMIZE 0xF030
#define SC_CLOSE 0xF060
#define SC_KEYMENU 0xF100
#define SC_RESTORE 0xF120

// WM_GETDLGCODE results.
#define DLGC_WANTARROWS 0x0001
#define DLGC_WANTTAB 0x0002
#define DLGC_WANTALLKEYS 0x0004
#define DLGC_WANTMESSAGE 0x0004
#define DLGC_HASSETSEL 0x0008
#define DLGC_DEFPUSHBUTTON 0x0010
#define DLGC_UNDEFPUSHBUTTON 0x0020
#define DLGC_RADIOBUTTON 0x0040
#define DLGC_WANTCHARS 0x0080
#define DLGC_STATIC 0x0100
#define DLGC_BUTTON 0x2000

// PeekMessageA flags and queue-status classes.
#define PM_NOREMOVE 0x0000
#define PM_REMOVE 0x0001
#define PM_NOYIELD 0x0002
#define QS_KEY 0x0001
#define QS_MOUSEMOVE 0x0002
#define QS_MOUSEBUTTON 0x0004
#define QS_POSTMESSAGE 0x0008
#define QS_TIMER 0x0010
#define QS_PAINT 0x0020
#define QS_SENDMESSAGE 0x0040
#define QS_HOTKEY 0x0080
#define QS_ALLPOSTMESSAGE 0x0100
#define QS_MOUSE (QS_MOUSEMOVE | QS_MOUSEBUTTON)
#define QS_INPUT (QS_MOUSE | QS_KEY)
#define PM_QS_INPUT (QS_INPUT << 16)
#define PM_QS_POSTMESSAGE ((QS_POSTMESSAGE | QS_HOTKEY | QS_TIMER) << 16)
#define PM_QS_PAINT (QS_PAINT << 16)
#define PM_QS_SENDMESSAGE (QS_SENDMESSAGE << 16)

#define ISMEX_NOSEND 0x00000000

extern "C" {

// Calls the window procedure at once (after the WH_CALLWNDPROC hooks) and
// returns its result; messages sent from inside a window procedure nest.
// HWND_BROADCAST sends to every top-level window and returns 0.
// Failure (invalid window): 0, last error ERROR_INVALID_WINDOW_HANDLE.
LRESULT SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// On one thread this is SendMessageA; returns TRUE, or FALSE for an invalid
// window (ERROR_INVALID_WINDOW_HANDLE).
BOOL SendNotifyMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Queues a message for the window (nullptr: for the thread, as
// PostThreadMessageA). Success: TRUE. Failure: FALSE with
// ERROR_INVALID_WINDOW_HANDLE, ERROR_MESSAGE_SYNC_ONLY for system messages
// that carry pointers (WM_COPYDATA, WM_SETTEXT, ...: they can only be sent),
// or ERROR_NOT_ENOUGH_QUOTA when 10000 messages are already waiting.
BOOL PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// As PostMessageA with no window. Only the calling thread has a queue here:
// another thread id fails with ERROR_INVALID_THREAD_ID.
BOOL PostThreadMessageA(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam);
// Retrieves the next message that passes the filters (hwnd: that window and
// its children, (HWND)-1: thread messages only; a message range, both 0 for
// all; WM_QUIT always passes), waiting for one if none is ready. Waiting lets
// virtual time run to the next timer (or asks the idle handler, see
// standin::SetIdleHandler). Returns a positive value, 0 for WM_QUIT, or -1:
// an invalid filter window (ERROR_INVALID_WINDOW_HANDLE), a null msg
// (ERROR_NOACCESS), or a wait that could never end because nothing is
// queued, no timer runs and the idle handler adds nothing, or an hour of
// virtual time passed without a matching message (ERROR_TIMEOUT; Win32 would
// hang). *msg is written only when a message is returned.
BOOL GetMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax);
// As GetMessageA without waiting; flags PM_REMOVE or PM_NOREMOVE, optionally
// with PM_QS_* classes. Returns TRUE with *msg filled, or FALSE (nothing
// ready; *msg untouched).
BOOL PeekMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags);
// Waits (as GetMessageA does) until a message is ready, without retrieving
// it. FALSE with ERROR_TIMEOUT when the wait could never end.
BOOL WaitMessage();
// Posts WM_CHAR (WM_SYSCHAR) for a WM_KEYDOWN (WM_SYSKEYDOWN) that gives a
// character under the current key state. Returns TRUE for every key message,
// FALSE for other messages.
BOOL TranslateMessage(const MSG* msg);
// Calls the window procedure of msg->hwnd; a WM_TIMER whose lParam is the
// TIMERPROC of a live timer calls that procedure instead. A WM_TIMER whose
// lParam is not such a procedure is not dispatched (returns 0), so a posted
// message cannot make the thread jump to an arbitrary address. Thread
// messages (no window) are not dispatched.
LRESULT DispatchMessageA(const MSG* msg);
// Asks the loop to end: WM_QUIT with wParam exitCode is retrieved once no
// posted message or input is waiting.
void PostQuitMessage(int exitCode);
// The same identifier in 0xC000..0xFFFF for the same name, compared without
// regard to case, for the life of the process. Failure: 0 with
// ERROR_INVALID_PARAMETER (null, empty or longer than 255 characters).
UINT RegisterWindowMessageA(LPCSTR name);
// FALSE: with one thread no message is ever sent by another thread.
BOOL InSendMessage();
DWORD InSendMessageEx(LPVOID reserved);
// Cursor position (x in the low, y in the high word, signed) and time of the
// message retrieved last.
DWORD GetMessagePos();
LONG GetMessageTime();
// nullptr procedure: returns 0.
LRESULT CallWindowProcA(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Default handling of the messages a window procedure passes on.
LRESULT DefWindowProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

}  // extern "C"

namespace standin {

// Translates and dispatches every message that is ready now (posted
// messages, input, paint and timers that are due), including those that
// dispatching adds, until nothing is left; WM_QUIT stays pending for the
// program's own loop. A window that does not validate its update region gets
// one WM_PAINT per call. Returns the number of messages dispatched.
std::size_t RunPendingMessages();

// How the window procedure running now was reached: through SendMessageA
// (or a message the system sends), or through DispatchMessageA (posted
// messages, input, WM_PAINT, WM_TIMER). None outside any window procedure.
enum class MessageSource { kNone, kSent, kPosted };
MessageSource CurrentMessageSource();

// Called when GetMessageA or WaitMessage finds nothing to return: the
// scripted user or the interactive host injects input here. Returns true if
// it may have made something ready (the wait then looks again), false if it
// has nothing to add. An empty function removes the handler.
using IdleHandler = std::function<bool()>;
void SetIdleHandler(IdleHandler handler);

}  // namespace standin
