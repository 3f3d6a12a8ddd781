// DxfReadError: what the drawing reader reports when a file cannot be read.
#pragma once

#include <cstdint>
#include <string>

namespace standin {

// Where and why a DXF file was refused. `line` is the 1-based line of the
// offending group (its group code line; in a binary file, the line the
// group has in the file's ASCII form), 0 when the failure is not at a line
// (the file cannot be opened, a reference that never resolves). `expected`
// and `found` are short texts for the user; `found` is quoted from the file
// with control and non-ASCII bytes escaped and long values cut.
struct DxfReadError {
  std::string file;
  std::uint32_t line = 0;
  std::string expected;
  std::string found;

  // "plan.dxf:12: expected a group code (an integer), found \"abc\"", or
  // "plan.dxf: expected ..., found ..." when there is no line.
  std::string message() const;
};

}  // namespace standin
