// Reading system variables through the host.
#pragma once

namespace vistamere {

// The integer system variable name as a sign-extended 16-bit value, or -1
// when the host cannot read it.
int GetIntSysvar(const char* name);
// The real system variable name, or fallback when the host cannot read it.
double GetRealSysvar(const char* name, double fallback);

}  // namespace vistamere
