// The braced text form of GUIDs, shared by the string functions and the
// registry lookups of activation.
#pragma once

#include <string>
#include <string_view>

#include "com/guid.h"

namespace standin::internal {

// Writes CHARS_IN_GUID characters, terminator included.
void format_guid(REFGUID guid, char16_t* out);
// Exactly "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}", hex in either case.
bool parse_guid(std::u16string_view text, GUID* guid);
// The braced form as ASCII, for registry paths.
std::string guid_to_ascii(REFGUID guid);

}  // namespace standin::internal
