// The settings store's one free operation: a setting written as a REG_DWORD
// under HKEY_CURRENT_USER\Software\Quorvane\Vistamere\3.0\Settings. The
// font and load operations are members of VistamereApp.
#pragma once

#include "host/host.h"

namespace vistamere {

// Stores value under name, creating the keys when needed. Silent on failure.
void WriteSetting(const char* name, DWORD value);

}  // namespace vistamere
