// The module's exports to the host: acrxEntryPoint and acrxGetApiVersion.
#include "host/export.h"
#include "host/host.h"
#include "host/host_release.h"

VISTAMERE_EXPORT unsigned long acrxGetApiVersion() { return vistamere::kApiVersion; }

VISTAMERE_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) {
  switch (msg) {
    case AcRx::kInitAppMsg:
      acrxUnlockApplication(appId);
      return AcRx::kRetOK;
    default:
      return AcRx::kRetOK;
  }
}
