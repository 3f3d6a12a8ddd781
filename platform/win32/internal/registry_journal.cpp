// The journal's text: its header, its records and their checksums.
#include "win32/internal/registry_journal.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>

namespace standin::internal {

namespace {

constexpr std::string_view kHeaderLine = "Windows Registry Editor Version 5.00\n";
constexpr std::string_view kJournalOf = "; Journal of ";
constexpr std::string_view kChangesAfter = ": changes after its ";
constexpr std::string_view kBytesWith = " bytes with CRC-32 ";
constexpr std::string_view kRecordMark = "; change ";

constexpr std::array<std::uint32_t, 256> make_crc_table() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[i] = c;
  }
  return table;
}
constexpr std::array<std::uint32_t, 256> kCrcTable = make_crc_table();

template <typename Number>
bool parse_number(std::string_view text, int base, Number* value) {
  if (text.empty()) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *value, base);
  return error == std::errc() && end == text.data() + text.size();
}

std::string hex8(std::uint32_t value) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%08x", value);
  return digits;
}

}  // namespace

std::uint32_t crc32(std::string_view bytes) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (char byte : bytes) c = kCrcTable[(c ^ static_cast<unsigned char>(byte)) & 0xFFu] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

HiveIdentity identify_hive(std::string_view contents) {
  return HiveIdentity{contents.size(), crc32(contents)};
}

std::string format_journal_header(std::string_view hiveFileName, HiveIdentity hive) {
  std::string header(kHeaderLine);
  header += kJournalOf;
  header += hiveFileName;
  header += kChangesAfter;
  header += std::to_string(hive.size);
  header += kBytesWith;
  header += hex8(hive.crc);
  header += ".\n\n";
  return header;
}

bool parse_journal_header(std::string_view text, HiveIdentity* hive, size_t* length) {
  if (text.substr(0, kHeaderLine.size()) != kHeaderLine) return false;
  const size_t lineStart = kHeaderLine.size();
  const size_t lineEnd = text.find('\n', lineStart);
  // The header ends with an empty line.
  if (lineEnd == std::string_view::npos || lineEnd + 1 >= text.size() || text[lineEnd + 1] != '\n') {
    return false;
  }
  std::string_view line = text.substr(lineStart, lineEnd - lineStart);
  if (line.substr(0, kJournalOf.size()) != kJournalOf || line.empty() || line.back() != '.') {
    return false;
  }
  line.remove_suffix(1);
  const size_t after = line.rfind(kChangesAfter);
  if (after == std::string_view::npos) return false;
  std::string_view numbers = line.substr(after + kChangesAfter.size());
  const size_t with = numbers.find(kBytesWith);
  if (with == std::string_view::npos) return false;
  HiveIdentity identity;
  if (!parse_number(numbers.substr(0, with), 10, &identity.size)) return false;
  const std::string_view crc = numbers.substr(with + kBytesWith.size());
  if (crc.size() != 8 || !parse_number(crc, 16, &identity.crc)) return false;
  *hive = identity;
  *length = lineEnd + 2;
  return true;
}

std::string format_journal_record(std::string_view change) {
  std::string record(kRecordMark);
  record += std::to_string(change.size());
  record += ' ';
  record += hex8(crc32(change));
  record += '\n';
  record += change;
  record += '\n';
  return record;
}

bool parse_journal_record(std::string_view text, std::string_view* change, size_t* length) {
  if (text.substr(0, kRecordMark.size()) != kRecordMark) return false;
  const size_t lineEnd = text.find('\n');
  if (lineEnd == std::string_view::npos) return false;
  const std::string_view line = text.substr(kRecordMark.size(), lineEnd - kRecordMark.size());
  const size_t space = line.find(' ');
  if (space == std::string_view::npos) return false;
  size_t size = 0;
  std::uint32_t crc = 0;
  const std::string_view crcText = line.substr(space + 1);
  if (!parse_number(line.substr(0, space), 10, &size) || crcText.size() != 8 ||
      !parse_number(crcText, 16, &crc)) {
    return false;
  }
  const size_t start = lineEnd + 1;
  if (text.size() - start < size || text.size() - start - size < 1) return false;
  const std::string_view body = text.substr(start, size);
  if (text[start + size] != '\n' || crc32(body) != crc) return false;
  *change = body;
  *length = start + size + 1;
  return true;
}

int count_lines(std::string_view text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

}  // namespace standin::internal
