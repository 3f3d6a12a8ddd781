// The host-environment helpers: which host product and release the module
// runs in, writing integer system variables, sending command text to the
// host's command line, and the module's own instance and resources.
#pragma once

#include <cstddef>

#include "host/host.h"

namespace vistamere {

// The host, as the module reads it once: PRODUCT, ACADVER and _VERNUM.
struct HostInformation {
  // kProductAutoCAD, kProductAutoCADLT or kProductOther.
  int product = 0;
  // ACADVER converted with atof (16.2 for "16.2s (LMS Tech)"); 0 when it
  // cannot be read.
  double release = 0.0;
  // _VERNUM, cut to 63 bytes; empty when it cannot be read.
  char build[64] = {};
};

inline constexpr int kProductOther = 0;
inline constexpr int kProductAutoCAD = 1;
inline constexpr int kProductAutoCADLT = 2;

// kProductAutoCAD for exactly "AutoCAD", kProductAutoCADLT for exactly
// "AutoCAD LT" (case-sensitive), kProductOther for anything else and for
// nullptr.
int ProductCode(const char* product);
// The leading number of an ACADVER value as atof reads it; 0 for nullptr.
double ParseRelease(const char* acadver);

// Reads the three system variables now.
HostInformation ReadHostInformation();
// The record, read on first use and kept for the life of the process.
const HostInformation& GetHostInformation();
// Drops the kept record, so that the next use reads the host again. The
// module never calls it; tests that switch the host's profile do.
void ForgetHostInformation();

// True when the host's PRODUCT is exactly "AutoCAD"; false when it cannot
// be read.
bool IsProductAutoCAD();
// True when the host's release equals 16.2; false when it cannot be read.
bool IsHostRelease162();

// Sets the integer system variable name to value (a 16-bit RTSHORT).
// Returns true when the host accepts it. A value outside -32768..32767 is
// refused (false, nothing written) rather than cut to 16 bits.
bool SetIntSysvar(const char* name, int value);

// The size of the command buffer: a text must be shorter.
inline constexpr std::size_t kCommandBufferSize = 512;
// Sends text to the host's command line as if typed (a line feed ends a
// command name or an answer), as WM_COPYDATA with dwData 1 to the host's
// main window. True when the host takes it (the message returns 1). A null
// text, or one of kCommandBufferSize bytes or more, is refused (false) and
// nothing is sent.
bool SendCommandString(const char* text);

// The module's own instance: the allocation base of its code, valid from
// static initialisation on (before DllMain has run).
HINSTANCE ModuleInstance();

// Makes the module's own resources current in the framework's module state
// for one scope, and restores the previous resource handle when it ends.
class ModuleResourceScope {
 public:
  ModuleResourceScope();
  ~ModuleResourceScope();
  ModuleResourceScope(const ModuleResourceScope&) = delete;
  ModuleResourceScope& operator=(const ModuleResourceScope&) = delete;

 private:
  HINSTANCE m_previous;
};

}  // namespace vistamere
