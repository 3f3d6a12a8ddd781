// $ACADVER values and their release families.
#include "cad/dxf/internal/dxf_version.h"

namespace standin::internal {

std::optional<DxfVersion> parse_dxf_version(std::string_view acadver) {
  if (acadver.size() != 6 || acadver[0] != 'A' || acadver[1] != 'C') return std::nullopt;
  int number = 0;
  for (char c : acadver.substr(2)) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + (c - '0');
  }
  constexpr DxfVersion kFamilies[] = {DxfVersion::kR2018, DxfVersion::kR2013, DxfVersion::kR2010,
                                      DxfVersion::kR2007, DxfVersion::kR2004, DxfVersion::kR2000,
                                      DxfVersion::kR14,   DxfVersion::kR13};
  for (DxfVersion family : kFamilies) {
    if (number >= static_cast<int>(family)) return family;
  }
  return DxfVersion::kR12;
}

}  // namespace standin::internal
