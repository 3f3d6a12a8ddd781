// Modules over the dynamic loader. Each LoadLibraryA reference holds one
// dlopen reference, so the loader's own count and ours fall to zero
// together; DllMain runs around the loader's static initialisation and
// destruction, as the Win32 loader orders them.
#include "win32/module.h"

#include "win32/internal/guard.h"
#include "win32/internal/loaded_objects.h"
#include "win32/internal/resource_cache.h"
#include "win32/last_error.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <link.h>
#include <map>
#include <optional>
#include <strings.h>

namespace {

using standin::internal::LoadedObject;

struct ModuleRecord {
  void* dl = nullptr;
  unsigned references = 0;
  std::string path;
  // Null when the module has none, and for an object that was already in
  // the process before LoadLibraryA named it (it was never attached).
  DllMainFn dllMain = nullptr;
};

// Never destroyed: a module may call FreeLibrary from its own static
// destruction during the process's exit.
std::map<std::uintptr_t, ModuleRecord>& modules() {
  static auto* s_modules = new std::map<std::uintptr_t, ModuleRecord>;
  return *s_modules;
}

struct ProgramIdentity {
  std::string name;
  std::map<std::string, FARPROC> exports;
};

ProgramIdentity& program() {
  static auto* s_program = new ProgramIdentity;
  return *s_program;
}

bool is_program_name(const char* name) {
  const std::string& wanted = program().name;
  if (wanted.empty() || std::strchr(name, '/') || std::strlen(name) != wanted.size()) {
    return false;
  }
  return strcasecmp(name, wanted.c_str()) == 0;
}

std::string& last_load_error() {
  static auto* s_error = new std::string;
  return *s_error;
}

std::uintptr_t handle_value(HMODULE module) { return reinterpret_cast<std::uintptr_t>(module); }
HMODULE as_handle(std::uintptr_t base) { return reinterpret_cast<HMODULE>(base); }

// A name with a directory becomes absolute, so that the loader keeps (and
// GetModuleFileNameA reports) a full path; a bare name is left to the
// loader's search.
std::string path_for_loader(const char* name) {
  if (!std::strchr(name, '/')) {
    return name;
  }
  char resolved[PATH_MAX];
  return realpath(name, resolved) ? std::string(resolved) : std::string(name);
}

std::uintptr_t base_of(void* dl) {
  link_map* map = nullptr;
  if (dlinfo(dl, RTLD_DI_LINKMAP, &map) != 0 || !map) {
    return 0;
  }
  const auto object = standin::internal::object_containing(map->l_ld);
  return object ? object->base : 0;
}

// An export defined in the object at base itself; dlsym alone would also
// find one in a library the object links.
void* own_symbol(void* dl, std::uintptr_t base, const char* name) {
  void* symbol = dlsym(dl, name);
  if (!symbol) {
    return nullptr;
  }
  const auto object = standin::internal::object_containing(symbol);
  return object && object->base == base ? symbol : nullptr;
}

BOOL call_dll_main(DllMainFn dllMain, std::uintptr_t base, DWORD reason) noexcept {
  try {
    return dllMain(as_handle(base), reason, nullptr);
  } catch (...) {
    return FALSE;
  }
}

std::optional<LoadedObject> object_of(HMODULE module) {
  if (!module) {
    const auto objects = standin::internal::loaded_objects();
    return objects.empty() ? std::nullopt : std::optional<LoadedObject>(objects.front());
  }
  return standin::internal::object_at_base(handle_value(module));
}

std::string file_name_of(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

HMODULE load_library(LPCSTR fileName) {
  if (!fileName || !*fileName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (is_program_name(fileName)) {
    const auto object = object_of(nullptr);
    return object ? as_handle(object->base) : nullptr;
  }
  const std::string path = path_for_loader(fileName);
  void* existing = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
  void* dl = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (existing) {
    dlclose(existing);
  }
  if (!dl) {
    const char* message = dlerror();
    last_load_error() = message ? message : "cannot load " + path;
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  const std::uintptr_t base = base_of(dl);
  if (base == 0) {
    dlclose(dl);
    last_load_error() = "cannot find the load base of " + path;
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  if (auto found = modules().find(base); found != modules().end()) {
    ++found->second.references;
    return as_handle(base);
  }
  ModuleRecord record;
  record.dl = dl;
  record.references = 1;
  const auto object = standin::internal::object_at_base(base);
  record.path = object ? standin::internal::object_path(*object) : path;
  if (!existing) {
    record.dllMain = reinterpret_cast<DllMainFn>(own_symbol(dl, base, "DllMain"));
  }
  const DllMainFn dllMain = record.dllMain;
  modules().emplace(base, std::move(record));
  if (dllMain && !call_dll_main(dllMain, base, DLL_PROCESS_ATTACH)) {
    // Win32 detaches a module that refused to attach before unloading it.
    call_dll_main(dllMain, base, DLL_PROCESS_DETACH);
    modules().erase(base);
    dlclose(dl);
    standin::internal::forget_module_resources(as_handle(base));
    SetLastError(ERROR_DLL_INIT_FAILED);
    return nullptr;
  }
  return as_handle(base);
}

HMODULE load_library_ex(LPCSTR fileName, HANDLE file, DWORD flags) {
  if (file || !fileName || !*fileName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (flags == 0) {
    return LoadLibraryA(fileName);
  }
  if (flags != LOAD_LIBRARY_AS_DATAFILE) {
    SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
    return nullptr;
  }
  DWORD error = ERROR_SUCCESS;
  HMODULE module = standin::internal::open_data_file(path_for_loader(fileName), error);
  if (!module) {
    SetLastError(error);
  }
  return module;
}

BOOL free_library(HMODULE module) {
  if (standin::internal::close_data_file(module)) {
    return TRUE;
  }
  const std::uintptr_t base = handle_value(module);
  auto found = modules().find(base);
  if (found == modules().end()) {
    if (module && standin::internal::object_at_base(base)) {
      return TRUE;
    }
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  void* dl = found->second.dl;
  if (--found->second.references > 0) {
    dlclose(dl);
    return TRUE;
  }
  if (const DllMainFn dllMain = found->second.dllMain) {
    call_dll_main(dllMain, base, DLL_PROCESS_DETACH);
  }
  modules().erase(base);
  dlclose(dl);
  standin::internal::forget_module_resources(module);
  return TRUE;
}

FARPROC get_proc_address(HMODULE module, LPCSTR procName) {
  const auto object = standin::internal::is_data_file(module) ? std::nullopt : object_of(module);
  if (!object) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  if (!procName || IS_INTRESOURCE(procName)) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  void* dl =
      object->isMainProgram ? dlopen(nullptr, RTLD_NOW) : dlopen(object->loaderName.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (!dl) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  void* symbol = own_symbol(dl, object->base, procName);
  dlclose(dl);
  if (!symbol && object->isMainProgram) {
    const auto found = program().exports.find(procName);
    if (found != program().exports.end()) {
      return found->second;
    }
  }
  if (!symbol) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  return reinterpret_cast<FARPROC>(symbol);
}

HMODULE get_module_handle(LPCSTR moduleName) {
  if (!moduleName) {
    const auto object = object_of(nullptr);
    return object ? as_handle(object->base) : nullptr;
  }
  if (is_program_name(moduleName)) {
    return get_module_handle(nullptr);
  }
  const bool hasDirectory = std::strchr(moduleName, '/') != nullptr;
  const std::string wanted = hasDirectory ? path_for_loader(moduleName) : std::string(moduleName);
  for (const LoadedObject& object : standin::internal::loaded_objects()) {
    const std::string path = standin::internal::object_path(object);
    if (!path.empty() && (hasDirectory ? path == wanted : file_name_of(path) == wanted)) {
      return as_handle(object.base);
    }
  }
  SetLastError(ERROR_MOD_NOT_FOUND);
  return nullptr;
}

DWORD get_module_file_name(HMODULE module, LPSTR fileName, DWORD size) {
  const auto object = standin::internal::is_data_file(module) ? std::nullopt : object_of(module);
  if (!object) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return 0;
  }
  if (size == 0 || !fileName) {
    SetLastError(fileName || size == 0 ? ERROR_INSUFFICIENT_BUFFER : ERROR_INVALID_PARAMETER);
    return 0;
  }
  const auto found = modules().find(object->base);
  const std::string path = found != modules().end() ? found->second.path : standin::internal::object_path(*object);
  if (path.size() < size) {
    std::memcpy(fileName, path.c_str(), path.size() + 1);
    return static_cast<DWORD>(path.size());
  }
  std::memcpy(fileName, path.data(), size - 1);
  fileName[size - 1] = '\0';
  SetLastError(ERROR_INSUFFICIENT_BUFFER);
  return size;
}

}  // namespace

namespace standin {

std::string LastLoadError() { return last_load_error(); }

void SetProgramModuleName(const std::string& name) { program().name = name; }

void SetProgramExport(const std::string& name, FARPROC address) {
  if (address) {
    program().exports[name] = address;
  } else {
    program().exports.erase(name);
  }
}

}  // namespace standin

extern "C" {

HMODULE LoadLibraryA(LPCSTR fileName) {
  return standin::internal::guarded(nullptr, [&] { return load_library(fileName); });
}

HMODULE LoadLibraryExA(LPCSTR fileName, HANDLE file, DWORD flags) {
  return standin::internal::guarded(nullptr, [&] { return load_library_ex(fileName, file, flags); });
}

BOOL FreeLibrary(HMODULE module) {
  return standin::internal::guarded(FALSE, [&] { return free_library(module); });
}

FARPROC GetProcAddress(HMODULE module, LPCSTR procName) {
  return standin::internal::guarded(nullptr, [&] { return get_proc_address(module, procName); });
}

HMODULE GetModuleHandleA(LPCSTR moduleName) {
  return standin::internal::guarded(nullptr, [&] { return get_module_handle(moduleName); });
}

DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size) {
  return standin::internal::guarded(0, [&] { return get_module_file_name(module, fileName, size); });
}

}  // extern "C"
