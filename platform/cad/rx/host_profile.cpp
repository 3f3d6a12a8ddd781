// The emulated host product and release.
#include "cad/rx/host_profile.h"

namespace standin {

namespace {
// Holds the one process-wide host profile and derives the release, API version and display strings
// from it on each call. Nothing is cached, so setHostProfile takes effect at once, also for
// references obtained earlier from hostProfile.
HostProfile s_profile;
}

const HostProfile& hostProfile() { return s_profile; }

void setHostProfile(const HostProfile& profile) { s_profile = profile; }

int hostRelease() {
  switch (s_profile.version) {
    case HostVersion::k2000:
    case HostVersion::k2000i:
    case HostVersion::k2002:
      return 15;
    case HostVersion::k2004:
    case HostVersion::k2005:
    case HostVersion::k2006:
      return 16;
  }
  // Reached only for a value outside the enumerators; it falls back to the newest release, as the
  // string functions below do.
  return 16;
}

// Versions of one release share a number, so a module accepted under k2004 also passes the version
// check under k2006.
unsigned long hostApiVersion() { return static_cast<unsigned long>(hostRelease()) << 16; }

const char* hostAcadVer() {
  switch (s_profile.version) {
    case HostVersion::k2000: return "15.0";
    case HostVersion::k2000i: return "15.05";
    case HostVersion::k2002: return "15.06";
    case HostVersion::k2004: return "16.0";
    case HostVersion::k2005: return "16.1s (LMS Tech)";
    case HostVersion::k2006: return "16.2s (LMS Tech)";
  }
  return "16.2s (LMS Tech)";
}

const char* hostVernum() {
  // Fixed per release; nothing may depend on its format.
  switch (s_profile.version) {
    case HostVersion::k2000: return "C.0.52";
    case HostVersion::k2000i: return "I.0.40";
    case HostVersion::k2002: return "K.0.44";
    case HostVersion::k2004: return "V.0.220";
    case HostVersion::k2005: return "Y.0.54";
    case HostVersion::k2006: return "Z.0.212";
  }
  return "Z.0.212";
}

const char* hostProductName() {
  return s_profile.product == HostProduct::kAutoCADLT ? "AutoCAD LT" : "AutoCAD";
}

}  // namespace standin
