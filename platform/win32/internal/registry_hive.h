// Hive files: the `.reg` text of one hive, read into and written from its key
// tree, and replaced on disk atomically.
//
// The text is "Windows Registry Editor Version 5.00" followed by one section
// per key, `[HKEY_CURRENT_USER\Software\Vendor]`, each with its values:
// `"name"="text"`, `@=` for the default value, `dword:0000000e`, `hex:01,02`
// for REG_BINARY and `hex(N):` with the bytes as stored for every other type
// (hex(2) and hex(7) hold UTF-16LE). Files are written as UTF-8; a UTF-8 or
// UTF-16LE byte-order mark is accepted when reading.
#pragma once

#include <string>
#include <string_view>

#include "win32/internal/registry_store.h"

namespace standin::internal {

struct HiveError {
  int line = 0;         // 1-based line of the problem.
  std::string problem;  // What is wrong, quoting the bad text.
};

// Reads hive text into `root` (the hive's root key), stopping at the first
// error, with what came before it already in `root`. The file may name no
// root but `rootName`, no key deeper than kMaxKeyDepth and no key name longer
// than kMaxKeyNameLength. Sections "[-...]" and values "name"=- remove what
// they name (never a permanent key). Empty text is an empty hive. Returns
// true when the whole text was read; otherwise fills `error`.
[[nodiscard]] bool parse_hive(std::string_view text, std::string_view rootName, RegKey& root,
                              HiveError* error);
// As parse_hive for UTF-8 text without the header line, whose first line is
// line `firstLine` of its file: the changes of a journal.
[[nodiscard]] bool parse_hive_changes(std::string_view text, std::string_view rootName,
                                      RegKey& root, int firstLine, HiveError* error);

// The text of the hive: every key that is not volatile, in name order, each
// with its values in creation order.
std::string format_hive(const RegKey& root, std::string_view rootName);

// Hive text that makes one change when read over the hive (the key must be
// in its tree, not volatile): creating `key` with the keys above it, setting
// `value` in it, removing its value `name`, removing `key` itself.
std::string format_created_key(const RegKey& key, std::string_view rootName);
std::string format_set_value(const RegKey& key, std::string_view rootName, const RegValue& value);
std::string format_removed_value(const RegKey& key, std::string_view rootName,
                                 std::u16string_view name);
std::string format_removed_key(const RegKey& key, std::string_view rootName);

// Replaces `path` with `contents`: writes a temporary file beside it, syncs
// it, renames it over `path` and syncs the folder, creating the folder when
// needed. On failure returns false with `error` set; the old file is intact
// and the temporary file removed.
[[nodiscard]] bool replace_file_atomically(const std::string& path, std::string_view contents,
                                           std::string* error);

// Test seam: called with the temporary file's path once it is written and
// synced, just before the rename. Null removes the hook.
using ReplaceHook = void (*)(const std::string& temporaryPath);
void set_replace_hook(ReplaceHook hook);

}  // namespace standin::internal
