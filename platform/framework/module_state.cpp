// The application's module state, the current state and the resource
// chain search.
#include "framework/module_state.h"

#include "framework/extension_module.h"
#include "win32/module.h"
#include "win32/resource.h"

namespace {

AFX_MODULE_STATE& app_state() {
  static auto* s = [] {
    auto* state = new AFX_MODULE_STATE();
    state->m_hCurrentInstanceHandle = GetModuleHandleA(nullptr);
    state->m_hCurrentResourceHandle = state->m_hCurrentInstanceHandle;
    return state;
  }();
  return *s;
}

AFX_MODULE_STATE* s_current = nullptr;

bool holds(HINSTANCE module, LPCTSTR name, LPCTSTR type) {
  return module != nullptr && FindResourceA(module, name, type) != nullptr;
}

}  // namespace

AFX_MODULE_STATE* AfxGetModuleState() { return s_current != nullptr ? s_current : &app_state(); }

AFX_MODULE_STATE* AfxGetAppModuleState() { return &app_state(); }

AFX_MODULE_STATE* AfxSetModuleState(AFX_MODULE_STATE* state) {
  AFX_MODULE_STATE* previous = AfxGetModuleState();
  s_current = state == &app_state() ? nullptr : state;
  return previous;
}

HINSTANCE AfxGetInstanceHandle() { return AfxGetModuleState()->m_hCurrentInstanceHandle; }

HINSTANCE AfxGetResourceHandle() { return AfxGetModuleState()->m_hCurrentResourceHandle; }

void AfxSetResourceHandle(HINSTANCE resource) { AfxGetModuleState()->m_hCurrentResourceHandle = resource; }

HINSTANCE AfxFindResourceHandle(LPCTSTR name, LPCTSTR type) {
  const HINSTANCE current = AfxGetResourceHandle();
  if (holds(current, name, type)) return current;
  for (const CDynLinkLibrary* library : app_state().m_libraryList) {
    if (!library->m_bSystem && holds(library->m_hResource, name, type)) return library->m_hResource;
  }
  return current;
}

namespace standin {

void resetFramework() {
  AFX_MODULE_STATE& state = app_state();
  // Each library's destructor takes it off the list.
  while (!state.m_libraryList.empty()) delete state.m_libraryList.front();
  s_current = nullptr;
  state.m_hCurrentInstanceHandle = GetModuleHandleA(nullptr);
  state.m_hCurrentResourceHandle = state.m_hCurrentInstanceHandle;
  state.m_lpszCurrentAppName = nullptr;
}

}  // namespace standin
