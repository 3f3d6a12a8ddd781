// The module's texts from its string table, in the two ways the module
// loads them: through the framework, each text on first use and then kept,
// and through LoadStringA with a fixed buffer.
//
//   const char* name = LoadModuleString(17);           // "Vistamere", kept
//   std::string item = LoadModuleString(ModuleInstance(), 26);   // "E&xit menu"
#pragma once

#include <map>
#include <string>

#include "host/host.h"

namespace vistamere {

// Texts loaded through the framework with the module's own resources made
// current (the previous resource handle is restored), converted with the
// ANSI code page in force at the first load, and kept.
class ModuleStrings {
 public:
  // The text of entry id, valid as long as this object. A text that cannot
  // be loaded is "" and is not kept, so a later call tries again.
  const char* Get(UINT id);

 private:
  std::map<UINT, std::string> m_texts;
};

// Get on the module's one ModuleStrings, kept for the life of the module.
const char* LoadModuleString(UINT id);

// The size of the buffer LoadModuleString(instance, id) loads into, in
// bytes with the terminator.
inline constexpr int kModuleStringBufferSize = 260;
// LoadStringA(instance, id) into a buffer of kModuleStringBufferSize: a
// longer text is cut to 259 bytes without splitting a double-byte
// character. "" when the entry cannot be loaded.
std::string LoadModuleString(HINSTANCE instance, UINT id);

}  // namespace vistamere
