// The HEADER stage: each header variable the host keeps per drawing into the
// drawing's DrawingVariables, through the same checked setters acedSetVar
// uses, and the variables the reader itself needs into HeaderValues.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "cad/dxf/internal/read_status.h"
#include "cad/dxf/internal/sections.h"

class DrawingVariables;

namespace standin::internal {

// Header values that are not DrawingVariables. Strings are raw views into
// the file (decoded once the code page is known).
struct HeaderValues {
  std::string_view acadver;
  std::string_view dwgcodepage;
  std::optional<std::int16_t> pickstyle;
  std::uint64_t handseed = 0;
  std::string_view clayer;
  std::string_view celtype;
  std::string_view textstyle;
  std::string_view dimstyle;
};

// Loads one variable (a record headed by its 9 group). Unknown variables
// are skipped. Failure: a known variable without its group code, a value
// that does not parse, or one the variable refuses (out of range), with
// the line and value of the offending group.
DxfStatus load_header_variable(const DxfRecord& record, DrawingVariables& variables,
                               HeaderValues& values);

}  // namespace standin::internal
