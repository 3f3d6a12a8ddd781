// The checks of the named-type resource kinds: a build that names the wrong
// file fails here rather than when the module registers itself.
#include "named_kinds.h"

#include <cstring>

namespace rescomp {
namespace {

// A type library in the format the platform reads starts with "MSFT" and a
// header of 0x54 bytes.
bool check_type_library(const std::string& contents, std::string& reason) {
  constexpr std::size_t kHeaderSize = 0x54;
  if (contents.size() < kHeaderSize || contents.compare(0, 4, "MSFT") != 0) {
    reason = "not a type library (no MSFT header)";
    return false;
  }
  return true;
}

// Registrar scripts are read as text up to the end of the resource: a zero
// byte would cut the script short where the registrar cannot see it.
bool check_registrar_script(const std::string& contents, std::string& reason) {
  if (contents.find('\0') != std::string::npos) {
    reason = "a registrar script is text and holds no zero byte";
    return false;
  }
  return true;
}

constexpr NamedTypeKind kNamedKinds[] = {
    {"TYPELIB", check_type_library},
    {"REGISTRY", check_registrar_script},
};

}  // namespace

const NamedTypeKind* FindNamedTypeKind(const std::string& keyword) {
  for (const NamedTypeKind& kind : kNamedKinds) {
    if (keyword == kind.keyword) {
      return &kind;
    }
  }
  return nullptr;
}

}  // namespace rescomp
