// Parses string-table sources and lays them out as Win32 string blocks.
#include "string_table.h"

#include "win32/internal/resource_blob.h"

namespace rescomp {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string fail(const std::string& fileName, std::size_t line, const std::string& what, std::string_view text) {
  return fileName + ":" + std::to_string(line) + ": " + what + ": " + std::string(text);
}

// Parses `<id> "<text>"` exactly; false with a reason for anything else.
bool parse_entry(std::string_view line, unsigned long& id, std::string& text, std::string& reason) {
  std::size_t at = 0;
  while (at < line.size() && is_blank(line[at])) ++at;
  const std::size_t digitsStart = at;
  while (at < line.size() && line[at] >= '0' && line[at] <= '9') ++at;
  if (at == digitsStart || at - digitsStart > 10 || at == line.size() || !is_blank(line[at])) {
    reason = "malformed entry, expected <id> \"<text>\"";
    return false;
  }
  id = std::stoul(std::string(line.substr(digitsStart, at - digitsStart)));
  while (at < line.size() && is_blank(line[at])) ++at;
  if (at == line.size() || line[at] != '"') {
    reason = "malformed entry, expected <id> \"<text>\"";
    return false;
  }
  ++at;
  text.clear();
  for (;;) {
    if (at == line.size()) {
      reason = "unterminated text";
      return false;
    }
    const char c = line[at++];
    if (c == '"') {
      break;
    }
    if (c != '\\') {
      text += c;
      continue;
    }
    if (at == line.size()) {
      reason = "unterminated text";
      return false;
    }
    switch (line[at++]) {
      case 'n':
        text += '\n';
        break;
      case 't':
        text += '\t';
        break;
      case '\\':
        text += '\\';
        break;
      case '"':
        text += '"';
        break;
      default:
        reason = "unknown escape \\" + std::string(1, line[at - 1]);
        return false;
    }
  }
  while (at < line.size() && is_blank(line[at])) ++at;
  if (at != line.size()) {
    reason = "text after the closing quote";
    return false;
  }
  return true;
}

void put_unit(std::vector<std::byte>& out, char16_t unit) {
  out.push_back(static_cast<std::byte>(unit & 0xFF));
  out.push_back(static_cast<std::byte>(unit >> 8));
}

}  // namespace

bool Utf8ToUtf16(std::string_view text, std::u16string& out) {
  out.clear();
  std::size_t i = 0;
  while (i < text.size()) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    char32_t cp;
    std::size_t length;
    if (b0 < 0x80) {
      cp = b0;
      length = 1;
    } else if (b0 >= 0xC2 && b0 <= 0xDF) {
      cp = b0 & 0x1F;
      length = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
      cp = b0 & 0x0F;
      length = 3;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
      cp = b0 & 0x07;
      length = 4;
    } else {
      return false;
    }
    if (text.size() - i < length) {
      return false;
    }
    for (std::size_t k = 1; k < length; ++k) {
      const auto b = static_cast<unsigned char>(text[i + k]);
      if ((b & 0xC0) != 0x80) {
        return false;
      }
      cp = cp << 6 | (b & 0x3F);
    }
    const bool overlong = (length == 3 && cp < 0x800) || (length == 4 && cp < 0x10000);
    if (overlong || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
      return false;
    }
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 | cp >> 10);
      out += static_cast<char16_t>(0xDC00 | (cp & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
    i += length;
  }
  return true;
}

bool ParseStringTable(std::string_view source, const std::string& fileName, StringTable& table, std::string& error) {
  if (source.substr(0, 3) == "\xEF\xBB\xBF") {
    source.remove_prefix(3);
  }
  std::size_t lineNumber = 0;
  while (!source.empty()) {
    ++lineNumber;
    const std::size_t newline = source.find('\n');
    std::string_view line = source.substr(0, newline);
    source.remove_prefix(newline == std::string_view::npos ? source.size() : newline + 1);
    if (!line.empty() && line.back() == '\r') {
      line.remove_suffix(1);
    }
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos || line[first] == '#') {
      continue;
    }
    unsigned long id = 0;
    std::string text;
    std::string reason;
    if (!parse_entry(line, id, text, reason)) {
      error = fail(fileName, lineNumber, reason, line);
      return false;
    }
    if (id > 0xFFFF) {
      error = fail(fileName, lineNumber, "id " + std::to_string(id) + " is above 65535", line);
      return false;
    }
    StringEntry entry;
    if (!Utf8ToUtf16(text, entry.text)) {
      error = fail(fileName, lineNumber, "invalid UTF-8", line);
      return false;
    }
    if (entry.text.size() > 0xFFFF) {
      error = fail(fileName, lineNumber, "text longer than 65535 UTF-16 units", line.substr(0, 80));
      return false;
    }
    entry.origin = fileName + ":" + std::to_string(lineNumber);
    const auto key = static_cast<std::uint16_t>(id);
    if (auto found = table.find(key); found != table.end()) {
      error = fail(fileName, lineNumber,
                   "duplicate id " + std::to_string(id) + " (first at " + found->second.origin + ")", line);
      return false;
    }
    table.emplace(key, std::move(entry));
  }
  return true;
}

std::vector<Resource> StringBlocks(const StringTable& table, std::uint16_t language, const std::string& origin) {
  constexpr std::size_t kPerBlock = standin::resource_blob::kStringsPerBlock;
  std::vector<Resource> blocks;
  auto entry = table.begin();
  while (entry != table.end()) {
    const std::size_t blockIndex = entry->first / kPerBlock;
    Resource block;
    block.type = ResourceName{standin::resource_blob::kTypeString, {}};
    block.name = ResourceName{static_cast<std::uint16_t>(blockIndex + 1), {}};
    block.language = language;
    block.origin = origin;
    for (std::size_t slot = 0; slot < kPerBlock; ++slot) {
      const std::size_t id = blockIndex * kPerBlock + slot;
      if (entry != table.end() && entry->first == id) {
        put_unit(block.data, static_cast<char16_t>(entry->second.text.size()));
        for (char16_t unit : entry->second.text) {
          put_unit(block.data, unit);
        }
        ++entry;
      } else {
        put_unit(block.data, 0);  // a missing entry has length 0
      }
    }
    blocks.push_back(std::move(block));
  }
  return blocks;
}

}  // namespace rescomp
