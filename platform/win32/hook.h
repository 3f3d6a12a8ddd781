// Windows hooks for the calling thread: mouse, keyboard, message retrieval,
// window procedure calls and window-management (CBT) events.
//
//   HHOOK hook = SetWindowsHookExA(WH_MOUSE, MouseProc, nullptr, GetCurrentThreadId());
//   LRESULT CALLBACK MouseProc(int code, WPARAM wParam, LPARAM lParam) {
//     auto* info = reinterpret_cast<MOUSEHOOKSTRUCT*>(lParam);   // when code == HC_ACTION
//     return CallNextHookEx(nullptr, code, wParam, lParam);      // non-zero swallows it
//   }
//   UnhookWindowsHookEx(hook);
//
// Chains run newest hook first, thread hooks before global ones. WH_MOUSE
// and WH_KEYBOARD run when a mouse or key message is retrieved from the queue
// (HC_ACTION when it is being removed, HC_NOREMOVE for PM_NOREMOVE); a
// non-zero result discards the message. WH_GETMESSAGE runs on every message
// GetMessageA or PeekMessageA returns and may change it; WH_CALLWNDPROC and
// WH_CALLWNDPROCRET run around every SendMessageA.
//
// Status: WH_MOUSE, WH_KEYBOARD, WH_GETMESSAGE, WH_CALLWNDPROC,
// WH_CALLWNDPROCRET, WH_CBT (HCBT_CREATEWND, HCBT_DESTROYWND,
// HCBT_ACTIVATE, HCBT_SETFOCUS) and WH_MSGFILTER (called by the dialog
// manager's modal loop through CallMsgFilterA) are implemented; the other hook types fail
// with ERROR_CALL_NOT_IMPLEMENTED.
#pragma once

#include "win32/window.h"
#include "win32/win32_types.h"

#include <cstddef>

#define WH_MIN (-1)
#define WH_MSGFILTER (-1)
#define WH_JOURNALRECORD 0
#define WH_JOURNALPLAYBACK 1
#define WH_KEYBOARD 2
#define WH_GETMESSAGE 3
#define WH_CALLWNDPROC 4
#define WH_CBT 5
#define WH_SYSMSGFILTER 6
#define WH_MOUSE 7
#define WH_HARDWARE 8
#define WH_DEBUG 9
#define WH_SHELL 10
#define WH_FOREGROUNDIDLE 11
#define WH_CALLWNDPROCRET 12
#define WH_KEYBOARD_LL 13
#define WH_MOUSE_LL 14
#define WH_MAX 14

#define HC_ACTION 0
#define HC_GETNEXT 1
#define HC_SKIP 2
#define HC_NOREMOVE 3

#define HCBT_MOVESIZE 0
#define HCBT_MINMAX 1
#define HCBT_QS 2
#define HCBT_CREATEWND 3
#define HCBT_DESTROYWND 4
#define HCBT_ACTIVATE 5
#define HCBT_CLICKSKIPPED 6
#define HCBT_KEYSKIPPED 7
#define HCBT_SYSCOMMAND 8
#define HCBT_SETFOCUS 9

using HOOKPROC = LRESULT(CALLBACK*)(int code, WPARAM wParam, LPARAM lParam);

// WH_MOUSE: wParam is the mouse message, lParam points at this structure
// (in fact at a MOUSEHOOKSTRUCTEX). pt is in screen coordinates, hwnd the
// window that will receive the message, wHitTestCode its hit test.
struct MOUSEHOOKSTRUCT {
  POINT pt;
  HWND hwnd;
  UINT wHitTestCode;
  ULONG_PTR dwExtraInfo;
};
using LPMOUSEHOOKSTRUCT = MOUSEHOOKSTRUCT*;

// mouseData: the wheel delta in the high word for WM_MOUSEWHEEL.
struct MOUSEHOOKSTRUCTEX : MOUSEHOOKSTRUCT {
  DWORD mouseData;
};

// WH_CALLWNDPROC: wParam is non-zero (the message comes from this thread).
struct CWPSTRUCT {
  LPARAM lParam;
  WPARAM wParam;
  UINT message;
  HWND hwnd;
};

struct CWPRETSTRUCT {
  LRESULT lResult;
  LPARAM lParam;
  WPARAM wParam;
  UINT message;
  HWND hwnd;
};

// WH_CBT, HCBT_CREATEWND: wParam is the new window, which has received no
// message yet; a non-zero result makes CreateWindowExA fail.
struct CBT_CREATEWNDA {
  CREATESTRUCTA* lpcs;
  HWND hwndInsertAfter;
};

// WH_CBT, HCBT_ACTIVATE: wParam is the window about to be activated.
struct CBTACTIVATESTRUCT {
  BOOL fMouse;
  HWND hWndActive;
};

extern "C" {

// Installs a hook. threadId is GetCurrentThreadId() (hMod may be nullptr) or
// 0 for a global hook (which needs hMod). Failure: nullptr with
// ERROR_INVALID_HOOK_FILTER (no such type), ERROR_INVALID_FILTER_PROC (no
// procedure), ERROR_HOOK_NEEDS_HMOD, ERROR_INVALID_PARAMETER (another
// thread), ERROR_CALL_NOT_IMPLEMENTED (an unsupported type).
HHOOK SetWindowsHookExA(int idHook, HOOKPROC proc, HINSTANCE hMod, DWORD threadId);
// Removes the hook, also from inside its own procedure: a chain being run
// skips it from then on. Failure: FALSE with ERROR_INVALID_HOOK_HANDLE.
BOOL UnhookWindowsHookEx(HHOOK hook);
// Calls the next hook of the chain being run (the hook argument is not used,
// as on Windows NT) and returns its result; 0 at the end of the chain or
// outside a hook.
LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam);
// Runs the WH_MSGFILTER chain on msg for a modal loop of kind code
// (MSGF_DIALOGBOX ...): TRUE when a hook took the message.
BOOL CallMsgFilterA(LPMSG msg, int code);

}  // extern "C"

namespace standin {

// The hooks installed now, of every type, thread and global ones; a hook
// removed from inside its own chain no longer counts. A soak test compares it
// before and after a run.
std::size_t LiveHookCount();

}  // namespace standin
