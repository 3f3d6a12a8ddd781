// Modules: LoadLibraryA, FreeLibrary, GetProcAddress and friends over dlopen.
//
//   HMODULE mod = LoadLibraryA("/path/Vistamere.16.arx");   // static init, then DllMain
//   auto entry = reinterpret_cast<EntryFn>(GetProcAddress(mod, "acrxEntryPoint"));
//   FreeLibrary(mod);                                        // DllMain, then static destruction
//
// A module handle is the load base of the shared object, which is also what
// VirtualQuery reports as the allocation base of any address inside it.
// Every object in the process is a module in this sense (the main program,
// the platform's own libraries); only those loaded through LoadLibraryA
// have DllMain called and can be unloaded.
#pragma once

#include <string>

#include "win32/win32_types.h"

#define DLL_PROCESS_DETACH 0
#define DLL_PROCESS_ATTACH 1
#define DLL_THREAD_ATTACH 2
#define DLL_THREAD_DETACH 3

#define DONT_RESOLVE_DLL_REFERENCES 0x00000001
#define LOAD_LIBRARY_AS_DATAFILE 0x00000002

using FARPROC = void (*)();
// The module's optional export "DllMain", called after static
// initialisation on attach and before static destruction on detach.
using DllMainFn = BOOL (*)(HINSTANCE instance, DWORD reason, LPVOID reserved);

extern "C" {

// Loads (or references again) a module. A name with a "/" is a path; a bare
// name is searched for as dlopen searches. Success: its handle; the first
// load runs static initialisation and then DllMain(DLL_PROCESS_ATTACH); a
// second load of the same file returns the same handle and counts one more
// reference. Failure: nullptr, last error ERROR_INVALID_PARAMETER (no
// name), ERROR_MOD_NOT_FOUND (the loader refused it; see
// standin::LastLoadError), or ERROR_DLL_INIT_FAILED when DllMain returned
// FALSE, after which DllMain(DLL_PROCESS_DETACH) runs and the module is
// unloaded again.
HMODULE LoadLibraryA(LPCSTR fileName);
// flags 0: LoadLibraryA. LOAD_LIBRARY_AS_DATAFILE: opens the file's
// resources without loading or running it; the handle serves the resource
// functions and FreeLibrary only. Failure: nullptr, ERROR_MOD_NOT_FOUND,
// ERROR_BAD_EXE_FORMAT (not a module file), ERROR_INVALID_PARAMETER (a
// file handle, or a name missing); other flags are not implemented
// (ERROR_CALL_NOT_IMPLEMENTED).
HMODULE LoadLibraryExA(LPCSTR fileName, HANDLE file, DWORD flags);
// Drops one reference; the last one runs DllMain(DLL_PROCESS_DETACH), then
// unloads the module, which runs its static destruction. An object the
// process holds by itself (the main program, a library it links) stays:
// TRUE. Failure (not a module handle): FALSE, ERROR_INVALID_HANDLE.
BOOL FreeLibrary(HMODULE module);
// The address of an export of that module itself (not of a library it
// links). Failure: nullptr, ERROR_MOD_NOT_FOUND (not a loaded module, or a
// data file) or ERROR_PROC_NOT_FOUND (no such export; ordinals are never
// found).
FARPROC GetProcAddress(HMODULE module, LPCSTR procName);
// nullptr gives the main program's handle. A name with a "/" matches a
// module's full path, one without matches its file name. The reference
// count is not changed. Failure: nullptr, ERROR_MOD_NOT_FOUND.
HMODULE GetModuleHandleA(LPCSTR moduleName);
// Copies the module's full path (nullptr: the main program's) and returns
// the number of characters copied without the terminator. When the buffer
// is too small the path is truncated to size - 1 characters and
// terminated, the result is size and the last error
// ERROR_INSUFFICIENT_BUFFER, as Win32 does; size 0 writes nothing and
// returns 0 with that error. Failure: 0, ERROR_MOD_NOT_FOUND.
DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size);

}  // extern "C"

namespace standin {

// The dynamic loader's message for the last LoadLibraryA that failed with
// ERROR_MOD_NOT_FOUND ("" before any failure), for the host's diagnostics.
std::string LastLoadError();

// The host program's module name as modules ask for it ("acad.exe"):
// LoadLibraryA and GetModuleHandleA of that name (without a directory,
// compared without regard to case) give the main program's handle, as
// Win32 gives the running program's. An empty name removes it.
void SetProgramModuleName(const std::string& name);
// An export of the main program that one of the platform's libraries
// provides on its behalf: GetProcAddress of the main program's handle finds
// it after the program's own symbols. nullptr withdraws it.
void SetProgramExport(const std::string& name, FARPROC address);

}  // namespace standin
