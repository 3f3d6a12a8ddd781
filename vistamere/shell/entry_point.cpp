// The module's exports to the host: DllMain, acrxEntryPoint and
// acrxGetApiVersion, and the order in which the module's pieces come and go.
#include "automation/com_server.h"
#include "core/vistamere_app.h"
#include "host/export.h"
#include "host/host.h"
#include "host/host_release.h"
#include "shell/class_table.h"
#include "shell/command_table.h"
#include "shell/lisp_function.h"

namespace {

// The application framework's state of the module.
struct Framework {
  HINSTANCE instance = nullptr;
  // Unlocked at initialisation, so that the host can unload the module.
  bool unlocked = true;
  bool mdiAware = true;
  AFX_EXTENSION_MODULE extension = {FALSE, nullptr, nullptr};
  bool attached = false;
};

Framework s_framework;

BOOL AttachProcess(HINSTANCE instance) {
  s_framework.instance = instance;
  // A second attach changes nothing: one library in the resource chain.
  if (!s_framework.attached && AfxInitExtensionModule(s_framework.extension, instance)) {
    new CDynLinkLibrary(s_framework.extension);  // the chain owns it
    s_framework.attached = true;
  }
  InitAcUiDLL();
  return vistamere::IsComServerReady() ? TRUE : FALSE;
}

void DetachProcess() {
  if (!s_framework.attached) return;
  AfxTermExtensionModule(s_framework.extension, FALSE);
  s_framework.extension.bInitialized = FALSE;
  s_framework.attached = false;
}

// Undoes what the initialisation message did, in the unload order:
// commands, then the application's pieces, then the classes, whose
// protocol objects are gone with the describers by then.
void UnloadApplication() {
  vistamere::RemoveCommands();
  vistamere::App().Shutdown();
  vistamere::DeleteClasses();
}

void InitializeApplication(void* appId) {
  vistamere::LoadCommandNames();
  if (AcRxDynamicLinker* linker = acrxDynamicLinker) {
    if (s_framework.unlocked) linker->unlockApplication(appId);
    if (s_framework.mdiAware) linker->registerAppMDIAware(appId);
  }
  // At every load, so that the registration follows the module file; the
  // objects still work through an earlier registration when this fails.
  if (FAILED(DllRegisterServer())) acutPrintf("Failed to register COM server.\n");
  vistamere::CreateClasses();
  vistamere::RegisterCommands(s_framework.instance);
  // The module stays loaded even when a hook could not be installed.
  (void)vistamere::App().Startup();
}

void UnloadDocument() {
  vistamere::UndefineLispFunctions();
  // A popup over the closing drawing goes with it; without a popup there is
  // nothing to hide.
  if (vistamere::App().ExistingPopup() != nullptr) vistamere::App().RestartHover(false);
}

AcRx::AppRetCode HandleMessage(AcRx::AppMsgCode msg, void* appId) {
  switch (msg) {
    case AcRx::kInitAppMsg:
      try {
        InitializeApplication(appId);
      } catch (...) {
        // The host abandons the load and unmaps the module: nothing of it
        // may stay registered.
        UnloadApplication();
        throw;
      }
      break;
    case AcRx::kUnloadAppMsg:
      UnloadApplication();
      break;
    case AcRx::kLoadDwgMsg:
      vistamere::DefineLispFunctions();
      break;
    case AcRx::kUnloadDwgMsg:
      UnloadDocument();
      break;
    case AcRx::kInvkSubrMsg:
      (void)vistamere::InvokeLispFunction();
      break;
    default:
      break;
  }
  return AcRx::kRetOK;
}

}  // namespace

VISTAMERE_EXPORT BOOL DllMain(HINSTANCE instance, DWORD reason, LPVOID) noexcept {
  try {
    if (reason == DLL_PROCESS_ATTACH) return AttachProcess(instance);
    if (reason == DLL_PROCESS_DETACH) DetachProcess();
    return TRUE;
  } catch (...) {
    return FALSE;
  }
}

VISTAMERE_EXPORT unsigned long acrxGetApiVersion() { return vistamere::kApiVersion; }

VISTAMERE_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) noexcept {
  try {
    return HandleMessage(msg, appId);
  } catch (...) {
    return AcRx::kRetError;
  }
}
