// Minimal module loading used until the full module manager lands.
#include <dlfcn.h>

#include "win32/last_error.h"
#include "win32/module.h"

extern "C" HMODULE LoadLibraryA(LPCSTR fileName) {
  void* handle = dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) SetLastError(ERROR_MOD_NOT_FOUND);
  return reinterpret_cast<HMODULE>(handle);
}
extern "C" BOOL FreeLibrary(HMODULE module) { return dlclose(module) == 0; }
extern "C" FARPROC GetProcAddress(HMODULE module, LPCSTR procName) {
  return reinterpret_cast<FARPROC>(dlsym(module, procName));
}
