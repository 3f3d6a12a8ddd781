// The key symbol tables and dictionaries index names under: the name with
// ASCII letters lowered, the same folding strcasecmp applies, so an indexed
// lookup finds exactly what a case-insensitive comparison would.
#pragma once

#include <string>
#include <string_view>

namespace standin::internal {

inline std::string fold_name(std::string_view name) {
  std::string key(name);
  for (char& c : key)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return key;
}

}  // namespace standin::internal
