// DXF versions: $ACADVER into the release family that decides how the rest
// of the file is read.
#pragma once

#include <optional>
#include <string_view>

namespace standin::internal {

// Ordered, so that `version >= DxfVersion::kR2000` reads naturally.
enum class DxfVersion { kR12 = 1009, kR13 = 1012, kR14 = 1014, kR2000 = 1015, kR2004 = 1018,
                        kR2007 = 1021, kR2010 = 1024, kR2013 = 1027, kR2018 = 1032 };

// The family of an "ACnnnn" text: the newest known family at or below it;
// versions before R12 read as R12 and versions after R2018 as R2018.
// nullopt when the text is not of that form.
std::optional<DxfVersion> parse_dxf_version(std::string_view acadver);

// True from R2007 (AC1021) on: strings are UTF-8.
inline bool has_utf8_strings(DxfVersion version) { return version >= DxfVersion::kR2007; }

}  // namespace standin::internal
