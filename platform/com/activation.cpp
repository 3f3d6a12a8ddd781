// Activation: the threads in COM, the server modules COM loaded for them,
// and the calls that find, load and free those servers.
//
// Status: in-process servers only (local and remote servers give
// REGDB_E_CLASSNOTREG); ThreadingModel is not read, every object lives on the
// thread that made it; REG_EXPAND_SZ module paths are taken as written.
#include "com/activation.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "com/internal/class_registry.h"
#include "com/internal/com_guard.h"
#include "com/internal/error_slot.h"
#include "com/internal/text.h"
#include "win32/last_error.h"
#include "win32/module.h"

using standin::internal::com_guarded;

namespace {

struct ThreadState {
  int initCount = 0;
  DWORD model = COINIT_APARTMENTTHREADED;
};

thread_local ThreadState t_thread;

struct Server {
  HMODULE module = nullptr;
  LPFNCANUNLOADNOW canUnloadNow = nullptr;
};

// The server modules COM holds one reference on each, for every thread.
// Modules are freed outside the lock: their static destruction may call COM.
struct Servers {
  std::mutex mutex;
  std::vector<Server> loaded;
  int threadsInCom = 0;
};

Servers& servers() {
  static Servers* s = new Servers();
  return *s;
}

// Keeps one reference on `module` for COM; a second load of a server COM
// holds already gives its extra reference back.
void keep_server(HMODULE module) {
  Servers& s = servers();
  bool known = false;
  {
    std::lock_guard lock(s.mutex);
    for (const Server& server : s.loaded) known = known || server.module == module;
    if (!known) {
      s.loaded.push_back(Server{module, reinterpret_cast<LPFNCANUNLOADNOW>(
                                            GetProcAddress(module, "DllCanUnloadNow"))});
    }
  }
  if (known) FreeLibrary(module);
}

void free_servers(const std::vector<Server>& gone) {
  for (const Server& server : gone) FreeLibrary(server.module);
}

HRESULT get_class_object(REFCLSID clsid, DWORD context, COSERVERINFO* serverInfo, REFIID iid,
                         LPVOID* object) {
  if (object == nullptr) return E_INVALIDARG;
  *object = nullptr;
  if (t_thread.initCount == 0) return CO_E_NOTINITIALIZED;
  if (serverInfo != nullptr) return E_INVALIDARG;
  if (!(context & CLSCTX_INPROC_SERVER)) return REGDB_E_CLASSNOTREG;
  std::string path;
  if (HRESULT hr = standin::internal::find_inproc_server(clsid, &path); FAILED(hr)) return hr;
  HMODULE module = LoadLibraryA(path.c_str());
  if (module == nullptr) {
    const DWORD error = GetLastError();
    return error != 0 ? HRESULT_FROM_WIN32(error) : CO_E_DLLNOTFOUND;
  }
  auto getClassObject = reinterpret_cast<LPFNGETCLASSOBJECT>(GetProcAddress(module, "DllGetClassObject"));
  if (getClassObject == nullptr) {
    FreeLibrary(module);
    return CO_E_ERRORINDLL;
  }
  keep_server(module);
  return getClassObject(clsid, iid, object);
}

}  // namespace

extern "C" {

HRESULT CoInitialize(LPVOID reserved) { return CoInitializeEx(reserved, COINIT_APARTMENTTHREADED); }

HRESULT CoInitializeEx(LPVOID reserved, DWORD flags) {
  if (reserved != nullptr) return E_INVALIDARG;
  if (flags & ~static_cast<DWORD>(COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE |
                                  COINIT_SPEED_OVER_MEMORY)) {
    return E_INVALIDARG;
  }
  const DWORD model = flags & COINIT_APARTMENTTHREADED;
  if (t_thread.initCount > 0) {
    if (t_thread.model != model) return RPC_E_CHANGED_MODE;
    ++t_thread.initCount;
    return S_FALSE;
  }
  t_thread.initCount = 1;
  t_thread.model = model;
  Servers& s = servers();
  std::lock_guard lock(s.mutex);
  ++s.threadsInCom;
  return S_OK;
}

void CoUninitialize() {
  if (t_thread.initCount == 0) return;
  if (--t_thread.initCount > 0) return;
  standin::internal::release_thread_error_info();
  std::vector<Server> gone;
  {
    Servers& s = servers();
    std::lock_guard lock(s.mutex);
    if (--s.threadsInCom == 0) gone.swap(s.loaded);
  }
  free_servers(gone);
}

HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, COSERVERINFO* serverInfo, REFIID iid,
                         LPVOID* object) {
  return com_guarded([&] { return get_class_object(clsid, context, serverInfo, iid, object); });
}

HRESULT CoCreateInstance(REFCLSID clsid, LPUNKNOWN outer, DWORD context, REFIID iid,
                         LPVOID* object) {
  return com_guarded([&]() -> HRESULT {
    if (object == nullptr) return E_INVALIDARG;
    *object = nullptr;
    // An aggregated object is only ever handed to its outer object as its
    // inner IUnknown.
    if (outer != nullptr && !(iid == IID_IUnknown)) return CLASS_E_NOAGGREGATION;
    IClassFactory* factory = nullptr;
    HRESULT hr = get_class_object(clsid, context, nullptr, IID_IClassFactory,
                                  reinterpret_cast<void**>(&factory));
    if (FAILED(hr)) return hr;
    if (factory == nullptr) return E_UNEXPECTED;
    hr = factory->CreateInstance(outer, iid, object);
    factory->Release();
    if (FAILED(hr)) *object = nullptr;
    return hr;
  });
}

void CoFreeUnusedLibraries() {
  standin::internal::com_guarded_void([] {
    if (t_thread.initCount == 0) return;
    Servers& s = servers();
    std::vector<Server> candidates;
    {
      std::lock_guard lock(s.mutex);
      candidates = s.loaded;
    }
    std::vector<Server> gone;
    for (const Server& server : candidates) {
      // Asked outside the lock: the answer may take COM calls of its own.
      if (server.canUnloadNow == nullptr || server.canUnloadNow() != S_OK) continue;
      std::lock_guard lock(s.mutex);
      for (auto it = s.loaded.begin(); it != s.loaded.end(); ++it) {
        if (it->module == server.module) {
          gone.push_back(*it);
          s.loaded.erase(it);
          break;
        }
      }
    }
    free_servers(gone);
  });
}

void CoFreeUnusedLibrariesEx(DWORD unloadDelay, DWORD reserved) { CoFreeUnusedLibraries(); }

HRESULT CLSIDFromProgID(LPCOLESTR progId, LPCLSID clsid) {
  return com_guarded([&]() -> HRESULT {
    if (progId == nullptr || clsid == nullptr) return E_INVALIDARG;
    *clsid = CLSID_NULL;
    CLSID found = CLSID_NULL;
    const std::u16string_view name(progId, standin::internal::ole_length(progId));
    if (HRESULT hr = standin::internal::find_prog_id_class(name, &found); FAILED(hr)) return hr;
    *clsid = found;
    return S_OK;
  });
}

HRESULT ProgIDFromCLSID(REFCLSID clsid, LPOLESTR* progId) {
  return com_guarded([&]() -> HRESULT {
    if (progId == nullptr) return E_INVALIDARG;
    *progId = nullptr;
    std::u16string name;
    if (HRESULT hr = standin::internal::find_class_prog_id(clsid, &name); FAILED(hr)) return hr;
    auto* text = static_cast<LPOLESTR>(CoTaskMemAlloc((name.size() + 1) * sizeof(OLECHAR)));
    if (text == nullptr) return E_OUTOFMEMORY;
    std::copy(name.begin(), name.end(), text);
    text[name.size()] = 0;
    *progId = text;
    return S_OK;
  });
}

}  // extern "C"
