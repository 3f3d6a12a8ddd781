// The module's commands as the host's command stack knows them: group,
// global and local names from the string table, flags and functions.
//
//   LoadCommandNames();               // on the initialisation message
//   RegisterCommands(moduleInstance); // every entry, in table order
//   ...
//   RemoveCommands();                 // on the unload message
#pragma once

#include <span>
#include <string>

#include "host/host.h"

namespace vistamere {

struct CommandEntry {
  // String-table ids of the global and the local name.
  UINT globalNameId;
  UINT localNameId;
  // The name is "-" followed by the loaded text.
  bool dashed;
  AcRxFunctionPtr function;
  // Filled by LoadCommandNames.
  std::string globalName;
  std::string localName;
  // The host's command stack holds this entry now.
  bool registered = false;
};

// The command group (string 16), "" before LoadCommandNames.
const char* CommandGroupName();
// The table, in registration order.
std::span<const CommandEntry> CommandTable();

// Sets the group and every entry's names from the module's string table.
void LoadCommandNames();
// Adds every entry to the host's command stack, transparent, with resource
// as the commands' resource handle. An entry the stack refuses is left out;
// the others are still added. Returns how many were added.
int RegisterCommands(HINSTANCE resource);
// Removes every entry RegisterCommands added from the host's command stack,
// by group and global name; a command of the same name that the stack held
// before is not touched.
void RemoveCommands();

}  // namespace vistamere
