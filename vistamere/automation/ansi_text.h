// Conversions between the UTF-16 text of automation clients and the byte
// strings of the host's ANSI code page (the thread locale's default, which
// the platform falls back to the system's when the locale names none).
#pragma once

#include <string>
#include <string_view>

#include "host/host.h"

namespace vistamere {

// The UTF-16 text in the ANSI code page; a character the code page lacks
// becomes "?". Empty for empty text.
std::string ToAnsi(std::u16string_view text);
// The ANSI bytes as UTF-16. Empty for empty text.
std::u16string ToWide(std::string_view text);

}  // namespace vistamere
