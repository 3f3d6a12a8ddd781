// Resource kinds of a named type written as a keyword: `TYPELIB <name>
// [<language>] <file>` for a COM server's type library and `REGISTRY <name>
// [<language>] <file>` for its registrar scripts. Each is stored as its
// file's bytes under the type's name, as the real resource compiler stores
// them; the language defaults to neutral.
#pragma once

#include <string>

namespace rescomp {

struct NamedTypeKind {
  const char* keyword;  // also the name of the resource type
  // Whether the file can be a resource of this kind; false with a reason.
  bool (*check)(const std::string& contents, std::string& reason);
};

// The kind written with `keyword` (exact case), or nullptr.
const NamedTypeKind* FindNamedTypeKind(const std::string& keyword);

}  // namespace rescomp
