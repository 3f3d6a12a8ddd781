// Modules: LoadLibraryA, FreeLibrary, GetProcAddress and friends over dlopen.
//
//   HMODULE mod = LoadLibraryA("/path/Vistamere.16.arx");   // static init, then DllMain
//   auto entry = reinterpret_cast<EntryFn>(GetProcAddress(mod, "acrxEntryPoint"));
//   FreeLibrary(mod);                                        // DllMain, then static destruction
//
// A module handle is the load base of the shared object, which is also what
// VirtualQuery reports as the allocation base of any address inside it.
#pragma once

#include "win32/win32_types.h"

#define DLL_PROCESS_DETACH 0
#define DLL_PROCESS_ATTACH 1
#define DLL_THREAD_ATTACH 2
#define DLL_THREAD_DETACH 3

using FARPROC = void (*)();
// The module's optional export "DllMain", called after static
// initialisation on attach and before static destruction on detach.
using DllMainFn = BOOL (*)(HINSTANCE instance, DWORD reason, LPVOID reserved);

extern "C" {

// Loads (or references again) a module. Success: its handle; the first load
// runs static initialisation and DllMain(DLL_PROCESS_ATTACH). Failure:
// nullptr, last error ERROR_MOD_NOT_FOUND (or ERROR_DLL_INIT_FAILED when
// DllMain returned FALSE, after which the module is unloaded again).
HMODULE LoadLibraryA(LPCSTR fileName);
// Drops one reference; the last one runs DllMain(DLL_PROCESS_DETACH) and
// unloads the module. Failure (unknown handle): FALSE, ERROR_INVALID_HANDLE.
BOOL FreeLibrary(HMODULE module);
FARPROC GetProcAddress(HMODULE module, LPCSTR procName);
// nullptr gives the main program's handle.
HMODULE GetModuleHandleA(LPCSTR moduleName);
// Copies the module's full path; returns the number of characters copied
// without the terminator, truncating (and terminating) when the buffer is
// too small, as Win32 does.
DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size);

}  // extern "C"
