// libFuzzer target: any bytes through the drawing reader, ASCII and binary
// DXF alike (the binary fixtures seed the binary form). The reader must
// answer every input with a status, never crash, read out of bounds or hang.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "cad/db/database.h"
#include "cad/dxf/dxf_reader.h"
#include "cad/dxf/internal/binary_dxf.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // No ASCII DXF starts with a NUL: such bytes are read as the groups of a
  // binary file behind its sentinel, so that mutations reach the binary
  // form without having to spell the sentinel.
  std::string binary;
  if (size > 0 && data[0] == 0) {
    binary = std::string(standin::internal::kBinaryDxfSentinel) + std::string(bytes);
    bytes = binary;
  }
  std::unique_ptr<AcDbDatabase> db;
  standin::DxfReadError error;
  standin::DxfReadOptions options;
  // Both host code pages, so that the double-byte paths are fuzzed too.
  options.targetCodePage = (size % 2 == 0) ? 1252 : 936;
  const Acad::ErrorStatus es = standin::readDxfMemory(bytes, "fuzz.dxf", db, &error, options);
  // A refused input names what was expected; an accepted one gives a drawing.
  if (es == Acad::eOk && db == nullptr) __builtin_trap();
  if (es != Acad::eOk && (db != nullptr || error.expected.empty())) __builtin_trap();
  return 0;
}
