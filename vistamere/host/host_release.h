// The host release this build of the module is for (15 or 16).
#pragma once

#ifndef VISTAMERE_HOST_RELEASE
#error "VISTAMERE_HOST_RELEASE must be 15 or 16"
#endif

namespace vistamere {

inline constexpr int kHostRelease = VISTAMERE_HOST_RELEASE;
// The API version the host checks before it sends the first message.
inline constexpr unsigned long kApiVersion = kHostRelease == 16 ? 0x100000UL : 0xF0000UL;

}  // namespace vistamere
