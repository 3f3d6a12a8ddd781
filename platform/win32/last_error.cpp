// The last-error code, one per thread as on Win32.
#include "win32/last_error.h"

namespace {
thread_local DWORD t_lastError = ERROR_SUCCESS;
}

extern "C" DWORD GetLastError() { return t_lastError; }
extern "C" void SetLastError(DWORD errorCode) { t_lastError = errorCode; }
