// The DXF class service: registrations by DXF name and demand loading from
// the manifest beside the platform's libraries.
#include "cad/db/dxf_class_service.h"

#include <dlfcn.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unordered_map>

#include "cad/rx/dynamic_linker.h"
#include "cad/rx/host_profile.h"
#include "cad/rx/rx_dictionary.h"

namespace standin {

namespace {

struct Registration {
  std::string className;
  DxfRecordKind kind;
};

struct DemandLoad {
  std::string moduleFile;
  int firstRelease = 0;
};

struct ServiceState {
  std::unordered_map<std::string, Registration> classes;
  // Read once, on the first demand.
  bool manifestRead = false;
  std::unordered_map<std::string, DemandLoad> demandLoads;
  std::map<std::string, std::string> paths;
};

ServiceState& state() {
  // Lives as long as the process, as the class dictionary does.
  static auto* s_state = new ServiceState();
  return *s_state;
}

std::string library_folder() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&demandLoadDxfClass), &info) == 0 || info.dli_fname == nullptr) return ".";
  std::string path = info.dli_fname;
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

void read_manifest(ServiceState& s) {
  s.manifestRead = true;
  std::ifstream in(library_folder() + "/optional_modules.txt");
  std::string line;
  while (std::getline(in, line)) {
    if (const std::size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream fields(line);
    DemandLoad entry;
    if (!(fields >> entry.moduleFile >> entry.firstRelease)) continue;
    for (std::string name; fields >> name;) s.demandLoads.emplace(name, entry);
  }
}

}  // namespace

bool registerDxfClass(const char* dxfName, const char* className, DxfRecordKind kind) {
  if (dxfName == nullptr || *dxfName == '\0' || className == nullptr || *className == '\0') return false;
  auto [it, inserted] = state().classes.try_emplace(dxfName, Registration{className, kind});
  return inserted || it->second.className == className;
}

void unregisterDxfClass(const char* dxfName) {
  if (dxfName != nullptr) state().classes.erase(dxfName);
}

const char* dxfClassName(const char* dxfName, DxfRecordKind* kind) {
  if (dxfName == nullptr) return nullptr;
  auto found = state().classes.find(dxfName);
  if (found == state().classes.end()) return nullptr;
  if (kind != nullptr) *kind = found->second.kind;
  return found->second.className.c_str();
}

const char* demandLoadModulePath(const char* moduleFile) {
  // One string per name, so that every pointer handed out stays valid.
  ServiceState& s = state();
  const std::string name = moduleFile != nullptr ? moduleFile : "";
  auto it = s.paths.find(name);
  if (it == s.paths.end()) it = s.paths.emplace(name, library_folder() + "/" + name).first;
  return it->second.c_str();
}

bool demandLoadDxfClass(const char* dxfName) {
  if (dxfName == nullptr) return false;
  ServiceState& s = state();
  if (s.classes.count(dxfName) != 0) return true;
  if (!s.manifestRead) read_manifest(s);
  auto entry = s.demandLoads.find(dxfName);
  if (entry == s.demandLoads.end() || hostRelease() < entry->second.firstRelease) return false;
  AcRxDynamicLinker* linker = acrxDynamicLinker;
  if (linker == nullptr || !linker->loadModule(demandLoadModulePath(entry->second.moduleFile.c_str()), false))
    return false;
  return s.classes.count(dxfName) != 0;
}

}  // namespace standin
