// The dynamic linker: module loading and unloading with entry-point messages,
// application locks and dynamic-linker reactors.
#include "cad/rx/dynamic_linker.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <climits>

#include "cad/rx/host_profile.h"
#include "cad/rx/rx_class.h"
#include "cad/rx/rx_dictionary.h"
#include "win32/module.h"

ACRX_NO_CONS_DEFINE_MEMBERS(AcRxDLinkerReactor, AcRxObject)
ACRX_NO_CONS_DEFINE_MEMBERS(AcRxDynamicLinker, AcRxObject)

AcRxDLinkerReactor::~AcRxDLinkerReactor() = default;
void AcRxDLinkerReactor::rxAppWillBeLoaded(const ACHAR*) {}
void AcRxDLinkerReactor::rxAppLoaded(const ACHAR*) {}
void AcRxDLinkerReactor::rxAppLoadAborted(const ACHAR*) {}
void AcRxDLinkerReactor::rxAppWillBeUnloaded(const ACHAR*) {}
void AcRxDLinkerReactor::rxAppUnloaded(const ACHAR*) {}
void AcRxDLinkerReactor::rxAppUnloadAborted(const ACHAR*) {}

struct AcRxDynamicLinker::Module {
  std::string path;
  HMODULE handle = nullptr;
  AcRxEntryPointFn entry = nullptr;
  mutable bool locked = true;
};

namespace {

// Modules are known by their full path, so that "a.arx" and "./a.arx" are
// one module.
std::string canonical_path(const ACHAR* fileName) {
  char resolved[PATH_MAX];
  if (fileName != nullptr && realpath(fileName, resolved) != nullptr) return resolved;
  return fileName != nullptr ? fileName : "";
}

}  // namespace

AcRxDynamicLinker::AcRxDynamicLinker() = default;

AcRxDynamicLinker::~AcRxDynamicLinker() {
  for (Module* m : m_modules) delete m;
}

AcRxDynamicLinker::Module* AcRxDynamicLinker::find(const ACHAR* fileName) const {
  const std::string path = canonical_path(fileName);
  for (Module* m : m_modules)
    if (m->path == path) return m;
  return nullptr;
}

AcRxDynamicLinker::Module* AcRxDynamicLinker::findByAppId(void* appId) const {
  for (Module* m : m_modules)
    if (m == appId) return m;
  return nullptr;
}

template <typename Callback>
void AcRxDynamicLinker::notify(Callback callback, const ACHAR* name) {
  // A reactor may add or remove reactors (itself included) while it is
  // called: work on a snapshot and skip those removed in the meantime.
  const std::vector<AcRxDLinkerReactor*> snapshot = m_reactors;
  for (AcRxDLinkerReactor* reactor : snapshot) {
    if (std::find(m_reactors.begin(), m_reactors.end(), reactor) == m_reactors.end()) continue;
    (reactor->*callback)(name);
  }
}

bool AcRxDynamicLinker::loadModule(const ACHAR* fileName, bool printIt, bool) {
  if (fileName == nullptr || *fileName == '\0') return false;
  if (find(fileName) != nullptr) return true;
  const std::string path = canonical_path(fileName);
  const ACHAR* name = path.c_str();
  notify(&AcRxDLinkerReactor::rxAppWillBeLoaded, name);

  auto fail = [&](const char* why, HMODULE handle) {
    if (handle != nullptr) FreeLibrary(handle);
    if (printIt) std::fprintf(stderr, "Unable to load %s: %s\n", name, why);
    notify(&AcRxDLinkerReactor::rxAppLoadAborted, name);
    return false;
  };

  HMODULE handle = LoadLibraryA(name);
  if (handle == nullptr) return fail("the file cannot be loaded", nullptr);
  auto version = reinterpret_cast<AcRxGetApiVersionFn>(GetProcAddress(handle, "acrxGetApiVersion"));
  if (version == nullptr || version() != standin::hostApiVersion())
    return fail("the module is built for another host release", handle);
  auto entry = reinterpret_cast<AcRxEntryPointFn>(GetProcAddress(handle, "acrxEntryPoint"));
  if (entry == nullptr) return fail("the module has no entry point", handle);

  auto* module = new Module{path, handle, entry};
  m_modules.push_back(module);
  if (dispatch(module, AcRx::kInitAppMsg, module) == AcRx::kRetError) {
    m_modules.erase(std::find(m_modules.begin(), m_modules.end(), module));
    delete module;
    return fail("the module refused to initialise", handle);
  }
  notify(&AcRxDLinkerReactor::rxAppLoaded, name);
  return true;
}

bool AcRxDynamicLinker::unloadModule(const ACHAR* fileName, bool printIt, bool) {
  Module* module = find(fileName);
  if (module == nullptr) return false;
  if (module->locked) {
    if (printIt) std::fprintf(stderr, "Unable to unload %s: it is locked\n", module->path.c_str());
    return false;
  }
  const std::string name = module->path;
  notify(&AcRxDLinkerReactor::rxAppWillBeUnloaded, name.c_str());
  if (dispatch(module, AcRx::kUnloadAppMsg, module) == AcRx::kRetError) {
    notify(&AcRxDLinkerReactor::rxAppUnloadAborted, name.c_str());
    return false;
  }
  m_modules.erase(std::find(m_modules.begin(), m_modules.end(), module));
  HMODULE handle = module->handle;
  delete module;
  FreeLibrary(handle);
  notify(&AcRxDLinkerReactor::rxAppUnloaded, name.c_str());
  return true;
}

bool AcRxDynamicLinker::unlockApplication(void* appId) const {
  Module* module = findByAppId(appId);
  if (module == nullptr) return false;
  module->locked = false;
  return true;
}

bool AcRxDynamicLinker::lockApplication(void* appId) const {
  Module* module = findByAppId(appId);
  if (module == nullptr) return false;
  module->locked = true;
  return true;
}

bool AcRxDynamicLinker::isApplicationLocked(const ACHAR* fileName) const {
  const Module* module = find(fileName);
  return module != nullptr && module->locked;
}

bool AcRxDynamicLinker::isModuleLoaded(const ACHAR* fileName) const {
  return find(fileName) != nullptr;
}

void* AcRxDynamicLinker::appIdOf(const ACHAR* fileName) const { return find(fileName); }

std::vector<std::string> AcRxDynamicLinker::loadedModules() const {
  std::vector<std::string> names;
  for (const Module* m : m_modules) names.push_back(m->path);
  return names;
}

void AcRxDynamicLinker::sendMessageToAll(AcRx::AppMsgCode msg, void* pkt) {
  // A module may unload others while it handles the message.
  const std::vector<Module*> snapshot = m_modules;
  for (Module* m : snapshot) {
    if (std::find(m_modules.begin(), m_modules.end(), m) == m_modules.end()) continue;
    dispatch(m, msg, pkt);
  }
}

void AcRxDynamicLinker::unloadAllOnExit() {
  // Newest first. A module that refuses (its classes still have instances,
  // say) keeps its code mapped: unmapping it would leave those objects with
  // a virtual table that is gone. It stays loaded, so a later call (after
  // the documents holding its objects have closed) can unload it.
  const std::vector<Module*> snapshot(m_modules.rbegin(), m_modules.rend());
  for (Module* module : snapshot) {
    if (std::find(m_modules.begin(), m_modules.end(), module) == m_modules.end()) continue;
    const std::string name = module->path;
    notify(&AcRxDLinkerReactor::rxAppWillBeUnloaded, name.c_str());
    if (dispatch(module, AcRx::kUnloadAppMsg, module) == AcRx::kRetError) {
      notify(&AcRxDLinkerReactor::rxAppUnloadAborted, name.c_str());
      continue;
    }
    m_modules.erase(std::find(m_modules.begin(), m_modules.end(), module));
    HMODULE handle = module->handle;
    delete module;
    FreeLibrary(handle);
    notify(&AcRxDLinkerReactor::rxAppUnloaded, name.c_str());
  }
}

AcRx::AppRetCode AcRxDynamicLinker::dispatch(Module* module, AcRx::AppMsgCode msg, void* pkt) {
  // The name is copied: the module's record may go while its entry point runs.
  struct Running {
    std::vector<std::string>& names;
    ~Running() { names.pop_back(); }
  } running{m_running};
  m_running.push_back(module->path);
  return module->entry(msg, pkt);
}

const ACHAR* AcRxDynamicLinker::standinRunningModule() const {
  return m_running.empty() ? nullptr : m_running.back().c_str();
}

AcRx::AppRetCode AcRxDynamicLinker::standinSendMessage(const ACHAR* fileName, AcRx::AppMsgCode msg, void* pkt) {
  Module* module = find(fileName);
  return module != nullptr ? dispatch(module, msg, pkt) : AcRx::kRetError;
}

void AcRxDynamicLinker::addReactor(AcRxDLinkerReactor* reactor) {
  if (reactor == nullptr) return;
  if (std::find(m_reactors.begin(), m_reactors.end(), reactor) == m_reactors.end())
    m_reactors.push_back(reactor);
}

void AcRxDynamicLinker::removeReactor(AcRxDLinkerReactor* reactor) {
  m_reactors.erase(std::remove(m_reactors.begin(), m_reactors.end(), reactor), m_reactors.end());
}

namespace {
AcRxDynamicLinker* linker() { return acrxDynamicLinker; }
}  // namespace

bool acrxLoadModule(const ACHAR* moduleName, bool printIt, bool asCmd) {
  AcRxDynamicLinker* l = linker();
  return l != nullptr && l->loadModule(moduleName, printIt, asCmd);
}

bool acrxUnloadModule(const ACHAR* moduleName, bool asCmd) {
  AcRxDynamicLinker* l = linker();
  return l != nullptr && l->unloadModule(moduleName, false, asCmd);
}

bool acrxUnlockApplication(void* appId) {
  AcRxDynamicLinker* l = linker();
  return l != nullptr && l->unlockApplication(appId);
}

bool acrxLockApplication(void* appId) {
  AcRxDynamicLinker* l = linker();
  return l != nullptr && l->lockApplication(appId);
}

bool acrxApplicationIsLocked(const ACHAR* moduleName) {
  AcRxDynamicLinker* l = linker();
  return l != nullptr && l->isApplicationLocked(moduleName);
}
