// Builds DXF text for tests from (code, value) pairs, so that a case shows
// the groups it is about and nothing else.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace standin::test {

struct Group {
  int code;
  std::string_view value;
};

// "code\nvalue\n" for each group, codes right-aligned in 3 columns as the
// host writes them.
inline std::string dxf_text(std::initializer_list<Group> groups) {
  std::string out;
  for (const Group& group : groups) {
    std::string code = std::to_string(group.code);
    if (code.size() < 3) out.append(3 - code.size(), ' ');
    out += code;
    out += '\n';
    out += group.value;
    out += '\n';
  }
  return out;
}

// A HEADER section holding `variables` (groups from 9 $NAME on).
inline std::string header_section(std::string_view variables) {
  return dxf_text({{0, "SECTION"}, {2, "HEADER"}}) + std::string(variables) + dxf_text({{0, "ENDSEC"}});
}

inline std::string end_of_file() { return dxf_text({{0, "EOF"}}); }

}  // namespace standin::test
