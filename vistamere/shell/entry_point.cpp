// The module's exports to the host: acrxEntryPoint and acrxGetApiVersion.
#include "core/vistamere_app.h"
#include "describe/vistamere_px.h"
#include "host/export.h"
#include "host/host.h"
#include "host/host_release.h"

namespace {

void InitializeApplication(void* appId) {
  // Unlocked, so that the host can unload the module again.
  acrxUnlockApplication(appId);
  vistamere::VistamerePX::rxInit();
  acrxBuildClassHierarchy();
  // The module stays loaded even when a hook could not be installed.
  (void)vistamere::App().Startup();
}

void UnloadApplication() {
  vistamere::App().Shutdown();
  // Every protocol object is gone with the describers: the class may go.
  if (AcRxClass* protocol = vistamere::VistamerePX::desc()) {
    deleteAcRxClass(protocol);
    vistamere::VistamerePX::gpDesc = nullptr;
  }
}

void UnloadDocument() {
  // A popup of a closing drawing goes with it.
  if (vistamere::App().ExistingPopup() != nullptr) vistamere::App().RestartHover(false);
}

}  // namespace

VISTAMERE_EXPORT unsigned long acrxGetApiVersion() { return vistamere::kApiVersion; }

VISTAMERE_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) {
  try {
    switch (msg) {
      case AcRx::kInitAppMsg:
        InitializeApplication(appId);
        break;
      case AcRx::kUnloadAppMsg:
        UnloadApplication();
        break;
      case AcRx::kUnloadDwgMsg:
        UnloadDocument();
        break;
      default:
        break;
    }
  } catch (...) {
    // Nothing may reach the host; the module's state is what the step left.
  }
  return AcRx::kRetOK;
}
