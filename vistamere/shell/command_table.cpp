// The command table: names from the string table, registration with the
// host's command stack and removal at unload.
#include "shell/command_table.h"

#include <array>

#include "host/module_strings.h"
#include "shell/commands.h"
#include "shell/uninstall.h"

namespace vistamere {

namespace {

constexpr UINT kGroupNameId = 16;

struct Table {
  std::string group;
  std::array<CommandEntry, 5> entries{{
      {22, 23, false, &UninstallCommand, {}, {}, false},
      {20, 21, false, &VistamereStartCommand, {}, {}, false},
      {18, 19, false, &PeekCommand, {}, {}, false},
      {16, 17, true, &OptionsCommand, {}, {}, false},
      {16, 17, false, &SettingsCommand, {}, {}, false},
  }};
};

Table& TheTable() {
  static Table table;
  return table;
}

std::string CommandName(UINT id, bool dashed) {
  std::string name = dashed ? "-" : "";
  return name + LoadModuleString(id);
}

AcEdCommandStack* CommandStack() { return acedRegCmds; }

}  // namespace

const char* CommandGroupName() { return TheTable().group.c_str(); }

std::span<const CommandEntry> CommandTable() { return TheTable().entries; }

void LoadCommandNames() {
  Table& table = TheTable();
  table.group = LoadModuleString(kGroupNameId);
  for (CommandEntry& entry : table.entries) {
    entry.globalName = CommandName(entry.globalNameId, entry.dashed);
    entry.localName = CommandName(entry.localNameId, entry.dashed);
  }
}

int RegisterCommands(HINSTANCE resource) {
  AcEdCommandStack* stack = CommandStack();
  if (stack == nullptr) return 0;
  int added = 0;
  for (CommandEntry& entry : TheTable().entries) {
    if (entry.registered) continue;
    entry.registered =
        stack->addCommand(CommandGroupName(), entry.globalName.c_str(), entry.localName.c_str(), ACRX_CMD_TRANSPARENT,
                          entry.function, nullptr, -1, resource, nullptr) == Acad::eOk;
    if (entry.registered) ++added;
  }
  return added;
}

void RemoveCommands() {
  AcEdCommandStack* stack = CommandStack();
  if (stack == nullptr) return;
  for (CommandEntry& entry : TheTable().entries) {
    if (!entry.registered) continue;
    (void)stack->removeCmd(CommandGroupName(), entry.globalName.c_str());
    entry.registered = false;
  }
}

}  // namespace vistamere
