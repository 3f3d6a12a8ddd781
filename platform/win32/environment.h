// The process environment and the system version.
#pragma once

#include "win32/win32_types.h"

extern "C" {

// Copies `source` into `destination` with every %NAME% replaced by the value
// of environment variable NAME (names ignore case); a reference to a variable
// that is not set, and a lone '%', stay as they are. Returns the number of
// characters of the result with its terminator. When that exceeds `size` the
// destination is untouched and the caller needs a buffer of the returned
// size. Failure (null `source`, or null `destination` with a non-zero size):
// 0 with last error ERROR_INVALID_PARAMETER.
DWORD ExpandEnvironmentStringsA(LPCSTR source, LPSTR destination, DWORD size);

// The version of the system the stand-in presents: Windows NT 5.1, build 2600
// (major version in the low byte, minor in the next, build in the high word;
// the high bit clear marks the NT family).
DWORD GetVersion();

}  // extern "C"
