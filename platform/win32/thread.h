// The calling thread's identity.
#pragma once

#include "win32/win32_types.h"

extern "C" {

// The operating system's id of the calling thread.
DWORD GetCurrentThreadId();

}  // extern "C"
