// The framework's character types: the module is built for multibyte text,
// so TCHAR is char and every T-string is an ANSI string.
#pragma once

#include "win32/win32_types.h"

using TCHAR = char;
using LPTSTR = LPSTR;
using LPCTSTR = LPCSTR;

#ifndef _T
#define _T(x) x
#endif
