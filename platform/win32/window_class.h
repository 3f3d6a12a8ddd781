// Window classes: registration, lookup and class data.
//
// A class is identified by its name (compared without regard to case) and
// the instance that registered it. CreateWindowExA looks for a class of the
// given instance first, then for a class registered with CS_GLOBALCLASS,
// then for the system classes "BUTTON", "STATIC" and "EDIT".
#pragma once

#include "win32/message.h"
#include "win32/win32_types.h"

#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002
#define CS_DBLCLKS 0x0008
#define CS_OWNDC 0x0020
#define CS_CLASSDC 0x0040
#define CS_PARENTDC 0x0080
#define CS_NOCLOSE 0x0200
#define CS_SAVEBITS 0x0800
#define CS_BYTEALIGNCLIENT 0x1000
#define CS_BYTEALIGNWINDOW 0x2000
#define CS_GLOBALCLASS 0x4000
#define CS_DROPSHADOW 0x00020000

#define MAKEINTATOM(i) ((LPSTR)((ULONG_PTR)((WORD)(i))))

// GetClassLongPtrA / SetClassLongPtrA indexes (non-negative values address
// the class's extra bytes).
#define GCLP_MENUNAME (-8)
#define GCLP_HBRBACKGROUND (-10)
#define GCLP_HCURSOR (-12)
#define GCLP_HICON (-14)
#define GCLP_HMODULE (-16)
#define GCL_CBWNDEXTRA (-18)
#define GCL_CBCLSEXTRA (-20)
#define GCLP_WNDPROC (-24)
#define GCL_STYLE (-26)
#define GCW_ATOM (-32)
#define GCLP_HICONSM (-34)
#define GCL_MENUNAME GCLP_MENUNAME
#define GCL_HBRBACKGROUND GCLP_HBRBACKGROUND
#define GCL_HCURSOR GCLP_HCURSOR
#define GCL_HICON GCLP_HICON
#define GCL_HMODULE GCLP_HMODULE
#define GCL_WNDPROC GCLP_WNDPROC
#define GCL_HICONSM GCLP_HICONSM

struct WNDCLASSA {
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;  // a brush, or a COLOR_* index plus 1
  LPCSTR lpszMenuName;
  LPCSTR lpszClassName;
};
using LPWNDCLASSA = WNDCLASSA*;

struct WNDCLASSEXA {
  UINT cbSize;
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCSTR lpszMenuName;
  LPCSTR lpszClassName;
  HICON hIconSm;
};
using LPWNDCLASSEXA = WNDCLASSEXA*;

extern "C" {

// Success: the class atom (0xC000..0xFFFF; a class registered again after
// UnregisterClassA gets the same atom). Failure: 0 with
// ERROR_CLASS_ALREADY_EXISTS (same name and instance, or a global class of
// that name), ERROR_INVALID_PARAMETER (no name, no procedure, negative extra
// byte counts, a wrong cbSize).
ATOM RegisterClassA(const WNDCLASSA* wndClass);
ATOM RegisterClassExA(const WNDCLASSEXA* wndClass);
// Failure: FALSE with ERROR_CLASS_DOES_NOT_EXIST, or ERROR_CLASS_HAS_WINDOWS
// while a window of the class exists.
BOOL UnregisterClassA(LPCSTR className, HINSTANCE instance);
// Fills *wndClass (lpszClassName is set to className). Failure: FALSE with
// ERROR_CLASS_DOES_NOT_EXIST, *wndClass untouched.
BOOL GetClassInfoA(HINSTANCE instance, LPCSTR className, LPWNDCLASSA wndClass);
// As GetClassInfoA; returns the atom. cbSize is not checked, as on Win32.
BOOL GetClassInfoExA(HINSTANCE instance, LPCSTR className, LPWNDCLASSEXA wndClass);
// Copies the class name of the window, truncated to maxCount - 1 characters
// and terminated. Returns the characters copied; 0 for an invalid window
// (ERROR_INVALID_WINDOW_HANDLE) or maxCount <= 0 (buffer untouched).
int GetClassNameA(HWND hwnd, LPSTR className, int maxCount);
// Class data of the window's class. Failure: 0 with
// ERROR_INVALID_WINDOW_HANDLE or ERROR_INVALID_INDEX.
ULONG_PTR GetClassLongPtrA(HWND hwnd, int index);
// Returns the previous value; a new GCLP_WNDPROC applies to windows created
// afterwards. GCW_ATOM, GCL_CBWNDEXTRA and GCL_CBCLSEXTRA cannot be changed
// (ERROR_INVALID_INDEX).
ULONG_PTR SetClassLongPtrA(HWND hwnd, int index, LONG_PTR newValue);
// 32-bit forms. Pointer-sized data (GCLP_WNDPROC, GCLP_HMODULE, GCLP_MENUNAME,
// handles) does not fit and fails with ERROR_INVALID_INDEX, as on 64-bit
// Windows.
DWORD GetClassLongA(HWND hwnd, int index);
DWORD SetClassLongA(HWND hwnd, int index, LONG newValue);

}  // extern "C"
