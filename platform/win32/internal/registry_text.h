// Text of the registry: names and string data are kept as UTF-16, converted
// from and to the ANSI code page at the A functions and from and to UTF-8 in
// the hive files; names compare without regard to case.
#pragma once

#include <string>
#include <string_view>

namespace standin::internal {

// Converts `ansi` (any bytes, embedded zeros kept) from the current ANSI code
// page; what the code page cannot map becomes U+FFFD.
std::u16string ansi_to_key_text(std::string_view ansi);
// Converts to the current ANSI code page; what it cannot hold becomes '?'.
std::string key_text_to_ansi(std::u16string_view wide);

// Decodes UTF-8; false for malformed input (overlong forms, surrogates,
// truncated sequences), leaving `out` unspecified.
bool utf8_to_wide(std::string_view utf8, std::u16string* out);
// Encodes UTF-16 as UTF-8; an unpaired surrogate becomes U+FFFD.
std::string wide_to_utf8(std::u16string_view wide);
// True when every surrogate in `wide` is part of a pair.
bool is_well_formed_utf16(std::u16string_view wide);

// Upper-case form used to compare names: ASCII, Latin-1, Latin Extended-A,
// Greek, Cyrillic and the full-width Latin letters.
char16_t fold_case(char16_t c);
// <0, 0, >0 comparing folded names; 0 means the names are the same.
int compare_names(std::u16string_view a, std::u16string_view b);
// True when `name` holds a control character (below U+0020 or U+007F), which
// a hive file cannot carry in a name.
bool has_control_character(std::u16string_view name);

}  // namespace standin::internal
