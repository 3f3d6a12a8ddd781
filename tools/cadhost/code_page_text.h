// Text between the host's ANSI code page (what the A functions speak),
// UTF-16 and UTF-8 (what the host program prints and reads from files).
#pragma once

#include <string>
#include <string_view>

namespace cadhost {

// ANSI text of the host's code page as UTF-8; a byte sequence the code page
// does not define becomes U+FFFD.
std::string AnsiToUtf8(std::string_view ansi);
// UTF-16 as UTF-8; a lone surrogate becomes U+FFFD.
std::string WideToUtf8(std::u16string_view wide);
// ANSI text of the host's code page as UTF-16.
std::u16string AnsiToWide(std::string_view ansi);

// UTF-8 as UTF-16. false for bytes that are not UTF-8.
bool Utf8ToWide(std::string_view utf8, std::u16string& wide);
// UTF-16 in the host's code page. false when a character has no place in it.
bool WideToAnsi(std::u16string_view wide, std::string& ansi);
// UTF-8 in the host's code page. false for bytes that are not UTF-8 or a
// character the code page lacks.
bool Utf8ToAnsi(std::string_view utf8, std::string& ansi);

}  // namespace cadhost
