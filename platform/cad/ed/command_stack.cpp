// The command stack over the command processor's table, its place in the
// system registry, and the removal of an unloaded module's commands.
#include "cad/ed/command_stack.h"

#include <dlfcn.h>

#include <climits>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <tuple>

#include "cad/rx/dynamic_linker.h"
#include "cad/rx/rx_class.h"

ACRX_NO_CONS_DEFINE_MEMBERS(AcEdCommand, AcRxObject)
ACRX_NO_CONS_DEFINE_MEMBERS(AcEdCommandStack, AcRxObject)

AcEdCommand::~AcEdCommand() = default;
AcEdCommandStack::~AcEdCommandStack() = default;

AcEdCommandStack* standin_make_command_stack() { return new AcEdCommandStack(); }

namespace {

// The file a function's code lives in ("" when it is not known), so that
// an unloaded module's commands can be found.
std::string module_file_of(AcRxFunctionPtr function) {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(function), &info) == 0 || info.dli_fname == nullptr) return "";
  char resolved[PATH_MAX];
  return realpath(info.dli_fname, resolved) != nullptr ? std::string(resolved) : std::string(info.dli_fname);
}

// A command registered through the stack: group, global name, function.
using Registration = std::tuple<std::string, std::string, AcRxFunctionPtr>;

// The registrations by the file of their function.
std::map<std::string, std::set<Registration>>& commands_by_module() {
  static auto* s = new std::map<std::string, std::set<Registration>>();
  return *s;
}

// Removes what an unloaded module left registered: calling it now would
// run code that is gone.
class UnloadedModuleCommands : public AcRxDLinkerReactor {
 public:
  void rxAppUnloaded(const ACHAR* moduleName) override {
    auto& byModule = commands_by_module();
    auto it = byModule.find(moduleName != nullptr ? moduleName : "");
    if (it == byModule.end()) return;
    const auto left = std::move(it->second);
    byModule.erase(it);
    for (const auto& [group, globalName, function] : left) {
      AcEdCommand* command = standin::internal::find_group_command(group.c_str(), globalName.c_str());
      // Only the module's own: the name may have been registered again by
      // someone else since. (The module is unmapped by now: its file can no
      // longer be asked for.)
      if (command != nullptr && command->functionAddr() == function)
        standin::removeCommand(group.c_str(), globalName.c_str());
    }
  }
};

// The stack exists once the editor library is loaded, as the host's does
// before any module.
[[maybe_unused]] const bool s_stackReady = [] {
  AcEdCommand::rxInit();
  AcEdCommandStack::rxInit();
  acrxSysRegistry()->atPut("ACAD_REGISTERED_COMMANDS", standin_make_command_stack());
  if (AcRxDynamicLinker* linker = acrxDynamicLinker) linker->addReactor(new UnloadedModuleCommands());
  return true;
}();

bool is_empty(const ACHAR* text) { return text == nullptr || *text == '\0'; }

}  // namespace

Acad::ErrorStatus AcEdCommandStack::addCommand(const ACHAR* cmdGroupName, const ACHAR* cmdGlobalName,
                                               const ACHAR* cmdLocalName, Adesk::Int32 commandFlags,
                                               AcRxFunctionPtr functionAddr, AcEdUIContext* UIContext, int fcode,
                                               HINSTANCE hResourceHandle, AcEdCommand** cmdPtrRet) {
  if (is_empty(cmdGroupName) || is_empty(cmdGlobalName) || functionAddr == nullptr) return Acad::eInvalidInput;
  if (standin::internal::find_group_command(cmdGroupName, cmdGlobalName) != nullptr) return Acad::eDuplicateKey;
  standin::CommandDefinition definition;
  definition.group = cmdGroupName;
  definition.globalName = cmdGlobalName;
  definition.localName = is_empty(cmdLocalName) ? cmdGlobalName : cmdLocalName;
  definition.flags = commandFlags;
  definition.function = functionAddr;
  definition.functionAddress = functionAddr;
  definition.functionCode = fcode;
  definition.uiContext = UIContext;
  definition.resourceHandle = hResourceHandle;
  if (!standin::addCommand(std::move(definition))) return Acad::eInvalidInput;
  const std::string file = module_file_of(functionAddr);
  if (!file.empty()) commands_by_module()[file].emplace(cmdGroupName, cmdGlobalName, functionAddr);
  if (cmdPtrRet != nullptr) *cmdPtrRet = standin::internal::find_group_command(cmdGroupName, cmdGlobalName);
  return Acad::eOk;
}

Acad::ErrorStatus AcEdCommandStack::removeCmd(const ACHAR* cmdGroupName, const ACHAR* cmdGlobalName) {
  return standin::removeCommand(cmdGroupName, cmdGlobalName) ? Acad::eOk : Acad::eKeyNotFound;
}

Acad::ErrorStatus AcEdCommandStack::removeGroup(const ACHAR* groupName) {
  return standin::removeCommandGroup(groupName) > 0 ? Acad::eOk : Acad::eKeyNotFound;
}

AcEdCommand* AcEdCommandStack::lookupCmd(const ACHAR* cmdStr, bool globalFlag, bool, bool) const {
  return standin::internal::find_command_by_name(cmdStr, globalFlag);
}
