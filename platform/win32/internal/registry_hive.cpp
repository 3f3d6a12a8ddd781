// Hive files: reading and writing the `.reg` text of one hive.
#include "win32/internal/registry_hive.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <vector>

#include "win32/registry.h"
#include "win32/internal/registry_profile.h"
#include "win32/internal/registry_text.h"

namespace standin::internal {

namespace {

// Turns .reg text into a key tree and back, and moves whole files to and from disk. For reading,
// parse_hive has decode_text make the bytes UTF-8, then HiveParser goes through the lines: a
// section line picks the current key and the value lines after it change that key. For writing,
// format_hive walks the tree and gives each value a form that the parser turns back into the same
// type and bytes. read_file and replace_file_atomically know nothing of the format.
constexpr std::string_view kHeader = "Windows Registry Editor Version 5.00";

ReplaceHook s_replaceHook = nullptr;

// ----- Reading -------------------------------------------------------------

bool is_space(char c) { return c == ' ' || c == '\t'; }

// The carriage return is stripped at the end only, which takes care of CRLF files once Parse has
// cut the lines at '\n'.
std::string_view trim(std::string_view text) {
  while (!text.empty() && (is_space(text.front()))) text.remove_prefix(1);
  while (!text.empty() && (is_space(text.back()) || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

// Folds only a to z; bytes of multi-byte UTF-8 characters must match exactly. Names below the root
// go through compare_names instead.
bool equals_ignoring_ascii_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const char x = (a[i] >= 'a' && a[i] <= 'z') ? static_cast<char>(a[i] - 32) : a[i];
    const char y = (b[i] >= 'a' && b[i] <= 'z') ? static_cast<char>(b[i] - 32) : b[i];
    if (x != y) return false;
  }
  return true;
}

bool starts_with_ignoring_ascii_case(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         equals_ignoring_ascii_case(text.substr(0, prefix.size()), prefix);
}

// A byte-order mark picks the encoding; without one the text is UTF-8.
bool decode_text(std::string_view bytes, std::string* utf8, HiveError* error) {
  // The mark is dropped because it would otherwise stand before the header and spoil the match.
  // The rest is not validated here; ToWide does that for each name and string.
  if (bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xEF &&
      static_cast<unsigned char>(bytes[1]) == 0xBB &&
      static_cast<unsigned char>(bytes[2]) == 0xBF) {
    *utf8 = std::string(bytes.substr(3));
    return true;
  }
  if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
      static_cast<unsigned char>(bytes[1]) == 0xFE) {
    if (bytes.size() % 2 != 0) {
      *error = HiveError{1, "UTF-16 text with an odd number of bytes"};
      return false;
    }
    // Re-encoding to UTF-8 leaves the parser one encoding to handle. Units are joined low byte
    // first: 41 00 becomes U+0041.
    std::u16string wide;
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
      wide.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                           (static_cast<unsigned char>(bytes[i + 1]) << 8)));
    }
    *utf8 = wide_to_utf8(wide);
    return true;
  }
  if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFE &&
      static_cast<unsigned char>(bytes[1]) == 0xFF) {
    *error = HiveError{1, "big-endian UTF-16 text is not supported"};
    return false;
  }
  *utf8 = std::string(bytes);
  return true;
}

std::string quote_text(std::string_view text) {
  constexpr size_t kMaxQuote = 60;
  std::string shown(text.substr(0, kMaxQuote));
  if (text.size() > kMaxQuote) shown += "...";
  return "\"" + shown + "\"";
}

class HiveParser {
 public:
  HiveParser(std::string_view rootName, RegKey& root, HiveError* error)
      : m_rootName(rootName), m_root(root), m_error(error) {}

  // Reads `text` as lines after `firstLine` - 1 lines of the file, with or
  // without the header line.
  bool Parse(std::string_view text, bool needsHeader, int firstLine) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start <= text.size()) {
      const size_t end = text.find('\n', start);
      if (end == std::string_view::npos) {
        lines.push_back(text.substr(start));
        break;
      }
      lines.push_back(text.substr(start, end - start));
      start = end + 1;
    }
    bool seenHeader = !needsHeader;
    for (size_t i = 0; i < lines.size(); ++i) {
      m_line = firstLine + static_cast<int>(i);
      std::string_view line = trim(lines[i]);
      if (line.empty()) continue;
      if (!seenHeader) {
        if (line != kHeader) {
          return Fail("the first line must be " + quote_text(kHeader) + ", not " +
                      quote_text(line));
        }
        seenHeader = true;
        continue;
      }
      if (line.front() == ';') continue;
      if (line.front() == '[') {
        if (!ParseSection(line)) return false;
        continue;
      }
      if (line.front() == '"' || line.front() == '@') {
        // A value's hex data may go on over lines ending in a backslash.
        std::string joined(line);
        while (!joined.empty() && joined.back() == '\\' && i + 1 < lines.size()) {
          joined.pop_back();
          joined += trim(lines[++i]);
        }
        if (!ParseValue(joined)) return false;
        continue;
      }
      return Fail("a line that is neither a key nor a value: " + quote_text(line));
    }
    if (!seenHeader) {
      m_line = firstLine;
      return Fail("the file holds only blank lines; it must start with " + quote_text(kHeader));
    }
    return true;
  }

 private:
  bool Fail(std::string problem) {
    *m_error = HiveError{m_line, std::move(problem)};
    return false;
  }

  bool ToWide(std::string_view utf8, std::u16string* wide) {
    if (utf8_to_wide(utf8, wide)) return true;
    return Fail("text that is not UTF-8: " + quote_text(utf8));
  }

  bool ParseSection(std::string_view line) {
    if (line.back() != ']') return Fail("a key without its closing bracket: " + quote_text(line));
    std::string_view path = line.substr(1, line.size() - 2);
    const bool isRemoval = !path.empty() && path.front() == '-';
    if (isRemoval) path.remove_prefix(1);

    std::vector<std::u16string> names;
    size_t start = 0;
    bool first = true;
    while (true) {
      const size_t end = path.find('\\', start);
      const std::string_view part =
          path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
      if (first) {
        if (!equals_ignoring_ascii_case(part, m_rootName)) {
          return Fail("a key outside " + std::string(m_rootName) + ": " + quote_text(path));
        }
        first = false;
      } else {
        if (part.empty()) return Fail("an empty key name in " + quote_text(path));
        std::u16string name;
        if (!ToWide(part, &name)) return false;
        if (has_control_character(name)) {
          return Fail("a control character in the key name " + quote_text(part));
        }
        if (name.size() > kMaxKeyNameLength) {
          return Fail("a key name longer than " + std::to_string(kMaxKeyNameLength) +
                      " characters: " + quote_text(part));
        }
        if (names.size() == kMaxKeyDepth) {
          return Fail("a key nested deeper than " + std::to_string(kMaxKeyDepth) +
                      " levels: " + quote_text(path));
        }
        names.push_back(std::move(name));
      }
      if (end == std::string_view::npos) break;
      start = end + 1;
    }

    RegKey* key = &m_root;
    if (isRemoval) {
      if (names.empty()) return Fail("the root of the hive cannot be removed: " + quote_text(line));
      for (const auto& name : names) {
        key = key->FindSubkey(name);
        if (key == nullptr) break;
      }
      if (key != nullptr && !key->isPermanent) key->parent->RemoveSubkey(key);
      m_current = nullptr;
      return true;
    }
    for (auto& name : names) {
      RegKey* next = key->FindSubkey(name);
      key = next != nullptr ? next : key->AddSubkey(std::move(name));
      // Read over a live tree (a journal), a key named here is kept in the
      // file, whatever this process made of it.
      key->isVolatile = false;
    }
    m_current = key;
    return true;
  }

  // Reads a quoted string starting at text[*pos] == '"'; the only escapes
  // are \\ and \".
  bool ParseQuoted(std::string_view text, size_t* pos, std::string* out) {
    out->clear();
    size_t i = *pos + 1;
    while (i < text.size()) {
      const char c = text[i];
      // An escaped quote does not get here, because the escape branch consumes both characters.
      // *pos moves past the closing quote on success and is left alone on failure.
      if (c == '"') {
        *pos = i + 1;
        return true;
      }
      if (c == '\\') {
        if (i + 1 >= text.size()) break;
        const char next = text[i + 1];
        if (next != '\\' && next != '"') {
          return Fail("an unknown escape \\" + std::string(1, next) + " in " + quote_text(text));
        }
        out->push_back(next);
        i += 2;
        continue;
      }
      out->push_back(c);
      ++i;
    }
    return Fail("a string without its closing quote: " + quote_text(text));
  }

  static int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  // 1 to `maxDigits` hex digits.
  static std::optional<std::uint32_t> parse_hex_number(std::string_view digits, size_t maxDigits) {
    if (digits.empty() || digits.size() > maxDigits) return std::nullopt;
    std::uint32_t value = 0;
    for (char c : digits) {
      const int digit = hex_digit(c);
      if (digit < 0) return std::nullopt;
      // Each digit moves the earlier ones up four bits: 1f gives 1, then 31. The callers allow at
      // most 8 digits, which fit 32 bits.
      value = (value << 4) | static_cast<std::uint32_t>(digit);
    }
    return value;
  }

  // An empty list is valid and gives zero bytes of data, but an empty item is not, so 01,,02 and a
  // trailing comma fail. whole serves only the error message.
  bool ParseBytes(std::string_view list, std::string_view whole, std::vector<BYTE>* bytes) {
    bytes->clear();
    list = trim(list);
    if (list.empty()) return true;
    size_t start = 0;
    while (true) {
      const size_t end = list.find(',', start);
      const std::string_view item = trim(
          list.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
      const auto value = parse_hex_number(item, 2);
      if (!value) return Fail("bad hex data " + quote_text(whole));
      bytes->push_back(static_cast<BYTE>(*value));
      if (end == std::string_view::npos) return true;
      start = end + 1;
    }
  }

  // Reads the name, then lets the start of the data choose the form: '-' removes the value, a
  // quote gives REG_SZ, dword: gives REG_DWORD and hex gives raw bytes of any type. The key is
  // changed only after the data has been read in full.
  bool ParseValue(std::string_view line) {
    if (m_current == nullptr) return Fail("a value outside a key: " + quote_text(line));
    size_t pos = 0;
    std::u16string name;
    if (line.front() == '@') {
      pos = 1;
    } else {
      std::string utf8Name;
      if (!ParseQuoted(line, &pos, &utf8Name)) return false;
      if (!ToWide(utf8Name, &name)) return false;
      if (has_control_character(name)) {
        return Fail("a control character in the value name " + quote_text(utf8Name));
      }
    }
    while (pos < line.size() && is_space(line[pos])) ++pos;
    if (pos >= line.size() || line[pos] != '=')
      return Fail("a value without '=': " + quote_text(line));
    const std::string_view data = trim(line.substr(pos + 1));

    if (data == "-") {
      m_current->RemoveValue(name);
      return true;
    }
    if (!data.empty() && data.front() == '"') {
      size_t end = 0;
      std::string text;
      if (!ParseQuoted(data, &end, &text)) return false;
      if (end != data.size()) return Fail("text after the closing quote: " + quote_text(line));
      std::u16string wide;
      if (!ToWide(text, &wide)) return false;
      // The terminating zero is not in the text and is added here: "A" is stored as 41 00 00 00.
      std::vector<BYTE> bytes;
      for (char16_t c : wide) {
        bytes.push_back(static_cast<BYTE>(c & 0xFF));
        bytes.push_back(static_cast<BYTE>(c >> 8));
      }
      bytes.push_back(0);
      bytes.push_back(0);
      m_current->SetValue(std::move(name), REG_SZ, std::move(bytes));
      return true;
    }
    if (starts_with_ignoring_ascii_case(data, "dword:")) {
      const auto value = parse_hex_number(trim(data.substr(6)), 8);
      if (!value) return Fail("bad dword data " + quote_text(data));
      std::vector<BYTE> bytes = {static_cast<BYTE>(*value), static_cast<BYTE>(*value >> 8),
                                 static_cast<BYTE>(*value >> 16), static_cast<BYTE>(*value >> 24)};
      m_current->SetValue(std::move(name), REG_DWORD, std::move(bytes));
      return true;
    }
    if (starts_with_ignoring_ascii_case(data, "hex")) {
      std::string_view rest = data.substr(3);
      DWORD type = REG_BINARY;
      if (!rest.empty() && rest.front() == '(') {
        // The type is itself in hex. In '(2):' the bracket closes at index 2, so the number is the
        // one character before it, and ':' must follow.
        const size_t close = rest.find(')');
        const auto number = close == std::string_view::npos
                                ? std::nullopt
                                : parse_hex_number(rest.substr(1, close - 1), 8);
        if (!number) return Fail("bad value type in " + quote_text(data));
        type = *number;
        rest = rest.substr(close + 1);
      }
      if (rest.empty() || rest.front() != ':') return Fail("bad hex data " + quote_text(data));
      std::vector<BYTE> bytes;
      if (!ParseBytes(rest.substr(1), data, &bytes)) return false;
      m_current->SetValue(std::move(name), type, std::move(bytes));
      return true;
    }
    return Fail("unknown value data " + quote_text(data));
  }

  std::string_view m_rootName;
  RegKey& m_root;
  HiveError* m_error;
  RegKey* m_current = nullptr;
  int m_line = 0;
};

// ----- Writing -------------------------------------------------------------

std::string escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // The reverse of ParseQuoted: C:\Temp is written as C:\\Temp.
    if (c == '\\' || c == '"') out.push_back('\\');
    out.push_back(c);
  }
  return out;
}

std::u16string to_wide_units(const std::vector<BYTE>& data) {
  std::u16string wide;
  for (size_t i = 0; i + 1 < data.size(); i += 2) {
    wide.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
  }
  return wide;
}

// A REG_SZ that a quoted string gives back exactly: whole UTF-16 units,
// one terminating zero and no control character.
std::optional<std::u16string> as_plain_string(const RegValue& value) {
  if (value.type != REG_SZ || value.data.size() < 2 || value.data.size() % 2 != 0) {
    return std::nullopt;
  }
  std::u16string wide = to_wide_units(value.data);
  if (wide.back() != 0) return std::nullopt;
  wide.pop_back();
  // A line break would split the value's line, and wide_to_utf8 would turn a lone surrogate into
  // U+FFFD. Zero counts as a control character, so a string with two terminating zeros goes out as
  // hex.
  if (has_control_character(wide) || !is_well_formed_utf16(wide)) return std::nullopt;
  return wide;
}

// Breaks the line once it passes 76 characters. A continuation line has two spaces and three
// characters a byte, so it breaks after 25 bytes, at 2 + 75 = 77. The first line is measured from
// lineStart and so includes the value's name.
void append_hex(std::string& out, size_t lineStart, const std::vector<BYTE>& data) {
  constexpr size_t kLineWidth = 76;
  char digits[4];
  for (size_t i = 0; i < data.size(); ++i) {
    std::snprintf(digits, sizeof digits, "%02x", data[i]);
    out += digits;
    if (i + 1 == data.size()) break;
    out += ',';
    if (out.size() - lineStart > kLineWidth) {
      out += "\\\n  ";
      lineStart = out.size() - 2;
    }
  }
}

// Prefers the readable forms and falls back to hex, which holds any type and length, such as a
// REG_DWORD that is not four bytes long.
void format_value(std::string& out, const RegValue& value) {
  const size_t lineStart = out.size();
  out += value.name.empty() ? std::string("@") : "\"" + escape(wide_to_utf8(value.name)) + "\"";
  out += '=';
  if (const auto text = as_plain_string(value)) {
    out += "\"" + escape(wide_to_utf8(*text)) + "\"";
  } else if (value.type == REG_DWORD && value.data.size() == 4) {
    char number[16];
    // The top byte is widened before its shift, because as an int it could run into the sign bit.
    const std::uint32_t dword = value.data[0] | (value.data[1] << 8) | (value.data[2] << 16) |
                                (static_cast<std::uint32_t>(value.data[3]) << 24);
    std::snprintf(number, sizeof number, "%08x", dword);
    out += "dword:";
    out += number;
  } else {
    if (value.type == REG_BINARY) {
      out += "hex:";
    } else {
      char prefix[24];
      std::snprintf(prefix, sizeof prefix, "hex(%x):", value.type);
      out += prefix;
    }
    append_hex(out, lineStart, value.data);
  }
  out += '\n';
}

// The key's path from the hive's root, as a section names it.
std::string key_path(const RegKey& key, std::string_view rootName) {
  std::vector<const RegKey*> chain;
  for (const RegKey* k = &key; k->parent != nullptr; k = k->parent) chain.push_back(k);
  std::string path(rootName);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    path += '\\';
    path += wide_to_utf8((*it)->name);
  }
  return path;
}

// Depth first, in name order, with a stack of the keys being written.
void format_tree(std::string& out, const RegKey& root, std::string_view rootName) {
  struct Frame {
    const RegKey* key;
    size_t pathLength;  // Of the key's path at the end of `path`.
    size_t nextChild = 0;
  };
  std::string path(rootName);
  std::vector<Frame> stack;
  auto enter = [&](const RegKey& key) {
    out += "\n[" + path + "]\n";
    key.values.ForEach([&](const RegValue& value) { format_value(out, value); });
    stack.push_back(Frame{&key, path.size()});
  };
  if (root.isVolatile) return;
  enter(root);
  while (!stack.empty()) {
    Frame& frame = stack.back();
    path.resize(frame.pathLength);
    if (frame.nextChild == frame.key->subkeys.size()) {
      stack.pop_back();
      continue;
    }
    const RegKey& child = *frame.key->subkeys.at(frame.nextChild++);
    if (child.isVolatile) continue;
    path += '\\';
    path += wide_to_utf8(child.name);
    enter(child);
  }
}

std::string system_error(const char* what, const std::string& path) {
  return std::string(what) + " " + path + ": " + std::strerror(errno);
}

}  // namespace

bool parse_hive(std::string_view text, std::string_view rootName, RegKey& root, HiveError* error) {
  // An empty file is what a crash or a tool truncating the file leaves: an
  // empty hive, not a damaged one.
  if (text.empty()) return true;
  std::string utf8;
  if (!decode_text(text, &utf8, error)) return false;
  HiveParser parser(rootName, root, error);
  return parser.Parse(utf8, /*needsHeader=*/true, 1);
}

bool parse_hive_changes(std::string_view text, std::string_view rootName, RegKey& root,
                        int firstLine, HiveError* error) {
  HiveParser parser(rootName, root, error);
  return parser.Parse(text, /*needsHeader=*/false, firstLine);
}

std::string format_hive(const RegKey& root, std::string_view rootName) {
  std::string out(kHeader);
  out += '\n';
  format_tree(out, root, rootName);
  return out;
}

std::string format_created_key(const RegKey& key, std::string_view rootName) {
  return "[" + key_path(key, rootName) + "]\n";
}

std::string format_set_value(const RegKey& key, std::string_view rootName, const RegValue& value) {
  std::string out = format_created_key(key, rootName);
  format_value(out, value);
  return out;
}

std::string format_removed_value(const RegKey& key, std::string_view rootName,
                                 std::u16string_view name) {
  std::string out = format_created_key(key, rootName);
  out += name.empty() ? std::string("@") : "\"" + escape(wide_to_utf8(name)) + "\"";
  out += "=-\n";
  return out;
}

std::string format_removed_key(const RegKey& key, std::string_view rootName) {
  return "[-" + key_path(key, rootName) + "]\n";
}

bool replace_file_atomically(const std::string& path, std::string_view contents,
                             std::string* error) {
  const std::filesystem::path target(path);
  const std::filesystem::path folder = target.parent_path();
  std::error_code ec;
  if (!folder.empty()) {
    std::filesystem::create_directories(folder, ec);
    if (ec) {
      *error = "cannot create " + folder.string() + ": " + ec.message();
      return false;
    }
  }
  // Lies beside the target because rename works only within one filesystem. mkstemp replaces the X
  // characters in place, so they must come last in a writable string.
  std::string temporary = path + ".tmp-XXXXXX";
  FileDescriptor fd(::mkstemp(temporary.data()));
  if (fd.get() < 0) {
    *error = system_error("cannot create a temporary file beside", path);
    return false;
  }
  // The message is built before unlink, which may change errno.
  auto fail = [&](const char* what) {
    *error = system_error(what, temporary);
    ::unlink(temporary.c_str());
    return false;
  };
  size_t written = 0;
  while (written < contents.size()) {
    const ssize_t put = ::write(fd.get(), contents.data() + written, contents.size() - written);
    if (put < 0) {
      if (errno == EINTR) continue;
      return fail("cannot write");
    }
    written += static_cast<size_t>(put);
  }
  // The data must be on disk before the rename is; otherwise a crash could leave path naming an
  // empty or partial file. The close is checked as well, since some filesystems report a write
  // error only then.
  if (::fsync(fd.get()) != 0) return fail("cannot sync");
  if (!fd.Close()) return fail("cannot close");
  if (s_replaceHook != nullptr) s_replaceHook(temporary);
  if (::rename(temporary.c_str(), path.c_str()) != 0) return fail("cannot rename");
  // The rename itself lasts only once the folder is synced.
  FileDescriptor dir(
      ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // The new contents are already in place, so a folder that cannot be opened or synced does not
  // make the result a failure.
  if (dir.get() >= 0) ::fsync(dir.get());
  return true;
}

void set_replace_hook(ReplaceHook hook) { s_replaceHook = hook; }

}  // namespace standin::internal
