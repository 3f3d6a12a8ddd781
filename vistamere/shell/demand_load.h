// The module's demand-load registration under the host's product key, in
// the layout of the host release the module is built for.
#pragma once

#include <string>

namespace vistamere {

// The registry path of the release-15 build's own demand-load key (under
// HKEY_LOCAL_MACHINE), and the root of the settings it sits below.
inline constexpr const char* kRelease15Key = "Software\\Quorvane\\Vistamere\\3.0\\15";
inline constexpr const char* kDemandLoadKeyName = "DemandLoad";

// The RegPath text for a DemandLoad key at path under HKEY_LOCAL_MACHINE:
// "\\HKEY_LOCAL_MACHINE\<path>".
std::string RegPathText(const std::string& path);

}  // namespace vistamere
