// SELECT and ERASE, ARXLOAD and ARXUNLOAD.
#include "cad/ed/host_commands.h"

#include <cstdint>
#include <string>

#include "cad/base/ads_types.h"
#include "cad/db/entities/entity.h"
#include "cad/db/objects/object.h"
#include "cad/ed/command_line.h"
#include "cad/ed/command_processor.h"
#include "cad/ed/get_input.h"
#include "cad/ed/selection.h"
#include "cad/rx/dynamic_linker.h"

namespace standin {
namespace {

// The selection becomes the 'Previous' set; nothing else happens.
void select_command() {
  ads_name ss;
  if (acedSSGet(nullptr, nullptr, nullptr, nullptr, ss) == RTNORM) acedSSFree(ss);
}

void erase_command() {
  ads_name ss;
  if (acedSSGet(nullptr, nullptr, nullptr, nullptr, ss) != RTNORM) return;
  std::int32_t length = 0;
  acedSSLength(ss, &length);
  for (std::int32_t i = 0; i < length; ++i) {
    ads_name name;
    AcDbObjectId id;
    AcDbEntity* entity = nullptr;
    if (acedSSName(ss, i, name) != RTNORM || acdbGetObjectId(id, name) != Acad::eOk) continue;
    if (acdbOpenAcDbEntity(entity, id, AcDb::kForWrite) != Acad::eOk) continue;
    entity->erase();
    entity->close();
  }
  acedSSFree(ss);
}

// The file name answered at a prompt, without blanks or quotes around it;
// "" when nothing usable was answered.
std::string ask_file_name(const char* prompt) {
  char answer[kInputResultSize];
  if (acedGetString(1, prompt, answer) != RTNORM) return "";
  std::string name = answer;
  const std::size_t first = name.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  name = name.substr(first, name.find_last_not_of(' ') - first + 1);
  if (name.size() >= 2 && name.front() == '"' && name.back() == '"') name = name.substr(1, name.size() - 2);
  return name;
}

void arxload_command() {
  const std::string name = ask_file_name(kArxLoadPrompt);
  AcRxDynamicLinker* linker = acrxDynamicLinker;
  if (name.empty() || linker == nullptr) return;
  if (linker->isModuleLoaded(name.c_str())) {
    acutPrintf("\n%s is already loaded.", name.c_str());
    return;
  }
  linker->loadModule(name.c_str(), true, true);
}

void arxunload_command() {
  const std::string name = ask_file_name(kArxUnloadPrompt);
  AcRxDynamicLinker* linker = acrxDynamicLinker;
  if (name.empty() || linker == nullptr) return;
  if (linker->unloadModule(name.c_str(), true, true)) acutPrintf("\n%s successfully unloaded.", name.c_str());
}

// Once the editor is loaded, the dynamic linker reports on the command
// line.
[[maybe_unused]] const bool s_linkerPrinterReady = [] {
  setLinkerMessagePrinter([](const char* text) { acutPrintf("%s", text); });
  return true;
}();

}  // namespace

void addHostEditCommands() {
  addCommand({kHostCommandGroup, "SELECT", "SELECT", ACRX_CMD_USEPICKSET, select_command, true});
  addCommand({kHostCommandGroup, "ERASE", "ERASE", ACRX_CMD_USEPICKSET, erase_command, true});
}

void addHostModuleCommands() {
  addCommand({kHostCommandGroup, "ARXLOAD", "ARXLOAD", 0, arxload_command, true});
  addCommand({kHostCommandGroup, "ARXUNLOAD", "ARXUNLOAD", 0, arxunload_command, true});
}

}  // namespace standin
