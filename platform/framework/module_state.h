// The framework's module state: which module's instance and resources the
// framework uses right now, and the chain of extension modules whose
// resources are searched after the current resource handle.
//
//   HINSTANCE previous = AfxGetResourceHandle();
//   AfxSetResourceHandle(moduleInstance);        // the module's own resources
//   CString text;
//   text.LoadString(17);
//   AfxSetResourceHandle(previous);
//
// There is one thread, so one current state: the host application's, unless
// an AFX_MANAGE_STATE scope has made another current. Extension modules
// have no state of their own; they join the application's library chain
// (extension_module.h).
#pragma once

#include <vector>

#include "framework/afx_types.h"

class CDynLinkLibrary;

struct AFX_MODULE_STATE {
  // The instance the module state stands for and the one resources are
  // loaded from; both start as the main program's.
  HINSTANCE m_hCurrentInstanceHandle = nullptr;
  HINSTANCE m_hCurrentResourceHandle = nullptr;
  LPCTSTR m_lpszCurrentAppName = nullptr;
  // The extension modules attached to this state, newest first. The list
  // owns them: AfxTermExtensionModule (or the library's destructor)
  // removes an entry.
  std::vector<CDynLinkLibrary*> m_libraryList;
};

// The module state in force: the innermost AFX_MANAGE_STATE scope's, or the
// application's.
AFX_MODULE_STATE* AfxGetModuleState();
// The host application's module state, whatever scope is active.
AFX_MODULE_STATE* AfxGetAppModuleState();
// Makes state current (nullptr: the application's) and returns the state
// that was current.
AFX_MODULE_STATE* AfxSetModuleState(AFX_MODULE_STATE* state);

// Makes a module state current for one scope and restores the previous one
// when the scope ends, on every path.
class AFX_MAINTAIN_STATE {
 public:
  explicit AFX_MAINTAIN_STATE(AFX_MODULE_STATE* state) : m_previous(AfxSetModuleState(state)) {}
  ~AFX_MAINTAIN_STATE() { AfxSetModuleState(m_previous); }
  AFX_MAINTAIN_STATE(const AFX_MAINTAIN_STATE&) = delete;
  AFX_MAINTAIN_STATE& operator=(const AFX_MAINTAIN_STATE&) = delete;

 private:
  AFX_MODULE_STATE* m_previous;
};

#define AFX_MANAGE_STATE(p) AFX_MAINTAIN_STATE _ctlState(p)

// The current module state's instance and resource handles.
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();
// Makes resource the current module state's resource handle. The handle is
// not checked: a module passes its own instance.
void AfxSetResourceHandle(HINSTANCE resource);

// The module to load the resource (name, type) from: the current resource
// handle when it holds the resource, else the first library of the
// application's chain whose resources hold it, else the current resource
// handle (the load then fails there).
HINSTANCE AfxFindResourceHandle(LPCTSTR name, LPCTSTR type);

namespace standin {

// Returns the framework to its state at start-up: every library of the
// chain deleted, the application's state current again with the main
// program as instance and resource handle.
void resetFramework();

}  // namespace standin
