// Parses manifests and runs each line's kind compiler.
#include "manifest.h"

#include "dialog_source.h"
#include "named_kinds.h"
#include "string_table.h"
#include "win32/internal/resource_blob.h"

#include <cctype>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

namespace rescomp {
namespace {

struct Line {
  std::string origin;  // "manifest:line"
  std::string text;
  std::vector<std::string> tokens;
  bool firstQuoted = false;
};

std::string fail(const Line& line, const std::string& what) { return line.origin + ": " + what + ": " + line.text; }

// Splits on blanks; a token may be quoted ("...") to hold blanks.
bool tokenize(Line& line, std::string& reason) {
  const std::string& text = line.text;
  std::size_t at = 0;
  while (at < text.size()) {
    if (text[at] == ' ' || text[at] == '\t') {
      ++at;
      continue;
    }
    std::string token;
    if (text[at] == '"') {
      const std::size_t close = text.find('"', at + 1);
      if (close == std::string::npos) {
        reason = "unterminated quote";
        return false;
      }
      token = text.substr(at + 1, close - at - 1);
      if (line.tokens.empty()) {
        line.firstQuoted = true;
      }
      at = close + 1;
    } else {
      const std::size_t end = text.find_first_of(" \t", at);
      token = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
      at = end == std::string::npos ? text.size() : end;
    }
    line.tokens.push_back(std::move(token));
  }
  return true;
}

bool parse_number(const std::string& text, unsigned long max, unsigned long& value) {
  if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos) {
    return false;
  }
  value = std::stoul(text);
  return value <= max;
}

bool parse_name(const std::string& text, ResourceName& name) {
  unsigned long number = 0;
  if (parse_number(text, 0xFFFF, number)) {
    if (number == 0) {
      return false;
    }
    name = ResourceName{static_cast<std::uint16_t>(number), {}};
    return true;
  }
  if (text.empty() || !(std::isalpha(static_cast<unsigned char>(text[0])) || text[0] == '_')) {
    return false;
  }
  std::string upper;
  for (char c : text) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') {
      return false;
    }
    upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  name = ResourceName{0, upper};
  return true;
}

std::vector<std::byte> as_bytes(const std::string& contents) {
  std::vector<std::byte> bytes(contents.size());
  std::memcpy(bytes.data(), contents.data(), contents.size());
  return bytes;
}

// A BMP file becomes what Win32 keeps of it: the DIB after the 14-byte
// file header.
bool bitmap_data(const std::string& contents, std::vector<std::byte>& data, std::string& reason) {
  constexpr std::size_t kFileHeader = 14;
  if (contents.size() < kFileHeader + 12 || contents[0] != 'B' || contents[1] != 'M') {
    reason = "not a BMP file";
    return false;
  }
  const auto infoSize = static_cast<std::uint32_t>(static_cast<unsigned char>(contents[14])) |
                        static_cast<std::uint32_t>(static_cast<unsigned char>(contents[15])) << 8 |
                        static_cast<std::uint32_t>(static_cast<unsigned char>(contents[16])) << 16 |
                        static_cast<std::uint32_t>(static_cast<unsigned char>(contents[17])) << 24;
  if (infoSize < 12 || infoSize > contents.size() - kFileHeader) {
    reason = "bad BMP information header";
    return false;
  }
  data = as_bytes(contents.substr(kFileHeader));
  return true;
}

std::string resolve(const std::string& manifestPath, const std::string& file) {
  if (!file.empty() && file[0] == '/') {
    return file;
  }
  const std::size_t slash = manifestPath.rfind('/');
  return slash == std::string::npos ? file : manifestPath.substr(0, slash + 1) + file;
}

// Reads a source file named by the manifest: beside the manifest, else in
// each search folder in turn. Failure: the reason of the first attempt.
bool read_source(const std::string& manifestPath, const std::string& file, const std::vector<std::string>& searchDirs,
                 FileReader reader, std::string& path, std::string& contents, std::string& reason) {
  path = resolve(manifestPath, file);
  if (reader(path, contents, reason)) {
    return true;
  }
  if (file.empty() || file[0] == '/') {
    return false;
  }
  for (const std::string& dir : searchDirs) {
    std::string ignored;
    const std::string candidate = dir.empty() || dir.back() == '/' ? dir + file : dir + "/" + file;
    if (reader(candidate, contents, ignored)) {
      path = candidate;
      return true;
    }
  }
  return false;
}

// `<keyword> <name> [<language>] <file>` of a named-type kind.
bool compile_named_type(const NamedTypeKind& kind, const Line& line, const std::string& manifestPath,
                        const std::vector<std::string>& searchDirs, FileReader reader, CompiledManifest& result,
                        std::string& error) {
  const std::string usage = std::string("expected ") + kind.keyword + " <name> [<language>] <file>";
  if (line.tokens.size() != 3 && line.tokens.size() != 4) {
    error = fail(line, usage);
    return false;
  }
  ResourceName name;
  if (!parse_name(line.tokens[1], name)) {
    error = fail(line, "bad resource name " + line.tokens[1]);
    return false;
  }
  unsigned long language = 0;
  if (line.tokens.size() == 4 && !parse_number(line.tokens[2], 0xFFFF, language)) {
    error = fail(line, "bad language " + line.tokens[2]);
    return false;
  }
  std::string path;
  std::string contents;
  std::string reason;
  if (!read_source(manifestPath, line.tokens.back(), searchDirs, reader, path, contents, reason)) {
    error = fail(line, reason);
    return false;
  }
  result.inputs.push_back(path);
  if (!kind.check(contents, reason)) {
    error = fail(line, path + ": " + reason);
    return false;
  }
  result.resources.push_back(
      Resource{ResourceName{0, kind.keyword}, name, static_cast<std::uint16_t>(language), as_bytes(contents), line.origin});
  return true;
}

enum class Kind { kStringTable, kBitmap, kDialog, kRaw };

struct KindRow {
  const char* keyword;
  Kind kind;
  std::uint16_t type;
};

constexpr KindRow kKinds[] = {
    {"STRINGTABLE", Kind::kStringTable, standin::resource_blob::kTypeString},
    {"BITMAP", Kind::kBitmap, standin::resource_blob::kTypeBitmap},
    {"DIALOG", Kind::kDialog, standin::resource_blob::kTypeDialog},
    {"RCDATA", Kind::kRaw, standin::resource_blob::kTypeRcData},
};

}  // namespace

bool ReadWholeFile(const std::string& path, std::string& contents, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path;
    return false;
  }
  std::ostringstream buffer;
  buffer << in.rdbuf();
  if (in.bad()) {
    error = "cannot read " + path;
    return false;
  }
  contents = buffer.str();
  return true;
}

bool CompileManifest(const std::string& source, const std::string& manifestPath, FileReader reader,
                     CompiledManifest& result, std::string& error, const std::vector<std::string>& searchDirs) {
  std::map<std::uint16_t, StringTable> strings;  // by language
  std::map<std::uint16_t, std::string> stringOrigins;
  std::istringstream lines(source);
  std::string text;
  std::size_t lineNumber = 0;
  while (std::getline(lines, text)) {
    ++lineNumber;
    if (!text.empty() && text.back() == '\r') {
      text.pop_back();
    }
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos || text[first] == '#') {
      continue;
    }
    Line line{manifestPath + ":" + std::to_string(lineNumber), text, {}, false};
    std::string reason;
    if (!tokenize(line, reason)) {
      error = fail(line, reason);
      return false;
    }
    if (const NamedTypeKind* named = line.firstQuoted ? nullptr : FindNamedTypeKind(line.tokens[0])) {
      if (!compile_named_type(*named, line, manifestPath, searchDirs, reader, result, error)) {
        return false;
      }
      continue;
    }
    const KindRow* row = nullptr;
    ResourceName type;
    if (line.firstQuoted) {
      if (!parse_name(line.tokens[0], type) || !type.isNamed()) {
        error = fail(line, "a custom type is a quoted identifier");
        return false;
      }
    } else {
      for (const KindRow& candidate : kKinds) {
        if (line.tokens[0] == candidate.keyword) {
          row = &candidate;
        }
      }
      if (!row) {
        error = fail(line, "unknown resource kind " + line.tokens[0]);
        return false;
      }
      type = ResourceName{row->type, {}};
    }
    const bool isStringTable = row && row->kind == Kind::kStringTable;
    const std::size_t expected = isStringTable ? 3 : 4;
    if (line.tokens.size() != expected) {
      error = fail(
          line, isStringTable ? "expected STRINGTABLE <language> <file>" : "expected <kind> <name> <language> <file>");
      return false;
    }
    ResourceName name;
    if (!isStringTable && !parse_name(line.tokens[1], name)) {
      error = fail(line, "bad resource name " + line.tokens[1]);
      return false;
    }
    unsigned long language = 0;
    if (!parse_number(line.tokens[expected - 2], 0xFFFF, language)) {
      error = fail(line, "bad language " + line.tokens[expected - 2]);
      return false;
    }
    std::string path;
    std::string contents;
    if (!read_source(manifestPath, line.tokens[expected - 1], searchDirs, reader, path, contents, reason)) {
      error = fail(line, reason);
      return false;
    }
    result.inputs.push_back(path);
    const auto lang = static_cast<std::uint16_t>(language);
    if (isStringTable) {
      if (!ParseStringTable(contents, path, strings[lang], error)) {
        return false;
      }
      stringOrigins.try_emplace(lang, line.origin);
      continue;
    }
    Resource resource{type, name, lang, {}, line.origin};
    if (row && row->kind == Kind::kBitmap) {
      if (!bitmap_data(contents, resource.data, reason)) {
        error = fail(line, path + ": " + reason);
        return false;
      }
    } else if (row && row->kind == Kind::kDialog) {
      if (!CompileDialogSource(contents, path, resource.data, error)) return false;
    } else {
      resource.data = as_bytes(contents);
    }
    result.resources.push_back(std::move(resource));
  }
  for (const auto& [language, table] : strings) {
    for (Resource& block : StringBlocks(table, language, stringOrigins[language])) {
      result.resources.push_back(std::move(block));
    }
  }
  return true;
}

}  // namespace rescomp
