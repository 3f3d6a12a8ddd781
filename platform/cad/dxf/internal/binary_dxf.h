// The binary form of DXF, read as a stage before the tokenizer: the groups
// of a binary file are written out in the ASCII form, each on the two lines
// it has in the file's ASCII twin, so that every later stage reads both forms
// alike, with the same errors at the same lines.
//
//   std::string text;
//   DxfStatus converted = binary_dxf_as_text(bytes, text);
//   ... read `text`; a failure at or after the line of a failed conversion
//   ... is the conversion's (`text` stops before the group it refuses).
#pragma once

#include <string>
#include <string_view>

#include "cad/dxf/internal/read_status.h"

namespace standin::internal {

// "AutoCAD Binary DXF", CR LF, SUB, NUL.
inline constexpr std::string_view kBinaryDxfSentinel{"AutoCAD Binary DXF\r\n\x1a\0", 22};

// True when the bytes start as a binary DXF file does ("AutoCAD Binary
// DXF"), whether or not the rest of the sentinel follows.
bool is_binary_dxf(std::string_view bytes);

// Appends the groups of the binary DXF file `bytes` to `text` in ASCII DXF,
// up to and including 0 EOF (what follows it is not read). Group codes are
// one byte up to R12 (255 then a two-byte code for the codes above 254) and
// two bytes from R13 (AC1012) on, little-endian; a file is read in the form
// its first group (0 SECTION in both) is written in. Values by the code's
// type (group_value.h): strings (and handles, and codes the format does not
// define) up to a NUL, 16-, 32- and 64-bit integers and doubles
// little-endian, booleans in one byte, binary chunks (310-319, 1004) as a
// length byte and the bytes, written out in hexadecimal. A file that ends
// between groups, or inside a group code, ends `text` there, as the same
// ASCII file would end.
// Failure: a sentinel that is not whole, a value cut by the end of the
// bytes, a string holding a line end (no ASCII line can hold one), at the
// line the group has in the ASCII twin; `text` then holds the groups before
// it.
DxfStatus binary_dxf_as_text(std::string_view bytes, std::string& text);

}  // namespace standin::internal
