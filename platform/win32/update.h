// The update region: the part of a window's client area that needs
// painting. A visible window with a non-empty update region receives
// WM_PAINT when its thread's queue has nothing else (BeginPaint and EndPaint
// belong to GDI).
#pragma once

#include "win32/win32_types.h"

#define RDW_INVALIDATE 0x0001
#define RDW_INTERNALPAINT 0x0002
#define RDW_ERASE 0x0004
#define RDW_VALIDATE 0x0008
#define RDW_NOINTERNALPAINT 0x0010
#define RDW_NOERASE 0x0020
#define RDW_NOCHILDREN 0x0040
#define RDW_ALLCHILDREN 0x0080
#define RDW_UPDATENOW 0x0100
#define RDW_ERASENOW 0x0200
#define RDW_FRAME 0x0400
#define RDW_NOFRAME 0x0800

extern "C" {

// Adds rect (client coordinates; nullptr: the whole client area) to the
// update region, marking it for erasing when erase is TRUE. Children are
// included unless the window has WS_CLIPCHILDREN. A hidden window collects
// nothing. hwnd nullptr invalidates every top-level window. Failure: FALSE
// with ERROR_INVALID_WINDOW_HANDLE.
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
// Removes rect (nullptr: everything) from the update region.
BOOL ValidateRect(HWND hwnd, const RECT* rect);
// Returns TRUE when the update region is not empty; *rect (if given)
// receives its bounding rectangle, or an empty rectangle. With erase TRUE a
// pending erase is carried out now (through GDI). Failure: FALSE with
// ERROR_INVALID_WINDOW_HANDLE, rect untouched.
BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase);
// Sends WM_PAINT at once to the window and then its children when their
// update regions are not empty. FALSE for an invalid window.
BOOL UpdateWindow(HWND hwnd);
// Invalidates or validates rect (nullptr: the client area) with the RDW_
// flags (RDW_INVALIDATE, RDW_VALIDATE, RDW_ERASE, RDW_NOERASE,
// RDW_ALLCHILDREN, RDW_NOCHILDREN, RDW_UPDATENOW, RDW_ERASENOW; frame flags
// are accepted and have no effect: non-client areas are not painted). A
// region argument needs GDI regions: not supported, FALSE with
// ERROR_CALL_NOT_IMPLEMENTED.
BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN region, UINT flags);

}  // extern "C"
