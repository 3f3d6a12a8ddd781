// IUnknown and IClassFactory, the two interfaces every COM object and every
// class object answers, and the calling-convention macros of their methods.
//
// Interfaces are structs of pure virtual functions and nothing else, with no
// virtual destructor: slot 0 of the table is QueryInterface, as type
// information and late-bound calls by slot rely on.
#pragma once

#include "com/guid.h"
#include "com/hresult.h"
#include "win32/win32_types.h"

#define STDMETHODCALLTYPE
#define STDAPICALLTYPE
#define STDAPI extern "C" HRESULT STDAPICALLTYPE
#define STDAPI_(type) extern "C" type STDAPICALLTYPE

inline constexpr IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IClassFactory = {0x00000001, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

struct IUnknown {
  // Success: S_OK, *object is the interface, retained once. Failure:
  // E_NOINTERFACE with *object nullptr; E_POINTER for a null `object`.
  // Asking any interface of one object for IID_IUnknown gives the same
  // pointer every time (the object's identity).
  virtual HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) = 0;
  // The new reference count, for diagnostics only.
  virtual ULONG STDMETHODCALLTYPE AddRef() = 0;
  // Drops one reference; the object goes with the last. The count left.
  virtual ULONG STDMETHODCALLTYPE Release() = 0;
};
using LPUNKNOWN = IUnknown*;

struct IClassFactory : IUnknown {
  // A new object queried for `iid` into *object. `outer` non-null asks for
  // an aggregated object, which the outer object may only ask for
  // IID_IUnknown (CLASS_E_NOAGGREGATION otherwise, or when the class cannot
  // be aggregated). *object is nullptr on failure.
  virtual HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** object) = 0;
  // TRUE keeps the server loaded (counts against DllCanUnloadNow), FALSE
  // undoes one such lock.
  virtual HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) = 0;
};
using LPCLASSFACTORY = IClassFactory*;

// The two exports of an in-process server.
using LPFNGETCLASSOBJECT = HRESULT (*)(REFCLSID clsid, REFIID iid, void** object);
using LPFNCANUNLOADNOW = HRESULT (*)();

namespace standin {

// Count of the live COM objects of the process, for leak checks. Every object
// the run-time makes (fonts, error objects, enumerators) counts itself; a
// server's objects may count themselves by holding a LiveComObject member.
long LiveComObjects();

// A member that counts its owner among LiveComObjects for its lifetime.
class LiveComObject {
 public:
  LiveComObject();
  LiveComObject(const LiveComObject&);
  LiveComObject& operator=(const LiveComObject&) = default;
  ~LiveComObject();
};

}  // namespace standin
