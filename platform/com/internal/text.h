// Text conversions of the COM run-time: UTF-16 (OLECHAR) to and from UTF-8
// and the ANSI code page that the registry's A functions speak.
#pragma once

#include <string>
#include <string_view>

namespace standin::internal {

std::u16string utf8_to_utf16(std::string_view text);
// Unpaired surrogates become U+FFFD.
std::string utf16_to_utf8(std::u16string_view text);
// Through the platform's ANSI code page (CP_ACP), as an A caller would.
std::string utf16_to_ansi(std::u16string_view text);
std::u16string ansi_to_utf16(std::string_view text);
// The length of a zero-terminated OLECHAR string (0 for null).
std::size_t ole_length(const char16_t* text);

}  // namespace standin::internal
