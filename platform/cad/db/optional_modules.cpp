// The host's optional object modules, loaded on demand through the dynamic
// linker from the folder of the platform's libraries.
#include "cad/db/optional_modules.h"

#include <dlfcn.h>

#include <map>
#include <string>

#include "cad/rx/dynamic_linker.h"
#include "cad/rx/host_profile.h"
#include "cad/rx/rx_dictionary.h"

namespace standin {

namespace {

std::string library_folder() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&optionalModulePath), &info) == 0 || info.dli_fname == nullptr) return ".";
  std::string path = info.dli_fname;
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

bool is_loaded(const char* moduleName) {
  AcRxDynamicLinker* linker = acrxDynamicLinker;
  return linker != nullptr && linker->isModuleLoaded(optionalModulePath(moduleName));
}

bool load(const char* moduleName) {
  AcRxDynamicLinker* linker = acrxDynamicLinker;
  return linker != nullptr && linker->loadModule(optionalModulePath(moduleName), false);
}

bool unload(const char* moduleName) {
  AcRxDynamicLinker* linker = acrxDynamicLinker;
  return linker != nullptr && is_loaded(moduleName) && linker->unloadModule(optionalModulePath(moduleName), false);
}

}  // namespace

const char* optionalModulePath(const char* moduleName) {
  // One string per name, so that every pointer handed out stays valid.
  static std::map<std::string, std::string> s_paths;
  const std::string name = moduleName != nullptr ? moduleName : "";
  auto it = s_paths.find(name);
  if (it == s_paths.end()) it = s_paths.emplace(name, library_folder() + "/" + name).first;
  return it->second.c_str();
}

bool loadRasterImageModule() { return load(kRasterImageModuleName); }
bool unloadRasterImageModule() { return unload(kRasterImageModuleName); }
bool isRasterImageModuleLoaded() { return is_loaded(kRasterImageModuleName); }

bool loadTableModule() {
  // Tables exist from release 16 on.
  if (hostRelease() < 16) return false;
  return load(kTableModuleName);
}
bool unloadTableModule() { return unload(kTableModuleName); }
bool isTableModuleLoaded() { return is_loaded(kTableModuleName); }

}  // namespace standin
