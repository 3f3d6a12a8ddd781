// SELECT and ERASE.
#include "cad/ed/host_commands.h"

#include <cstdint>

#include "cad/base/ads_types.h"
#include "cad/db/entities/entity.h"
#include "cad/db/objects/object.h"
#include "cad/ed/command_processor.h"
#include "cad/ed/selection.h"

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

}  // namespace

void addHostEditCommands() {
  addCommand({kHostCommandGroup, "SELECT", "SELECT", ACRX_CMD_USEPICKSET, select_command, true});
  addCommand({kHostCommandGroup, "ERASE", "ERASE", ACRX_CMD_USEPICKSET, erase_command, true});
}

}  // namespace standin
