// The journal beside a hive file: the changes not yet written into the hive,
// one record per change, each appended and synced before the change is
// acknowledged.
//
//   Windows Registry Editor Version 5.00
//   ; Journal of HKEY_CURRENT_USER.reg: changes after its 1234 bytes with CRC-32 0a1b2c3d.
//
//   ; change 50 5c1e09aa
//   [HKEY_CURRENT_USER\Software\Vendor]
//   "Interval"=dword:000001f4
//
// The file is hive text throughout, so a user can read it. The header ties
// it to the content of the hive it follows (a hive written since, or edited
// by hand, makes the journal stale), and each record carries the length and
// checksum of its change, so that a record cut short by a crash is known and
// dropped whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace standin::internal {

// What a journal's header says of its hive: the size and CRC-32 of the
// hive's bytes. A missing hive file counts as an empty one.
struct HiveIdentity {
  std::uint64_t size = 0;
  std::uint32_t crc = 0;
  bool operator==(const HiveIdentity&) const = default;
};

std::uint32_t crc32(std::string_view bytes);
HiveIdentity identify_hive(std::string_view contents);

// The journal's first lines, for the hive file named `hiveFileName`.
std::string format_journal_header(std::string_view hiveFileName, HiveIdentity hive);
// Reads the header at the start of `text`. Success: *hive and *length (the
// header's bytes) are set. False when `text` does not start with a whole
// header.
[[nodiscard]] bool parse_journal_header(std::string_view text, HiveIdentity* hive, size_t* length);

// One record holding `change` (hive text without the header line, ending in
// a line break).
std::string format_journal_record(std::string_view change);

// Reads the record at the start of `text`. Success: *change is its hive text
// and *length the record's bytes. False when no whole, intact record starts
// there (the end of the journal, or a record a crash cut short).
[[nodiscard]] bool parse_journal_record(std::string_view text, std::string_view* change,
                                        size_t* length);

// Line breaks in `text`, to name the lines of a journal in messages.
int count_lines(std::string_view text);

}  // namespace standin::internal
