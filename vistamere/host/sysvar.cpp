// Reading system variables through the host.
#include "host/sysvar.h"

#include "host/host.h"

namespace vistamere {

int GetIntSysvar(const char* name) {
  resbuf rb{};
  if (acedGetVar(name, &rb) != RTNORM) return -1;
  if (rb.restype == RTSTR) {
    acutDelString(rb.resval.rstring);
    return -1;
  }
  return static_cast<int>(rb.resval.rint);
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
