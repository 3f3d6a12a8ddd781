// Reading system variables through the host.
#include "host/sysvar.h"

#include "host/host.h"

namespace vistamere {

int GetIntSysvar(const char* name) {
  resbuf rb{};
  if (acedGetVar(name, &rb) != RTNORM) return -1;
  // Only an integer answer has a value here; a real, point or text would be
  // read as garbage.
  switch (rb.restype) {
    case RTSHORT:
      return static_cast<int>(rb.resval.rint);
    case RTLONG:
      return static_cast<int>(static_cast<short>(rb.resval.rlong));
    case RTSTR:
      acutDelString(rb.resval.rstring);
      return -1;
    default:
      return -1;
  }
}

double GetRealSysvar(const char* name, double fallback) {
  resbuf rb{};
  if (acedGetVar(name, &rb) != RTNORM) return fallback;
  if (rb.restype == RTSTR) {
    acutDelString(rb.resval.rstring);
    return fallback;
  }
  return rb.restype == RTREAL || rb.restype == RTANG ? rb.resval.rreal : fallback;
}

}  // namespace vistamere
