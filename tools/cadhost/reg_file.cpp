// The registry in `.reg` form: exporting a key and importing a file whole,
// through the A functions a registry editor would call.
#include "reg_file.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

#include "code_page_text.h"
#include "win32/codepage.h"
#include "win32/registry.h"

namespace cadhost {

namespace {

constexpr std::string_view kHeader5 = "Windows Registry Editor Version 5.00";
constexpr std::string_view kHeader4 = "REGEDIT4";

struct Root {
  const char* name;
  const char* shortName;
  HKEY key;
};

const Root kRoots[] = {
    {"HKEY_CURRENT_USER", "HKCU", HKEY_CURRENT_USER},
    {"HKEY_LOCAL_MACHINE", "HKLM", HKEY_LOCAL_MACHINE},
    {"HKEY_CLASSES_ROOT", "HKCR", HKEY_CLASSES_ROOT},
};

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto fold = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

const Root* FindRoot(std::string_view name, bool allowShort) {
  for (const Root& root : kRoots)
    if (EqualsIgnoringAsciiCase(name, root.name) ||
        (allowShort && EqualsIgnoringAsciiCase(name, root.shortName)))
      return &root;
  return nullptr;
}

std::string StatusText(LSTATUS status) {
  switch (status) {
    case ERROR_ACCESS_DENIED: return "access denied";
    case ERROR_REGISTRY_IO_FAILED: return "the hive file could not be written";
    case ERROR_FILE_NOT_FOUND: return "no such key";
    default: return "error " + std::to_string(status);
  }
}

// An open key, closed when it goes.
class KeyHandle {
 public:
  KeyHandle() = default;
  ~KeyHandle() {
    if (m_key != nullptr) RegCloseKey(m_key);
  }
  KeyHandle(const KeyHandle&) = delete;
  KeyHandle& operator=(const KeyHandle&) = delete;

  HKEY get() const { return m_key; }
  PHKEY out() { return &m_key; }

 private:
  HKEY m_key = nullptr;
};

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
    text.remove_suffix(1);
  return text;
}

std::string Join(const std::vector<std::string>& parts, std::size_t count) {
  std::string joined;
  for (std::size_t i = 0; i < count && i < parts.size(); ++i) {
    if (i != 0) joined += '\\';
    joined += parts[i];
  }
  return joined;
}

// ----- Reading the registry ------------------------------------------------

struct ValueData {
  std::string name;  // ANSI; "" is the default value.
  DWORD type = REG_NONE;
  std::vector<BYTE> data;
};

struct KeySnapshot {
  std::string name;  // ANSI, the last component of the path.
  std::vector<ValueData> values;
  std::vector<KeySnapshot> subkeys;
};

LSTATUS ReadValues(HKEY key, std::vector<ValueData>& values) {
  std::vector<char> name(256);
  std::vector<BYTE> data(256);
  for (DWORD index = 0;; ++index) {
    DWORD nameSize = static_cast<DWORD>(name.size());
    DWORD dataSize = static_cast<DWORD>(data.size());
    DWORD type = 0;
    const LSTATUS status =
        RegEnumValueA(key, index, name.data(), &nameSize, nullptr, &type, data.data(), &dataSize);
    if (status == ERROR_NO_MORE_ITEMS) return ERROR_SUCCESS;
    if (status == ERROR_MORE_DATA) {
      // Ask again with room for the longest name and data of the key.
      DWORD maxName = 0, maxData = 0;
      const LSTATUS info = RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, nullptr, nullptr,
                                            nullptr, nullptr, &maxName, &maxData, nullptr, nullptr);
      if (info != ERROR_SUCCESS) return info;
      name.resize(std::max<std::size_t>(name.size(), maxName + 1u) * 2);
      data.resize(std::max<std::size_t>(data.size(), maxData) * 2);
      --index;
      continue;
    }
    if (status != ERROR_SUCCESS) return status;
    values.push_back({std::string(name.data(), nameSize), type,
                      std::vector<BYTE>(data.begin(), data.begin() + dataSize)});
  }
}

LSTATUS ReadSubkeyNames(HKEY key, std::vector<std::string>& names) {
  std::vector<char> name(256);
  for (DWORD index = 0;; ++index) {
    DWORD nameSize = static_cast<DWORD>(name.size());
    const LSTATUS status =
        RegEnumKeyExA(key, index, name.data(), &nameSize, nullptr, nullptr, nullptr, nullptr);
    if (status == ERROR_NO_MORE_ITEMS) return ERROR_SUCCESS;
    if (status == ERROR_MORE_DATA) {
      name.resize(name.size() * 2);
      --index;
      continue;
    }
    if (status != ERROR_SUCCESS) return status;
    names.emplace_back(name.data(), nameSize);
  }
}

// The key `path` under `root` with its values and everything below it.
LSTATUS Snapshot(HKEY root, const std::string& path, KeySnapshot& snapshot) {
  KeyHandle key;
  LSTATUS status = RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, key.out());
  if (status != ERROR_SUCCESS) return status;
  if ((status = ReadValues(key.get(), snapshot.values)) != ERROR_SUCCESS) return status;
  std::vector<std::string> names;
  if ((status = ReadSubkeyNames(key.get(), names)) != ERROR_SUCCESS) return status;
  for (std::string& name : names) {
    KeySnapshot child;
    child.name = std::move(name);
    status = Snapshot(root, path.empty() ? child.name : path + "\\" + child.name, child);
    if (status != ERROR_SUCCESS) return status;
    snapshot.subkeys.push_back(std::move(child));
  }
  return ERROR_SUCCESS;
}

// ----- Writing .reg text ---------------------------------------------------

std::string Escape(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\\' || c == '"') out.push_back('\\');
    out.push_back(c);
  }
  return out;
}

std::vector<BYTE> Utf16Bytes(std::u16string_view wide) {
  std::vector<BYTE> bytes;
  for (char16_t unit : wide) {
    bytes.push_back(static_cast<BYTE>(unit & 0xFF));
    bytes.push_back(static_cast<BYTE>(unit >> 8));
  }
  return bytes;
}

bool IsStringType(DWORD type) {
  return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
}

// Regedit's layout of hex data: lines of about 80 columns, continued with a
// backslash and two spaces.
void AppendHex(std::string& out, std::size_t lineStart, const std::vector<BYTE>& data) {
  constexpr std::size_t kLineWidth = 76;
  char digits[4];
  for (std::size_t i = 0; i < data.size(); ++i) {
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

// A REG_SZ a quoted string gives back exactly: one terminating zero at the
// end and no control character.
std::optional<std::string> PlainString(const ValueData& value) {
  if (value.type != REG_SZ || value.data.empty() || value.data.back() != 0) return std::nullopt;
  std::string text(value.data.begin(), value.data.end() - 1);
  for (unsigned char c : text)
    if (c < 0x20 || c == 0x7F) return std::nullopt;
  return text;
}

void FormatValue(std::string& out, const ValueData& value) {
  const std::size_t lineStart = out.size();
  out += value.name.empty() ? std::string("@") : "\"" + Escape(AnsiToUtf8(value.name)) + "\"";
  out += '=';
  if (const auto text = PlainString(value)) {
    out += "\"" + Escape(AnsiToUtf8(*text)) + "\"";
  } else if (value.type == REG_DWORD && value.data.size() == 4) {
    char number[16];
    const unsigned dword = value.data[0] | (value.data[1] << 8) | (value.data[2] << 16) |
                           (static_cast<unsigned>(value.data[3]) << 24);
    std::snprintf(number, sizeof number, "dword:%08x", dword);
    out += number;
  } else if (value.type == REG_BINARY) {
    out += "hex:";
    AppendHex(out, lineStart, value.data);
  } else {
    char type[16];
    std::snprintf(type, sizeof type, "hex(%x):", static_cast<unsigned>(value.type));
    out += type;
    // The A functions hand string types over in the code page; the file
    // holds them as the registry does, in UTF-16LE.
    const std::string ansi(value.data.begin(), value.data.end());
    AppendHex(out, lineStart, IsStringType(value.type) ? Utf16Bytes(AnsiToWide(ansi)) : value.data);
  }
  out += '\n';
}

void FormatKey(std::string& out, const std::string& pathUtf8, const KeySnapshot& key) {
  out += "\n[" + pathUtf8 + "]\n";
  for (const ValueData& value : key.values) FormatValue(out, value);
  for (const KeySnapshot& child : key.subkeys)
    FormatKey(out, pathUtf8 + "\\" + AnsiToUtf8(child.name), child);
}

// ----- Reading .reg text ---------------------------------------------------

enum class RegFormat { kUnicode, kAnsi };

enum class OpKind { kCreateKey, kDeleteKey, kSetValue, kDeleteValue };

struct ImportOp {
  OpKind kind = OpKind::kCreateKey;
  int line = 0;
  const Root* root = nullptr;
  std::string path;       // ANSI, below the root.
  std::string shownPath;  // UTF-8, as the file names it, for messages.
  std::vector<std::string> parts;
  ValueData value;
};

std::string Quote(std::string_view text) {
  constexpr std::size_t kMaxQuote = 60;
  std::string shown(text.substr(0, kMaxQuote));
  if (text.size() > kMaxQuote) shown += "...";
  return "\"" + shown + "\"";
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<unsigned> HexNumber(std::string_view digits, std::size_t maxDigits) {
  if (digits.empty() || digits.size() > maxDigits) return std::nullopt;
  unsigned value = 0;
  for (char c : digits) {
    const int digit = HexDigit(c);
    if (digit < 0) return std::nullopt;
    value = (value << 4) | static_cast<unsigned>(digit);
  }
  return value;
}

class RegParser {
 public:
  RegParser(const std::string& name, std::vector<ImportOp>& ops) : m_name(name), m_ops(ops) {}

  bool Parse(std::string_view bytes, std::string& error) {
    std::string text;
    if (!Decode(bytes, text)) return Failed(error);
    std::vector<std::string_view> lines;
    for (std::size_t start = 0; start <= text.size();) {
      const std::size_t end = std::min(text.find('\n', start), text.size());
      lines.push_back(std::string_view(text).substr(start, end - start));
      start = end + 1;
    }
    bool seenHeader = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      m_line = static_cast<int>(i + 1);
      const std::string_view line = Trim(lines[i]);
      if (line.empty()) continue;
      if (!seenHeader) {
        if (line == kHeader5) {
          m_format = RegFormat::kUnicode;
        } else if (line == kHeader4) {
          m_format = RegFormat::kAnsi;
        } else {
          Fail("the first line must be " + Quote(kHeader5) + " or " + Quote(kHeader4) + ", not " +
               Quote(line));
          return Failed(error);
        }
        seenHeader = true;
        continue;
      }
      if (line.front() == ';') continue;
      bool ok = true;
      if (line.front() == '[') {
        ok = ParseSection(line);
      } else if (line.front() == '"' || line.front() == '@') {
        // Hex data may go on over lines ending in a backslash.
        const int first = m_line;
        std::string joined(line);
        while (!joined.empty() && joined.back() == '\\' && i + 1 < lines.size()) {
          joined.pop_back();
          joined += Trim(lines[++i]);
        }
        m_line = first;
        ok = ParseValue(joined);
      } else {
        ok = Fail("a line that is neither a key nor a value: " + Quote(line));
      }
      if (!ok) return Failed(error);
    }
    if (!seenHeader) {
      m_line = 1;
      Fail("the file is empty; it must start with " + Quote(kHeader5));
      return Failed(error);
    }
    return true;
  }

 private:
  bool Fail(std::string problem) {
    m_problem = std::move(problem);
    return false;
  }

  bool Failed(std::string& error) const {
    error = m_name + ":" + std::to_string(m_line) + ": " + m_problem;
    return false;
  }

  bool Decode(std::string_view bytes, std::string& text) {
    m_line = 1;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    if (bytes.size() >= 3 && byte(0) == 0xEF && byte(1) == 0xBB && byte(2) == 0xBF) {
      text = std::string(bytes.substr(3));
      return true;
    }
    if (bytes.size() >= 2 && byte(0) == 0xFF && byte(1) == 0xFE) {
      if (bytes.size() % 2 != 0) return Fail("UTF-16 text with an odd number of bytes");
      std::u16string wide;
      for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
        wide.push_back(static_cast<char16_t>(byte(i) | (byte(i + 1) << 8)));
      text = WideToUtf8(wide);
      return true;
    }
    if (bytes.size() >= 2 && byte(0) == 0xFE && byte(1) == 0xFF)
      return Fail("big-endian UTF-16 text is not supported");
    text = std::string(bytes);
    return true;
  }

  // File text to what the A functions take.
  bool ToAnsi(std::string_view text, std::string& ansi) {
    if (m_format == RegFormat::kAnsi) {
      ansi = std::string(text);
      return true;
    }
    std::u16string wide;
    if (!Utf8ToWide(text, wide)) return Fail("text that is not UTF-8: " + Quote(text));
    if (!WideToAnsi(wide, ansi))
      return Fail("text the host's code page (" + std::to_string(GetACP()) +
                  ") cannot hold: " + Quote(text));
    return true;
  }

  bool ParseSection(std::string_view line) {
    if (line.back() != ']') return Fail("a key without its closing bracket: " + Quote(line));
    std::string_view path = line.substr(1, line.size() - 2);
    const bool removal = !path.empty() && path.front() == '-';
    if (removal) path.remove_prefix(1);
    ImportOp op;
    op.kind = removal ? OpKind::kDeleteKey : OpKind::kCreateKey;
    op.line = m_line;
    op.shownPath = std::string(path);
    std::size_t start = 0;
    bool first = true;
    while (true) {
      const std::size_t end = path.find('\\', start);
      const std::string_view part =
          path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
      if (first) {
        op.root = FindRoot(part, false);
        if (op.root == nullptr)
          return Fail(
              "a key outside HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE and HKEY_CLASSES_ROOT: " +
              Quote(path));
        first = false;
      } else {
        if (part.empty()) return Fail("an empty key name in " + Quote(path));
        std::string ansi;
        if (!ToAnsi(part, ansi)) return false;
        for (unsigned char c : ansi)
          if (c < 0x20 || c == 0x7F)
            return Fail("a control character in the key name " + Quote(part));
        op.parts.push_back(std::move(ansi));
      }
      if (end == std::string_view::npos) break;
      start = end + 1;
    }
    if (removal && op.parts.empty()) return Fail("a root cannot be removed: " + Quote(line));
    op.path = Join(op.parts, op.parts.size());
    m_ops.push_back(std::move(op));
    m_sectionIndex = removal ? kNoSection : m_ops.size() - 1;
    return true;
  }

  // A quoted string starting at text[*pos] == '"'; the only escapes are \\ and \".
  bool ParseQuoted(std::string_view text, std::size_t* pos, std::string* out) {
    out->clear();
    for (std::size_t i = *pos + 1; i < text.size(); ++i) {
      const char c = text[i];
      if (c == '"') {
        *pos = i + 1;
        return true;
      }
      if (c == '\\') {
        if (i + 1 >= text.size()) break;
        const char next = text[++i];
        if (next != '\\' && next != '"')
          return Fail("an unknown escape \\" + std::string(1, next) + " in " + Quote(text));
        out->push_back(next);
        continue;
      }
      out->push_back(c);
    }
    return Fail("a string without its closing quote: " + Quote(text));
  }

  bool ParseBytes(std::string_view list, std::string_view whole, std::vector<BYTE>& bytes) {
    bytes.clear();
    list = Trim(list);
    if (list.empty()) return true;
    for (std::size_t start = 0;;) {
      const std::size_t end = list.find(',', start);
      const std::string_view item = Trim(
          list.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
      const auto value = HexNumber(item, 2);
      if (!value) return Fail("bad hex data " + Quote(whole));
      bytes.push_back(static_cast<BYTE>(*value));
      if (end == std::string_view::npos) return true;
      start = end + 1;
    }
  }

  // String types in a Unicode file hold UTF-16LE; the A functions take them
  // in the code page.
  bool StringBytesToAnsi(std::vector<BYTE>& bytes, std::string_view whole) {
    if (bytes.size() % 2 != 0)
      return Fail("string data with an odd number of bytes " + Quote(whole));
    std::u16string wide;
    for (std::size_t i = 0; i < bytes.size(); i += 2)
      wide.push_back(static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8)));
    std::string ansi;
    if (!WideToAnsi(wide, ansi))
      return Fail("text the host's code page cannot hold in " + Quote(whole));
    bytes.assign(ansi.begin(), ansi.end());
    return true;
  }

  bool ParseValue(std::string_view line) {
    if (m_sectionIndex == kNoSection) return Fail("a value outside a key: " + Quote(line));
    ImportOp op;
    op.line = m_line;
    op.root = m_ops[m_sectionIndex].root;
    op.path = m_ops[m_sectionIndex].path;
    op.shownPath = m_ops[m_sectionIndex].shownPath;
    std::size_t pos = 0;
    if (line.front() == '@') {
      pos = 1;
    } else {
      std::string name;
      if (!ParseQuoted(line, &pos, &name)) return false;
      if (!ToAnsi(name, op.value.name)) return false;
      for (unsigned char c : op.value.name)
        if (c < 0x20 || c == 0x7F)
          return Fail("a control character in the value name " + Quote(name));
    }
    while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
    if (pos >= line.size() || line[pos] != '=') return Fail("a value without '=': " + Quote(line));
    const std::string_view data = Trim(line.substr(pos + 1));
    if (data == "-") {
      op.kind = OpKind::kDeleteValue;
    } else if (!data.empty() && data.front() == '"') {
      std::size_t end = 0;
      std::string text, ansi;
      if (!ParseQuoted(data, &end, &text)) return false;
      if (end != data.size()) return Fail("text after the closing quote: " + Quote(line));
      if (!ToAnsi(text, ansi)) return false;
      op.kind = OpKind::kSetValue;
      op.value.type = REG_SZ;
      op.value.data.assign(ansi.begin(), ansi.end());
      op.value.data.push_back(0);
    } else if (data.size() >= 6 && EqualsIgnoringAsciiCase(data.substr(0, 6), "dword:")) {
      const auto number = HexNumber(Trim(data.substr(6)), 8);
      if (!number) return Fail("bad dword data " + Quote(data));
      op.kind = OpKind::kSetValue;
      op.value.type = REG_DWORD;
      op.value.data = {static_cast<BYTE>(*number), static_cast<BYTE>(*number >> 8),
                       static_cast<BYTE>(*number >> 16), static_cast<BYTE>(*number >> 24)};
    } else if (data.size() >= 3 && EqualsIgnoringAsciiCase(data.substr(0, 3), "hex")) {
      std::string_view rest = data.substr(3);
      DWORD type = REG_BINARY;
      if (!rest.empty() && rest.front() == '(') {
        const std::size_t close = rest.find(')');
        const auto number = close == std::string_view::npos
                                ? std::nullopt
                                : HexNumber(rest.substr(1, close - 1), 8);
        if (!number) return Fail("bad value type in " + Quote(data));
        type = *number;
        rest = rest.substr(close + 1);
      }
      if (rest.empty() || rest.front() != ':') return Fail("bad hex data " + Quote(data));
      op.kind = OpKind::kSetValue;
      op.value.type = type;
      if (!ParseBytes(rest.substr(1), data, op.value.data)) return false;
      if (IsStringType(type) && m_format == RegFormat::kUnicode &&
          !StringBytesToAnsi(op.value.data, data))
        return false;
    } else {
      return Fail("unknown value data " + Quote(data));
    }
    m_ops.push_back(std::move(op));
    return true;
  }

  static constexpr std::size_t kNoSection = static_cast<std::size_t>(-1);

  const std::string& m_name;
  std::vector<ImportOp>& m_ops;
  RegFormat m_format = RegFormat::kUnicode;
  std::size_t m_sectionIndex = kNoSection;
  int m_line = 0;
  std::string m_problem;
};

// ----- Applying an import --------------------------------------------------

// What undoes one change, newest last.
struct Undo {
  enum class Kind { kRemoveKey, kRestoreValues, kRestoreTree };
  Undo(Kind undoKind, HKEY undoRoot, std::string undoPath)
      : kind(undoKind), root(undoRoot), path(std::move(undoPath)) {}

  Kind kind;
  HKEY root;
  std::string path;
  // kRestoreValues: every value of the key, in its order; kRestoreTree:
  // the key with everything below it.
  KeySnapshot tree;
};

LSTATUS SetValue(HKEY key, const ValueData& value) {
  return RegSetValueExA(key, value.name.c_str(), 0, value.type, value.data.data(),
                        static_cast<DWORD>(value.data.size()));
}

LSTATUS RestoreTree(HKEY root, const std::string& path, const KeySnapshot& tree) {
  KeyHandle key;
  LSTATUS status = RegCreateKeyExA(root, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                   KEY_ALL_ACCESS, nullptr, key.out(), nullptr);
  if (status != ERROR_SUCCESS) return status;
  for (const ValueData& value : tree.values)
    if ((status = SetValue(key.get(), value)) != ERROR_SUCCESS) return status;
  for (const KeySnapshot& child : tree.subkeys)
    if ((status = RestoreTree(root, path + "\\" + child.name, child)) != ERROR_SUCCESS)
      return status;
  return ERROR_SUCCESS;
}

LSTATUS DeleteTree(HKEY root, const std::string& path, const KeySnapshot& tree) {
  for (const KeySnapshot& child : tree.subkeys) {
    const LSTATUS status = DeleteTree(root, path + "\\" + child.name, child);
    if (status != ERROR_SUCCESS) return status;
  }
  return RegDeleteKeyA(root, path.c_str());
}

class Importer {
 public:
  ~Importer() {
    if (!m_committed) Rollback();
  }

  void Commit() { m_committed = true; }

  LSTATUS Apply(const ImportOp& op) {
    switch (op.kind) {
      case OpKind::kCreateKey: return CreateKey(op);
      case OpKind::kDeleteKey: return DeleteKey(op);
      case OpKind::kSetValue:
      case OpKind::kDeleteValue: return ChangeValue(op);
    }
    return ERROR_INVALID_PARAMETER;
  }

 private:
  // One level at a time, so that each key this import creates is known.
  LSTATUS CreateKey(const ImportOp& op) {
    for (std::size_t depth = 0; depth <= op.parts.size(); ++depth) {
      const std::string path = Join(op.parts, depth);
      KeyHandle key;
      DWORD disposition = 0;
      const LSTATUS status =
          RegCreateKeyExA(op.root->key, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                          KEY_ALL_ACCESS, nullptr, key.out(), &disposition);
      if (status != ERROR_SUCCESS) return status;
      if (disposition == REG_CREATED_NEW_KEY)
        m_undo.emplace_back(Undo::Kind::kRemoveKey, op.root->key, path);
    }
    return ERROR_SUCCESS;
  }

  LSTATUS DeleteKey(const ImportOp& op) {
    KeySnapshot tree;
    LSTATUS status = Snapshot(op.root->key, op.path, tree);
    if (status == ERROR_FILE_NOT_FOUND) return ERROR_SUCCESS;  // Nothing to remove.
    if (status != ERROR_SUCCESS) return status;
    Undo undo(Undo::Kind::kRestoreTree, op.root->key, op.path);
    undo.tree = tree;
    m_undo.push_back(std::move(undo));
    return DeleteTree(op.root->key, op.path, tree);
  }

  // The key's values are kept whole before each change: a value put back
  // by name alone would move to the end of the key's order.
  LSTATUS ChangeValue(const ImportOp& op) {
    KeyHandle key;
    LSTATUS status =
        RegOpenKeyExA(op.root->key, op.path.c_str(), 0, KEY_QUERY_VALUE | KEY_SET_VALUE, key.out());
    if (status != ERROR_SUCCESS) return status;
    Undo undo(Undo::Kind::kRestoreValues, op.root->key, op.path);
    if ((status = ReadValues(key.get(), undo.tree.values)) != ERROR_SUCCESS) return status;
    m_undo.push_back(std::move(undo));
    if (op.kind == OpKind::kSetValue) return SetValue(key.get(), op.value);
    status = RegDeleteValueA(key.get(), op.value.name.c_str());
    return status == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : status;
  }

  static void RestoreValues(HKEY root, const std::string& path,
                            const std::vector<ValueData>& values) {
    KeyHandle key;
    if (RegOpenKeyExA(root, path.c_str(), 0, KEY_QUERY_VALUE | KEY_SET_VALUE, key.out()) !=
        ERROR_SUCCESS)
      return;
    std::vector<ValueData> now;
    if (ReadValues(key.get(), now) != ERROR_SUCCESS) return;
    for (const ValueData& value : now) RegDeleteValueA(key.get(), value.name.c_str());
    for (const ValueData& value : values) SetValue(key.get(), value);
  }

  // Best effort: the registry refused a change, so it is likely to accept
  // taking back the ones it did accept.
  void Rollback() {
    for (auto it = m_undo.rbegin(); it != m_undo.rend(); ++it) {
      switch (it->kind) {
        case Undo::Kind::kRemoveKey: RegDeleteKeyA(it->root, it->path.c_str()); break;
        case Undo::Kind::kRestoreTree: RestoreTree(it->root, it->path, it->tree); break;
        case Undo::Kind::kRestoreValues: RestoreValues(it->root, it->path, it->tree.values); break;
      }
    }
  }

  std::vector<Undo> m_undo;
  bool m_committed = false;
};

}  // namespace

ExportResult ExportRegistryKey(std::string_view keyPath, std::string& text, std::string& error) {
  const std::size_t slash = keyPath.find('\\');
  const std::string_view rootName = keyPath.substr(0, slash);
  const Root* root = FindRoot(rootName, true);
  if (root == nullptr) {
    error = "unknown registry root \"" + std::string(rootName) +
            "\" (HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE or HKEY_CLASSES_ROOT)";
    return ExportResult::kFailed;
  }
  std::string below = slash == std::string_view::npos ? "" : std::string(keyPath.substr(slash + 1));
  while (!below.empty() && below.back() == '\\') below.pop_back();
  std::string ansi;
  if (!Utf8ToAnsi(below, ansi)) {
    error = "a key name the host's code page cannot hold: \"" + below + "\"";
    return ExportResult::kFailed;
  }
  KeySnapshot tree;
  const LSTATUS status = Snapshot(root->key, ansi, tree);
  if (status == ERROR_FILE_NOT_FOUND) return ExportResult::kNoSuchKey;
  if (status != ERROR_SUCCESS) {
    error = std::string(root->name) + (below.empty() ? "" : "\\" + below) +
            " cannot be read: " + StatusText(status);
    return ExportResult::kFailed;
  }
  text = std::string(kHeader5) + "\n";
  FormatKey(text, std::string(root->name) + (below.empty() ? "" : "\\" + below), tree);
  return ExportResult::kExported;
}

bool ImportRegText(std::string_view bytes, const std::string& name, std::string& error) {
  std::vector<ImportOp> ops;
  if (!RegParser(name, ops).Parse(bytes, error)) return false;
  Importer importer;
  for (const ImportOp& op : ops) {
    const LSTATUS status = importer.Apply(op);
    if (status != ERROR_SUCCESS) {
      error = name + ":" + std::to_string(op.line) + ": " + op.shownPath +
              " cannot be changed: " + StatusText(status) + "; nothing was imported";
      return false;  // The importer takes back what it changed.
    }
  }
  importer.Commit();
  return true;
}

bool ImportRegFile(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot be read";
    return false;
  }
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) {
    error = path + ": cannot be read";
    return false;
  }
  return ImportRegText(bytes, path, error);
}

}  // namespace cadhost
