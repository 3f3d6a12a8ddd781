// Byte strings in the host's ANSI code page: character boundaries, white
// space and cuts that never split a double-byte character.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vistamere {

// The length in bytes of the character that starts at text[pos] (1 or 2).
std::size_t CharLengthAt(std::string_view text, std::size_t pos);
// True when the character at text[pos] is white space in the code page:
// blank, tab, CR, LF, VT, FF, and the ideographic space of code page 936.
bool IsSpaceAt(std::string_view text, std::size_t pos);
// text without its leading white space.
std::string_view TrimLeadingSpace(std::string_view text);
// text without its leading and trailing white space.
std::string_view TrimSpace(std::string_view text);
// The longest prefix of text of at most maxBytes bytes that ends on a
// character boundary.
std::string_view PrefixOnBoundary(std::string_view text, std::size_t maxBytes);
// The longest suffix of text of at most maxBytes bytes that starts on a
// character boundary.
std::string_view SuffixOnBoundary(std::string_view text, std::size_t maxBytes);
// The length in bytes of the last line of text (after its last line break).
std::size_t CurrentLineLength(std::string_view text);
// Compares two texts without regard to case (ASCII letters; double-byte
// characters compare as they are).
bool EqualsNoCase(std::string_view a, std::string_view b);

}  // namespace vistamere
