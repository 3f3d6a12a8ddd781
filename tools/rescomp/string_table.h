// String-table sources: UTF-8 text, one entry a line, `<id> "<text>"` with
// the escapes \n, \t, \\ and \"; blank lines and lines whose first
// non-blank character is "#" are ignored.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "resource_set.h"

namespace rescomp {

struct StringEntry {
  std::u16string text;
  std::string origin;  // "file:line"
};

// One language's entries by id, gathered from one or more files.
using StringTable = std::map<std::uint16_t, StringEntry>;

// Adds the entries of one file to table. Failure: false, and error names
// the file, the line and the offending line's text: a malformed line, an
// escape other than the four, invalid UTF-8, an id above 65535, a text
// longer than 65535 UTF-16 units, or an id already in the table. table may
// hold the entries before the bad line.
[[nodiscard]] bool ParseStringTable(std::string_view source, const std::string& fileName, StringTable& table,
                                    std::string& error);

// The RT_STRING blocks of a table: one resource per block of 16 ids that
// holds an entry.
std::vector<Resource> StringBlocks(const StringTable& table, std::uint16_t language, const std::string& origin);

// UTF-8 to UTF-16; false for invalid UTF-8 (overlong forms, surrogates,
// values above U+10FFFF, truncated sequences).
[[nodiscard]] bool Utf8ToUtf16(std::string_view text, std::u16string& out);

}  // namespace rescomp
