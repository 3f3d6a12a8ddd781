// The helpers of the common object header that other describers and tests
// use: colour names and shortened names.
#pragma once

#include <string>
#include <string_view>

class AcCmColor;

namespace vistamere {

// The display text of a colour: ByBlock, ByLayer, the names of colours 1 to
// 7, the index of any other palette colour as a number and (release 16) the
// host's display name of a true colour. The text lives in one string the
// module owns: valid until the next call.
const char* ColorName(const AcCmColor& color);

// name itself when it has at most 30 bytes; otherwise its first 15 bytes,
// "..." and its last 5 bytes, where neither part splits a double-byte
// character (each may then be a byte shorter).
std::string ShortenName(std::string_view name);

}  // namespace vistamere
