// Extension modules: a module that shares the application's framework state
// records itself in an AFX_EXTENSION_MODULE at attach and joins the
// application's resource chain with a CDynLinkLibrary.
//
//   static AFX_EXTENSION_MODULE s_extension = {FALSE, nullptr, nullptr};
//   BOOL DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
//     if (reason == DLL_PROCESS_ATTACH && AfxInitExtensionModule(s_extension, instance))
//       new CDynLinkLibrary(s_extension);          // the chain owns it
//     if (reason == DLL_PROCESS_DETACH) AfxTermExtensionModule(s_extension);
//     return TRUE;
//   }
#pragma once

#include "framework/afx_types.h"

struct AFX_EXTENSION_MODULE {
  BOOL bInitialized;
  HMODULE hModule;
  HMODULE hResource;
};

// Records module as the extension module's code and resources and returns
// TRUE. A record that is initialized already is left as it is (TRUE): a
// second attach does nothing. FALSE, the record untouched, for a null
// module.
BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE module);
// Deletes the libraries the extension module added to the chain (every
// library when all is TRUE). The record itself is left for the module.
void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL all = FALSE);

// One entry of the application's resource chain. Created with new; from
// then on the chain owns it, and deleting it (AfxTermExtensionModule does)
// removes it from the chain.
class CDynLinkLibrary {
 public:
  // Joins the chain at its head with the extension module's code and
  // resources. A system library is searched only by the framework itself,
  // never for the application's resources.
  explicit CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL system = FALSE);
  CDynLinkLibrary(HINSTANCE module, HINSTANCE resource);
  virtual ~CDynLinkLibrary();
  CDynLinkLibrary(const CDynLinkLibrary&) = delete;
  CDynLinkLibrary& operator=(const CDynLinkLibrary&) = delete;

  HMODULE m_hModule;
  HMODULE m_hResource;
  BOOL m_bSystem;
};
