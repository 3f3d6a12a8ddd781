// Extension-module records and the libraries of the resource chain.
#include "framework/extension_module.h"

#include <algorithm>
#include <vector>

#include "framework/module_state.h"

namespace {

std::vector<CDynLinkLibrary*>& chain() { return AfxGetAppModuleState()->m_libraryList; }

}  // namespace

BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE module) {
  if (state.bInitialized) return TRUE;
  if (module == nullptr) return FALSE;
  state.hModule = module;
  state.hResource = module;
  state.bInitialized = TRUE;
  return TRUE;
}

void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL all) {
  // A copy: each deletion edits the chain.
  const std::vector<CDynLinkLibrary*> libraries = chain();
  for (CDynLinkLibrary* library : libraries) {
    if (all || library->m_hModule == state.hModule) delete library;
  }
}

CDynLinkLibrary::CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL system)
    : m_hModule(state.hModule), m_hResource(state.hResource), m_bSystem(system) {
  chain().insert(chain().begin(), this);
}

CDynLinkLibrary::CDynLinkLibrary(HINSTANCE module, HINSTANCE resource)
    : m_hModule(module), m_hResource(resource), m_bSystem(FALSE) {
  chain().insert(chain().begin(), this);
}

CDynLinkLibrary::~CDynLinkLibrary() {
  auto& libraries = chain();
  libraries.erase(std::remove(libraries.begin(), libraries.end(), this), libraries.end());
}
