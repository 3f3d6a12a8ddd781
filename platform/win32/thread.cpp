// The calling thread's identity, from the operating system.
#include "win32/thread.h"

#include <sys/syscall.h>
#include <unistd.h>

extern "C" DWORD GetCurrentThreadId() { return static_cast<DWORD>(syscall(SYS_gettid)); }
