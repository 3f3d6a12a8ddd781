// The host's product key: the registry path, under HKEY_CURRENT_USER and
// HKEY_LOCAL_MACHINE, where the running host keeps its settings and its
// demand-load application keys ("...\Applications\<name>").
//
//   std::string appKey = std::string(acrxProductKey()) + "\\Applications\\Vistamere";
#pragma once

#include "cad/base/ac_char.h"

// "Software\CadHost\R<release>\ACAD-<id>:409" for the emulated release and
// product (R16.2 and ACAD-4001 for AutoCAD 2006). The text stays valid for
// the life of the process.
const ACHAR* acrxProductKey();
