// COM activation: the calling thread's COM initialisation, class objects and
// new objects of in-process servers found through HKEY_CLASSES_ROOT, ProgIDs,
// and the task allocator.
//
//   CoInitialize(nullptr);                              // once per thread, counted
//   CLSID clsid;
//   CLSIDFromProgID(u"Vistamere.Application", &clsid);  // follows CurVer
//   standin::ComPtr<IDispatch> app;
//   CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, app.put_void());
//   ...
//   app.reset();
//   CoUninitialize();                                   // the last one frees the servers
//
// A server is HKCR\CLSID\{clsid}\InprocServer32's default value: a module
// path, loaded with LoadLibraryA, asked through its export DllGetClassObject
// and kept loaded until CoFreeUnusedLibraries finds its DllCanUnloadNow
// answering S_OK or the thread's last CoUninitialize. Local and remote
// servers do not exist here: asking only for them gives REGDB_E_CLASSNOTREG.
#pragma once

#include "com/guid.h"
#include "com/unknown.h"
#include "win32/win32_types.h"

#define CLSCTX_INPROC_SERVER 0x1
#define CLSCTX_INPROC_HANDLER 0x2
#define CLSCTX_LOCAL_SERVER 0x4
#define CLSCTX_REMOTE_SERVER 0x10
#define CLSCTX_INPROC (CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER)
#define CLSCTX_SERVER (CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER)
#define CLSCTX_ALL (CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER)

#define COINIT_MULTITHREADED 0x0
#define COINIT_APARTMENTTHREADED 0x2
#define COINIT_DISABLE_OLE1DDE 0x4
#define COINIT_SPEED_OVER_MEMORY 0x8

// Remote activation is not provided; the parameter must be null.
struct COSERVERINFO;

extern "C" {

// CoInitializeEx(reserved, COINIT_APARTMENTTHREADED).
HRESULT CoInitialize(LPVOID reserved);
// Enters COM on the calling thread. Success: S_OK the first time, S_FALSE
// when the thread is already in COM (counted: each success needs its
// CoUninitialize). Failure: RPC_E_CHANGED_MODE when the thread is already
// in the other threading model (not counted), E_INVALIDARG for a non-null
// `reserved` or unknown flags.
HRESULT CoInitializeEx(LPVOID reserved, DWORD flags);
// Undoes one successful CoInitialize(Ex). The thread's last one releases its
// error object; when no thread is left in COM, every server module COM
// loaded is freed (FreeLibrary), whatever DllCanUnloadNow says, as the real
// platform does. Without a matching initialisation it does nothing.
void CoUninitialize();

// The class object of `clsid` queried for `iid`. Failure: *object nullptr;
// CO_E_NOTINITIALIZED outside CoInitialize, E_INVALIDARG for a null `object`
// or a non-null `serverInfo`, REGDB_E_CLASSNOTREG when no InprocServer32 is
// registered (or `context` has no in-process server),
// HRESULT_FROM_WIN32 of LoadLibraryA's last error when the module cannot be
// loaded (0x8007007E for a missing file), CO_E_ERRORINDLL when it has no
// DllGetClassObject, else what DllGetClassObject returned.
HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, COSERVERINFO* serverInfo, REFIID iid,
                         LPVOID* object);
// CoGetClassObject for IClassFactory, then CreateInstance(outer, iid).
// Failure as CoGetClassObject or CreateInstance (CLASS_E_NOAGGREGATION when
// the class refuses `outer`, or when `outer` comes with an `iid` other than
// IID_IUnknown); E_INVALIDARG for a null `object`; *object nullptr.
HRESULT CoCreateInstance(REFCLSID clsid, LPUNKNOWN outer, DWORD context, REFIID iid,
                         LPVOID* object);
// Frees every server module COM loaded whose DllCanUnloadNow answers S_OK (a
// module without the export stays). Outside CoInitialize it does nothing.
void CoFreeUnusedLibraries();
// CoFreeUnusedLibraries; the delay and reserved value are ignored (a module
// that answers S_OK goes at once).
void CoFreeUnusedLibrariesEx(DWORD unloadDelay, DWORD reserved);

// The class of a ProgID: HKCR\<progId>\CLSID's default value; when the key
// has a CurVer subkey naming a ProgID that has a class, that class instead
// (one step only). Success: S_OK.
// Failure: *clsid CLSID_NULL; E_INVALIDARG for null arguments,
// CO_E_CLASSSTRING when the ProgID (or its CLSID value) is missing or not
// a GUID. Works without CoInitialize.
HRESULT CLSIDFromProgID(LPCOLESTR progId, LPCLSID clsid);
// HKCR\CLSID\{clsid}\ProgID's default value in a CoTaskMemAlloc buffer.
// Failure: *progId nullptr; REGDB_E_CLASSNOTREG when the class or its ProgID
// is not registered, E_INVALIDARG, E_OUTOFMEMORY.
HRESULT ProgIDFromCLSID(REFCLSID clsid, LPOLESTR* progId);

// The task allocator, shared by every module of the process: memory one
// module allocates another may free. CoTaskMemAlloc(0) gives a valid
// pointer; nullptr when memory runs out. CoTaskMemFree(nullptr) does nothing.
LPVOID CoTaskMemAlloc(SIZE_T size);
LPVOID CoTaskMemRealloc(LPVOID block, SIZE_T size);
void CoTaskMemFree(LPVOID block);

}  // extern "C"
