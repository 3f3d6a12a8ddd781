// The dynamic linker: module loading and unloading with entry-point messages,
// application locks and dynamic-linker reactors.
//
// Every callback (a reactor, an entry point, static initialisation inside
// LoadLibraryA) may call the linker again. Records are therefore never held
// across a callback: each is found again by its serial number afterwards,
// and a record in the middle of its load or unload cannot be removed by a
// nested call, so the record of the outer call is still there.
#include "cad/rx/dynamic_linker.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <sys/stat.h>

#include "cad/rx/host_profile.h"
#include "cad/rx/rx_class.h"
#include "cad/rx/rx_dictionary.h"
#include "win32/last_error.h"
#include "win32/module.h"

// Loads and unloads host modules, tracking each one in a heap record whose address doubles as the
// module's appId. Loading and unloading both run as a sequence of reactor notice, library or
// entry-point work, then a closing notice of success or failure. Reactors and entry points run in
// the middle of these steps and can call back in, so loops work on snapshots and positions are
// searched for again after a call. The free functions at the end forward to the linker found in
// the system registry.
ACRX_NO_CONS_DEFINE_MEMBERS(AcRxDLinkerReactor, AcRxObject)
ACRX_NO_CONS_DEFINE_MEMBERS(AcRxDynamicLinker, AcRxObject)

AcRxDLinkerReactor::~AcRxDLinkerReactor() = default;
// The default handlers do nothing, so a reactor overrides only the notices it wants.
void AcRxDLinkerReactor::rxAppWillBeLoaded(const ACHAR*) {}
void AcRxDLinkerReactor::rxAppLoaded(const ACHAR*) {}
void AcRxDLinkerReactor::rxAppLoadAborted(const ACHAR*) {}
void AcRxDLinkerReactor::rxAppWillBeUnloaded(const ACHAR*) {}
void AcRxDLinkerReactor::rxAppUnloaded(const ACHAR*) {}
void AcRxDLinkerReactor::rxAppUnloadAborted(const ACHAR*) {}

namespace {
enum class State { kLoading, kLoaded, kUnloading };
}  // namespace

struct AcRxDynamicLinker::Module {
  unsigned long long serial = 0;
  std::string path;
  HMODULE handle = nullptr;
  AcRxEntryPointFn entry = nullptr;
  State state = State::kLoading;
  // Entry-point calls in progress: its code is on the stack.
  int running = 0;
  // Command functions of the module in progress, and an unload asked for
  // meanwhile.
  int commandsRunning = 0;
  bool unloadQueued = false;
  mutable bool locked = true;
  mutable bool mdiAware = false;
};

namespace {

standin::ModuleInitializedHandler s_initializedHandler = nullptr;
standin::LinkerMessagePrinter s_printer = nullptr;

bool file_exists(const std::string& path) {
  struct stat info{};
  return stat(path.c_str(), &info) == 0;
}

// Modules are known by their full path, so that "a.arx" and "./a.arx" are
// one module.
std::string canonical_path(const std::string& fileName) {
  char resolved[PATH_MAX];
  if (realpath(fileName.c_str(), resolved) != nullptr) return resolved;
  return fileName;
}

// The file a load names: as given, or with ".arx" when only that exists.
std::string load_path(const std::string& fileName) {
  if (!file_exists(fileName) && file_exists(fileName + ".arx")) return canonical_path(fileName + ".arx");
  return canonical_path(fileName);
}

std::string_view base_name(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The host runs on a file system that ignores case in file names.
bool same_file_name(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

void print(const char* format, ...) __attribute__((format(printf, 1, 2)));
void print(const char* format, ...) {
  char text[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text + 1, sizeof text - 1, format, args);
  va_end(args);
  text[0] = '\n';
  if (s_printer != nullptr) {
    s_printer(text);
  } else {
    std::fprintf(stderr, "%s\n", text + 1);
  }
}

// Why a module cannot be unloaded now, or nullptr.
const char* busy_reason(State state, int running) {
  if (state == State::kLoading) return "it is being loaded";
  if (state == State::kUnloading) return "it is being unloaded";
  if (running > 0) return "its code is running";
  return nullptr;
}

}  // namespace

AcRxDynamicLinker::AcRxDynamicLinker() = default;

// Frees the records only. Sending kUnloadAppMsg and releasing the libraries is the work of
// unloadAllOnExit, which has to run before this.
AcRxDynamicLinker::~AcRxDynamicLinker() {
  for (Module* m : m_modules) delete m;
}

AcRxDynamicLinker::Module* AcRxDynamicLinker::find(const ACHAR* fileName) const {
  if (fileName == nullptr || *fileName == '\0') return nullptr;
  const std::string given = fileName;
  for (const std::string& candidate : {canonical_path(given), canonical_path(given + ".arx")}) {
    for (Module* m : m_modules)
      if (m->path == candidate) return m;
  }
  // A bare file name names the loaded module of that name, wherever it
  // was loaded from.
  if (given.find('/') != std::string::npos) return nullptr;
  for (Module* m : m_modules) {
    const std::string_view base = base_name(m->path);
    if (same_file_name(base, given) || same_file_name(base, given + ".arx")) return m;
  }
  return nullptr;
}

// Compares addresses and never dereferences appId, so an unknown pointer simply gives nullptr.
AcRxDynamicLinker::Module* AcRxDynamicLinker::findByAppId(void* appId) const {
  for (Module* m : m_modules)
    if (m == appId) return m;
  return nullptr;
}

AcRxDynamicLinker::Module* AcRxDynamicLinker::findBySerial(unsigned long long serial) const {
  for (Module* m : m_modules)
    if (m->serial == serial) return m;
  return nullptr;
}

AcRx::AppRetCode AcRxDynamicLinker::callEntry(unsigned long long serial, AcRx::AppMsgCode msg, void* pkt) {
  Module* module = findBySerial(serial);
  if (module == nullptr || module->entry == nullptr) return AcRx::kRetError;
  const AcRxEntryPointFn entry = module->entry;
  ++module->running;
  m_running.push_back(module->path);
  AcRx::AppRetCode result = AcRx::kRetError;
  try {
    result = entry(msg, pkt);
  } catch (...) {
    // The module's failure stays with it; the host goes on.
    result = AcRx::kRetError;
  }
  m_running.pop_back();
  if (Module* again = findBySerial(serial)) --again->running;
  return result;
}

void AcRxDynamicLinker::release(unsigned long long serial) {
  Module* module = findBySerial(serial);
  if (module == nullptr) return;
  m_modules.erase(std::find(m_modules.begin(), m_modules.end(), module));
  const HMODULE handle = module->handle;
  delete module;
  // Its static destruction may call the linker: the record is gone by now.
  if (handle != nullptr) FreeLibrary(handle);
}

template <typename Callback>
void AcRxDynamicLinker::notify(Callback callback, const ACHAR* name) {
  // A reactor may add or remove reactors (itself included) while it is
  // called: work on a snapshot and skip those removed in the meantime.
  const std::vector<AcRxDLinkerReactor*> snapshot = m_reactors;
  for (AcRxDLinkerReactor* reactor : snapshot) {
    if (std::find(m_reactors.begin(), m_reactors.end(), reactor) == m_reactors.end()) continue;
    try {
      (reactor->*callback)(name);
    } catch (...) {
      // A reactor's failure is its own; the others still hear of it.
    }
  }
}

bool AcRxDynamicLinker::loadModule(const ACHAR* fileName, bool printIt, bool) {
  if (fileName == nullptr || *fileName == '\0') return false;
  if (const Module* existing = find(fileName)) {
    if (existing->state == State::kLoaded) return true;
    if (printIt) print("Unable to load %s: %s", fileName, busy_reason(existing->state, existing->running));
    return false;
  }
  const std::string path = load_path(fileName);
  const ACHAR* name = path.c_str();

  // The record exists from here on, in its loading state: a nested load or
  // unload of the same module is refused.
  const unsigned long long serial = m_nextSerial++;
  auto* record = new Module();
  record->serial = serial;
  record->path = path;
  m_modules.push_back(record);
  notify(&AcRxDLinkerReactor::rxAppWillBeLoaded, name);

  auto fail = [&](const char* why) {
    release(serial);
    if (printIt) print("Unable to load %s: %s", fileName, why);
    notify(&AcRxDLinkerReactor::rxAppLoadAborted, name);
    return false;
  };

  const HMODULE handle = LoadLibraryA(name);
  Module* module = findBySerial(serial);
  if (module == nullptr) {
    if (handle != nullptr) FreeLibrary(handle);
    return fail("the module was removed while it loaded");
  }
  if (handle == nullptr) {
    return fail(GetLastError() == ERROR_DLL_INIT_FAILED ? "the module failed to start (DllMain)"
                                                        : "the file cannot be loaded");
  }
  module->handle = handle;
  auto version = reinterpret_cast<AcRxGetApiVersionFn>(GetProcAddress(handle, "acrxGetApiVersion"));
  if (version == nullptr || version() != standin::hostApiVersion())
    return fail("the module is built for another host release");
  auto entry = reinterpret_cast<AcRxEntryPointFn>(GetProcAddress(handle, "acrxEntryPoint"));
  if (entry == nullptr) return fail("the module has no entry point");
  module->entry = entry;

  if (callEntry(serial, AcRx::kInitAppMsg, module) == AcRx::kRetError)
    return fail("the module refused to initialise");
  if (s_initializedHandler != nullptr) s_initializedHandler(module);

  module = findBySerial(serial);
  if (module == nullptr) return fail("the module was removed while it loaded");
  module->state = State::kLoaded;
  notify(&AcRxDLinkerReactor::rxAppLoaded, name);
  return true;
}

bool AcRxDynamicLinker::unloadModule(const ACHAR* fileName, bool printIt, bool) {
  Module* module = find(fileName);
  const char* shown = fileName != nullptr ? fileName : "";
  const char* refusal = module == nullptr ? "it is not loaded" : busy_reason(module->state, module->running);
  if (refusal == nullptr && module->locked) refusal = "it is locked";
  if (refusal != nullptr) {
    if (printIt) print("Unable to unload %s: %s", shown, refusal);
    return false;
  }
  if (module->commandsRunning > 0) {
    // Its command is on the stack: the unload waits until it has returned.
    module->unloadQueued = true;
    return true;
  }
  const unsigned long long serial = module->serial;
  const std::string name = module->path;
  module->state = State::kUnloading;
  notify(&AcRxDLinkerReactor::rxAppWillBeUnloaded, name.c_str());
  if (callEntry(serial, AcRx::kUnloadAppMsg, module) == AcRx::kRetError) {
    if (Module* again = findBySerial(serial)) again->state = State::kLoaded;
    if (printIt) print("Unable to unload %s: the module refused to unload", shown);
    notify(&AcRxDLinkerReactor::rxAppUnloadAborted, name.c_str());
    return false;
  }
  release(serial);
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

// False for a module that is not loaded as well as for an unlocked one.
bool AcRxDynamicLinker::isApplicationLocked(const ACHAR* fileName) const {
  const Module* module = find(fileName);
  return module != nullptr && module->locked;
}

bool AcRxDynamicLinker::registerAppMDIAware(void* appId) const {
  Module* module = findByAppId(appId);
  if (module == nullptr) return false;
  module->mdiAware = true;
  return true;
}

bool AcRxDynamicLinker::registerAppNotMDIAware(void* appId) const {
  Module* module = findByAppId(appId);
  if (module == nullptr) return false;
  module->mdiAware = false;
  return true;
}

bool AcRxDynamicLinker::isAppMDIAware(const ACHAR* fileName) const {
  const Module* module = find(fileName);
  return module != nullptr && module->mdiAware;
}

bool AcRxDynamicLinker::isModuleLoaded(const ACHAR* fileName) const {
  const Module* module = find(fileName);
  return module != nullptr && module->handle != nullptr;
}

void* AcRxDynamicLinker::appIdOf(const ACHAR* fileName) const {
  Module* module = find(fileName);
  return module != nullptr && module->handle != nullptr ? module : nullptr;
}

std::vector<std::string> AcRxDynamicLinker::loadedModules() const {
  std::vector<std::string> names;
  for (const Module* m : m_modules)
    if (m->handle != nullptr) names.push_back(m->path);
  return names;
}

void AcRxDynamicLinker::sendMessageToAll(AcRx::AppMsgCode msg, void* pkt) {
  std::vector<unsigned long long> serials;
  for (const Module* m : m_modules)
    if (m->state == State::kLoaded) serials.push_back(m->serial);
  for (unsigned long long serial : serials) {
    const Module* module = findBySerial(serial);
    if (module != nullptr && module->state == State::kLoaded) callEntry(serial, msg, pkt);
  }
}

bool AcRxDynamicLinker::sendMessage(void* appId, AcRx::AppMsgCode msg, void* pkt) {
  const Module* module = findByAppId(appId);
  if (module == nullptr || module->state == State::kUnloading) return false;
  return callEntry(module->serial, msg, pkt) == AcRx::kRetOK;
}

const ACHAR* AcRxDynamicLinker::standinRunningModule() const {
  return m_running.empty() ? nullptr : m_running.back().c_str();
}

AcRx::AppRetCode AcRxDynamicLinker::standinSendMessage(const ACHAR* fileName, AcRx::AppMsgCode msg, void* pkt) {
  const Module* module = find(fileName);
  if (module == nullptr || module->handle == nullptr || module->state == State::kUnloading) return AcRx::kRetError;
  return callEntry(module->serial, msg, pkt);
}

unsigned long long AcRxDynamicLinker::standinEnterCommand(const ACHAR* fileName) {
  if (fileName == nullptr || *fileName == '\0') return 0;
  Module* module = nullptr;
  for (Module* m : m_modules)
    if (m->path == fileName) module = m;
  if (module == nullptr) return 0;
  ++module->commandsRunning;
  return module->serial;
}

void AcRxDynamicLinker::standinLeaveCommand(unsigned long long token) {
  Module* module = findBySerial(token);
  if (module == nullptr || module->commandsRunning == 0) return;
  if (--module->commandsRunning > 0 || !module->unloadQueued) return;
  module->unloadQueued = false;
  const std::string path = module->path;
  unloadModule(path.c_str(), false);
}

void AcRxDynamicLinker::unloadAllOnExit() {
  // Newest first. A module that refuses (its classes still have instances,
  // say) keeps its code mapped: unmapping it would leave those objects with
  // a virtual table that is gone. It stays loaded, so a later call (after
  // the documents holding its objects have closed) can unload it.
  std::vector<unsigned long long> serials;
  for (auto it = m_modules.rbegin(); it != m_modules.rend(); ++it) serials.push_back((*it)->serial);
  for (unsigned long long serial : serials) {
    Module* module = findBySerial(serial);
    if (module == nullptr || busy_reason(module->state, module->running) != nullptr) continue;
    const std::string name = module->path;
    module->state = State::kUnloading;
    notify(&AcRxDLinkerReactor::rxAppWillBeUnloaded, name.c_str());
    if (callEntry(serial, AcRx::kUnloadAppMsg, module) == AcRx::kRetError) {
      if (Module* again = findBySerial(serial)) again->state = State::kLoaded;
      notify(&AcRxDLinkerReactor::rxAppUnloadAborted, name.c_str());
      continue;
    }
    release(serial);
    notify(&AcRxDLinkerReactor::rxAppUnloaded, name.c_str());
  }
}

// A reactor is listed once however often it is added, so it hears each notice once. The linker
// does not own it: it must be removed before it is destroyed.
void AcRxDynamicLinker::addReactor(AcRxDLinkerReactor* reactor) {
  if (reactor == nullptr) return;
  if (std::find(m_reactors.begin(), m_reactors.end(), reactor) == m_reactors.end())
    m_reactors.push_back(reactor);
}

void AcRxDynamicLinker::removeReactor(AcRxDLinkerReactor* reactor) {
  m_reactors.erase(std::remove(m_reactors.begin(), m_reactors.end(), reactor), m_reactors.end());
}

namespace {
// The macro looks the linker up in the registry on every call; the wrappers below return false
// when there is none.
AcRxDynamicLinker* linker() { return acrxDynamicLinker; }
}  // namespace

bool acrxLoadModule(const ACHAR* moduleName, bool printIt, bool asCmd) {
  AcRxDynamicLinker* l = linker();
  return l != nullptr && l->loadModule(moduleName, printIt, asCmd);
}

bool acrxUnloadModule(const ACHAR* moduleName, bool asCmd) {
  AcRxDynamicLinker* l = linker();
  // Passes false for printIt, so a locked module is refused without a message.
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

bool acrxRegisterAppMDIAware(void* appId) {
  AcRxDynamicLinker* l = linker();
  return l != nullptr && l->registerAppMDIAware(appId);
}

bool acrxRegisterAppNotMDIAware(void* appId) {
  AcRxDynamicLinker* l = linker();
  return l != nullptr && l->registerAppNotMDIAware(appId);
}

namespace standin {

void setModuleInitializedHandler(ModuleInitializedHandler handler) { s_initializedHandler = handler; }

void setLinkerMessagePrinter(LinkerMessagePrinter printer) { s_printer = printer; }

}  // namespace standin
