// The module's type library, loaded from its own file, and dispatch
// through the type information of its dual interfaces.
#include "automation/type_library.h"

#include <mutex>
#include <string>

#include "automation/ansi_text.h"
#include "core/module_file.h"
#include "host/host_environment.h"

namespace vistamere {

namespace {

// The library once loaded, kept until the module leaves the process. It is
// built before and destroyed after every ordinary static object, because a
// Destroyed handler may still call the objects by name during the module's
// static destruction.
struct TypeLibraryCache {
  std::mutex lock;
  ITypeLib* library = nullptr;
  TypeLibraryCache() = default;
  TypeLibraryCache(const TypeLibraryCache&) = delete;
  TypeLibraryCache& operator=(const TypeLibraryCache&) = delete;
  ~TypeLibraryCache() {
    if (library != nullptr) library->Release();
  }
};

[[gnu::init_priority(1001)]] TypeLibraryCache s_cache;

}  // namespace

HRESULT ModuleTypeLibrary(ITypeLib** library) {
  if (library == nullptr) return E_POINTER;
  *library = nullptr;
  std::lock_guard<std::mutex> guard(s_cache.lock);
  if (s_cache.library == nullptr) {
    const char* path = ModuleFullPath(ModuleInstance());
    if (path == nullptr) return HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER);
    std::u16string widePath;
    try {
      widePath = ToWide(path);
    } catch (...) {
      return E_OUTOFMEMORY;
    }
    const HRESULT loaded = LoadTypeLib(widePath.c_str(), &s_cache.library);
    if (FAILED(loaded)) {
      s_cache.library = nullptr;
      return loaded;
    }
  }
  *library = s_cache.library;
  s_cache.library->AddRef();
  return S_OK;
}

HRESULT TypeInfoOf(REFIID iid, UINT index, ITypeInfo** info) {
  if (info == nullptr) return E_POINTER;
  *info = nullptr;
  if (index != 0) return DISP_E_BADINDEX;
  standin::ComPtr<ITypeLib> library;
  if (const HRESULT hr = ModuleTypeLibrary(library.put()); FAILED(hr)) return hr;
  return library->GetTypeInfoOfGuid(iid, info);
}

HRESULT IdsOfNamesThroughTypeInfo(REFIID iid, LPOLESTR* names, UINT count, DISPID* ids) {
  standin::ComPtr<ITypeInfo> info;
  if (const HRESULT hr = TypeInfoOf(iid, 0, info.put()); FAILED(hr)) return hr;
  return DispGetIDsOfNames(info.get(), names, count, ids);
}

HRESULT InvokeThroughTypeInfo(void* object, REFIID iid, DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result,
                              EXCEPINFO* exception, UINT* argError) {
  standin::ComPtr<ITypeInfo> info;
  if (const HRESULT hr = TypeInfoOf(iid, 0, info.put()); FAILED(hr)) return hr;
  return DispInvoke(object, info.get(), id, flags, params, result, exception, argError);
}

}  // namespace vistamere
