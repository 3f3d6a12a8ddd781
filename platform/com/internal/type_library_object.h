// The objects behind ITypeLib and ITypeInfo: a loaded library and the views
// of its types (a dual interface has two).
#pragma once

#include "com/internal/typelib_reader.h"
#include "com/type_info.h"

#include <atomic>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace standin::internal {

// HREFTYPE bit of this platform: the vtable side of the dual interface at
// that type offset (bit 0 marks imports in the file's own encoding).
inline constexpr HREFTYPE kVtableSideFlag = 0x2;

class TypeLibObject;

// Creates the library object for file bytes read from `path` (the file or
// module path as given, for finding its imports). *lib retained once.
[[nodiscard]] HRESULT create_type_library(std::span<const std::byte> bytes, const std::u16string& path,
                                          ITypeLib** lib);

bool same_name(std::u16string_view a, std::u16string_view b);

// Loads the library at `file` (a library file or a module, with "\\N" or
// "/N" for its resource N; a bare name looked for in the current folder,
// then `extraFolder`, then the platform's folder).
[[nodiscard]] HRESULT load_path(const std::u16string& file, const std::string& extraFolder, ITypeLib** lib);

// The path a library was loaded from ("" for one not made here).
std::u16string type_library_path(ITypeLib* lib);

}  // namespace standin::internal
