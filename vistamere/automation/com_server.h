// The module as an in-process COM server: its lock count, which decides
// DllCanUnloadNow, and the state of its COM support.
//
//   LockModule();     // a living object, a class-object reference, LockServer(TRUE)
//   UnlockModule();   // the matching release
//
// The four exports (DllGetClassObject, DllCanUnloadNow, DllRegisterServer,
// DllUnregisterServer) are defined in com_server.cpp and registration.cpp.
#pragma once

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
