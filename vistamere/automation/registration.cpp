// Self-registration: the class scripts (resources "REGISTRY" 216 and 218)
// with the module's path and AppID, and the type library (resource
// TYPELIB 1, or the ".tlb" file beside the module).
#include "automation/com_server.h"

#include <string>

#include "automation/ansi_text.h"
#include "automation/vistamere_lib.h"
#include "core/module_file.h"
#include "host/host_environment.h"

namespace vistamere {

namespace {

constexpr UINT kApplicationScript = 216;
constexpr UINT kExtenderScript = 218;
// In registration order.
constexpr UINT kClassScripts[] = {kApplicationScript, kExtenderScript};

// The AppID the class keys name; no key of its own is written.
constexpr const char16_t* kAppId = u"{374E29EA-DE06-4BA5-82F3-046B9AC2D289}";

// The full path of the module file; a path that does not fit the platform's
// path buffer is refused rather than cut, because a cut path names another
// file.
HRESULT ModulePath(std::u16string& path) {
  const char* ansi = ModuleFullPath(ModuleInstance());
  if (ansi == nullptr) return HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER);
  path = ToWide(ansi);
  return path.empty() ? E_OUTOFMEMORY : S_OK;
}

// The path as the scripts quote it: every single quote doubled.
std::u16string QuotedForScript(const std::u16string& path) {
  std::u16string quoted;
  quoted.reserve(path.size() + 8);
  for (char16_t c : path) {
    quoted.push_back(c);
    if (c == u'\'') quoted.push_back(u'\'');
  }
  return quoted;
}

HRESULT RunClassScripts(const std::u16string& path, BOOL doRegister) {
  const std::u16string module = QuotedForScript(path);
  const _ATL_REGMAP_ENTRY replacements[] = {{u"MODULE", module.c_str()}, {u"APPID", kAppId}, {nullptr, nullptr}};
  for (UINT script : kClassScripts) {
    const HRESULT hr = UpdateRegistryFromResource(ModuleInstance(), script, doRegister, replacements);
    if (FAILED(hr)) return hr;
  }
  return S_OK;
}

// The library from the module file, else from the ".tlb" file beside it;
// loadedFrom is the path it was loaded from.
HRESULT LoadModuleTypeLibrary(const std::u16string& path, standin::ComPtr<ITypeLib>& library,
                              std::u16string& loadedFrom) {
  HRESULT hr = LoadTypeLib(path.c_str(), library.put());
  if (SUCCEEDED(hr)) {
    loadedFrom = path;
    return hr;
  }
  // The extension is what follows the last dot of the file name.
  const std::size_t slash = path.find_last_of(u"\\/:");
  const std::size_t dot = path.find_last_of(u'.');
  std::u16string beside = dot != std::u16string::npos && (slash == std::u16string::npos || dot > slash)
                              ? path.substr(0, dot)
                              : path;
  beside += u".tlb";
  hr = LoadTypeLib(beside.c_str(), library.put());
  if (SUCCEEDED(hr)) loadedFrom = beside;
  return hr;
}

HRESULT RegisterTypeLibrary(const std::u16string& path) {
  standin::ComPtr<ITypeLib> library;
  std::u16string loadedFrom;
  if (const HRESULT hr = LoadModuleTypeLibrary(path, library, loadedFrom); FAILED(hr)) return hr;
  // The help folder is the module's: the path up to its last separator.
  const std::size_t separator = path.find_last_of(u"\\/:");
  const std::u16string helpDirectory = separator != std::u16string::npos ? path.substr(0, separator + 1) : u"";
  return RegisterTypeLib(library.get(), loadedFrom.c_str(), helpDirectory.empty() ? nullptr : helpDirectory.c_str());
}

HRESULT UnregisterTypeLibrary(const std::u16string& path) {
  standin::ComPtr<ITypeLib> library;
  std::u16string loadedFrom;
  if (const HRESULT hr = LoadModuleTypeLibrary(path, library, loadedFrom); FAILED(hr)) return hr;
  TLIBATTR* attributes = nullptr;
  if (const HRESULT hr = library->GetLibAttr(&attributes); FAILED(hr)) return hr;
  const HRESULT hr = UnRegisterTypeLib(attributes->guid, attributes->wMajorVerNum, attributes->wMinorVerNum,
                                       attributes->lcid, attributes->syskind);
  library->ReleaseTLibAttr(attributes);
  return hr;
}

HRESULT Register(BOOL doRegister) {
  std::u16string path;
  if (const HRESULT hr = ModulePath(path); FAILED(hr)) return hr;
  if (const HRESULT hr = RunClassScripts(path, doRegister); FAILED(hr)) return hr;
  return doRegister ? RegisterTypeLibrary(path) : UnregisterTypeLibrary(path);
}

}  // namespace

}  // namespace vistamere

VISTAMERE_EXPORT HRESULT DllRegisterServer() noexcept {
  try {
    return vistamere::Register(TRUE);
  } catch (...) {
    return E_OUTOFMEMORY;
  }
}

VISTAMERE_EXPORT HRESULT DllUnregisterServer() noexcept {
  try {
    return vistamere::Register(FALSE);
  } catch (...) {
    return E_OUTOFMEMORY;
  }
}
