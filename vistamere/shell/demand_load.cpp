// Demand-load registration: the application key's Loader, Description,
// LoadCtrls and Commands (release 16), or the DemandLoad key that RegPath
// names (release 15).
#include "shell/demand_load.h"

#include <string>

#include "core/module_file.h"
#include "core/registry_key.h"
#include "core/vistamere_app.h"
#include "host/host_environment.h"
#include "host/host_release.h"
#include "host/module_strings.h"

namespace vistamere {

namespace {

constexpr UINT kDescriptionText = 3;
constexpr UINT kGroupNameText = 16;
// The initial LoadCtrls: load at start-up (2), when a listed command is
// invoked (4) and on request (8).
constexpr DWORD kInitialLoadCtrls = 14;

// The command names the host is told about, in writing order: global and
// local name of Vistamere, of -Vistamere, of Peek and of VistamereStart.
// VistamereUninstall is left out: typing it should never load the module.
void WriteCommandNames(RegistryKey& commands) {
  const std::string vistamere = LoadModuleString(16);
  const std::string vistamereLocal = LoadModuleString(17);
  const std::string names[] = {
      vistamere,          vistamereLocal,     "-" + vistamere,    "-" + vistamereLocal,
      LoadModuleString(18), LoadModuleString(19), LoadModuleString(20), LoadModuleString(21),
  };
  for (const std::string& name : names) commands.WriteString(name.c_str(), name.c_str());
}

void RegisterRelease16(const char* appKeyPath, const char* modulePath) {
  FallbackRegistryKey app(appKeyPath, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, KeyCreation::kCreateIfMissing,
                          KeyAccess::kReadWrite);
  if (app.Primary().Handle() == nullptr) return;
  app.WriteString("Loader", modulePath);
  app.WriteString("Description", LoadModuleString(kDescriptionText));
  // A LoadCtrls of the user's own (even 0) stays: only a missing one is
  // written, so that AutoLoad keeps its effect.
  if (app.ValueType("LoadCtrls") == 0) app.WriteDword("LoadCtrls", kInitialLoadCtrls);
  RegistryKey commands("Commands", app.Primary().Handle(), KeyCreation::kCreateIfMissing, KeyAccess::kReadWrite);
  WriteCommandNames(commands);
}

void RegisterRelease15(const char* appKeyPath, const char* modulePath) {
  RegistryKey base(kRelease15Key, HKEY_LOCAL_MACHINE, KeyCreation::kCreateIfMissing, KeyAccess::kReadWrite);
  if (base.Handle() == nullptr) return;
  RegistryKey demandLoad(kDemandLoadKeyName, base.Handle(), KeyCreation::kCreateIfMissing, KeyAccess::kReadWrite);
  if (demandLoad.Handle() == nullptr) return;
  const std::string regPath = RegPathText(std::string(kRelease15Key) + "\\" + kDemandLoadKeyName);
  {
    RegistryKey commands("Commands", demandLoad.Handle(), KeyCreation::kCreateIfMissing, KeyAccess::kReadWrite);
    WriteCommandNames(commands);
  }
  {
    RegistryKey loader("Loader", demandLoad.Handle(), KeyCreation::kCreateIfMissing, KeyAccess::kReadWrite);
    loader.WriteString("MODULE", modulePath);
  }
  {
    RegistryKey name("Name", demandLoad.Handle(), KeyCreation::kCreateIfMissing, KeyAccess::kReadWrite);
    const std::string group = LoadModuleString(kGroupNameText);
    name.WriteString(group.c_str(), group.c_str());
  }
  RegistryKey app(appKeyPath, HKEY_LOCAL_MACHINE, KeyCreation::kCreateIfMissing, KeyAccess::kReadWrite);
  app.WriteString("RegPath", regPath.c_str());
}

}  // namespace

std::string RegPathText(const std::string& path) { return "\\\\HKEY_LOCAL_MACHINE\\" + path; }

void VistamereApp::RegisterDemandLoad() {
  ModuleResourceScope resources;
  // A path that does not fit the host's 260 characters is not registered:
  // a cut path would name another file.
  const char* found = ModuleFullPath(ModuleInstance());
  if (found == nullptr) return;
  const std::string modulePath = found;
  if (kHostRelease == 16) {
    RegisterRelease16(m_appKeyPath, modulePath.c_str());
  } else {
    RegisterRelease15(m_appKeyPath, modulePath.c_str());
  }
}

}  // namespace vistamere
