// The module as an in-process COM server: its lock count, which decides
// DllCanUnloadNow, and the state of its COM support.
//
//   LockModule();     // a living object, a class-object reference, LockServer(TRUE)
//   UnlockModule();   // the matching release
#pragma once

#include "host/com_host.h"
#include "host/export.h"

namespace vistamere {

// One count for every living scope-window and extender object, every
// reference on the application object, every client reference on a class
// object and every LockServer(TRUE) not undone. Interlocked: COM may call
// the exports from other threads.
void LockModule();
void UnlockModule();
long ModuleLockCount();

// False when the module's COM support could not be set up during static
// initialisation; the module's process attach then fails the load.
bool IsComServerReady();

}  // namespace vistamere

// The COM exports of the module (com_server.cpp, registration.cpp).
//
// DllRegisterServer: runs the registration scripts of Application and
// Extender, in that order, then registers the type library. Returns the
// first failure (nothing more is written after it), else S_OK.
VISTAMERE_EXPORT HRESULT DllRegisterServer() noexcept;
// DllUnregisterServer: removes what the scripts write (the CLSID key
// itself stays) and the type library's registration. Returns the first
// failure, else S_OK.
VISTAMERE_EXPORT HRESULT DllUnregisterServer() noexcept;
// The class object of a class of the table, created on first request.
// Failure: *object null; E_POINTER, CLASS_E_CLASSNOTAVAILABLE for another
// class, E_OUTOFMEMORY, or QueryInterface's failure.
VISTAMERE_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** object) noexcept;
// S_OK when nothing holds the module, S_FALSE otherwise.
VISTAMERE_EXPORT HRESULT DllCanUnloadNow() noexcept;
