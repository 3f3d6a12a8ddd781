// The module's texts from its string table.
#include "host/module_strings.h"

#include "host/host_environment.h"

namespace vistamere {

const char* ModuleStrings::Get(UINT id) {
  if (auto found = m_texts.find(id); found != m_texts.end()) return found->second.c_str();
  CString text;
  BOOL loaded = FALSE;
  {
    ModuleResourceScope resources;
    loaded = text.LoadString(id);
  }
  if (!loaded) return "";
  return m_texts.emplace(id, std::string(text, static_cast<std::size_t>(text.GetLength())))
      .first->second.c_str();
}

const char* LoadModuleString(UINT id) {
  static ModuleStrings strings;
  return strings.Get(id);
}

std::string LoadModuleString(HINSTANCE instance, UINT id) {
  char buffer[kModuleStringBufferSize];
  const int length = LoadStringA(instance, id, buffer, sizeof buffer);
  return std::string(buffer, length > 0 ? static_cast<std::size_t>(length) : 0);
}

}  // namespace vistamere
