// libFuzzer target: any bytes through the type-library reader. Every input
// must end with a library or a failure, never read outside the input; a
// library read is walked the way a caller walks it.
#include <cstddef>
#include <cstdint>
#include <span>

#include "com/internal/typelib_reader.h"

namespace {

// Follows a type descriptor to its end, as GetFuncDesc's callers do.
void walk(const TYPEDESC& desc, int depth) {
  if (depth > 64) __builtin_trap();
  if ((desc.vt == VT_PTR || desc.vt == VT_SAFEARRAY) && desc.lptdesc) walk(*desc.lptdesc, depth + 1);
  if (desc.vt == VT_CARRAY && desc.lpadesc) walk(desc.lpadesc->tdescElem, depth + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  standin::internal::TlbLibrary library;
  const auto bytes = std::span(reinterpret_cast<const std::byte*>(data), size);
  if (FAILED(standin::internal::read_type_library(bytes, &library))) return 0;
  for (const standin::internal::TlbType& type : library.types) {
    walk(type.alias, 0);
    for (const standin::internal::TlbFunc& func : type.funcs) {
      walk(func.ret.tdesc, 0);
      for (const standin::internal::TlbParam& param : func.params) walk(param.elem.tdesc, 0);
    }
    for (const standin::internal::TlbVar& var : type.vars) walk(var.elem.tdesc, 0);
  }
  return 0;
}
