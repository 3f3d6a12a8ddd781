// Reading registrar scripts: a tokenizer that makes the replacements as it
// reads, and a recursive reader of roots, keys and values.
#include "com/internal/registrar_script.h"

#include "win32/registry.h"

#include <cctype>
#include <cstdint>

namespace standin::internal {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

bool equals_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

enum class TokenKind { kWord, kQuoted, kOpen, kClose, kEquals, kEnd };

struct Token {
  TokenKind kind = TokenKind::kEnd;
  std::string text;
  int line = 0;
  bool replaced = false;  // holds a replacement: a name, never structure or a keyword

  bool isKeyword(std::string_view keyword) const {
    return kind == TokenKind::kWord && !replaced && equals_ignoring_case(text, keyword);
  }
  bool isName() const { return kind == TokenKind::kWord || kind == TokenKind::kQuoted; }
};

class Tokenizer {
 public:
  Tokenizer(std::string_view text, const RegistrarReplacements& replacements)
      : m_text(text), m_replacements(replacements) {}

  // The next token, without taking it.
  bool peek(Token* token, RegistrarSyntaxError* error) {
    if (!m_hasPeeked) {
      if (!read(&m_peeked, error)) {
        return false;
      }
      m_hasPeeked = true;
    }
    *token = m_peeked;
    return true;
  }

  bool next(Token* token, RegistrarSyntaxError* error) {
    if (!peek(token, error)) {
      return false;
    }
    m_hasPeeked = false;
    return true;
  }

 private:
  bool fail(RegistrarSyntaxError* error, int line, const std::string& what) {
    error->line = line;
    error->message = "line " + std::to_string(line) + ": " + what;
    return false;
  }

  // Appends the value of the replacement that starts at m_at (a '%').
  bool replace(std::string& out, bool quoted, int line, RegistrarSyntaxError* error) {
    const std::size_t close = m_text.find('%', m_at + 1);
    if (close == std::string_view::npos) {
      return fail(error, line, "a % without its closing %: '" + std::string(m_text.substr(m_at, 24)) + "'");
    }
    const std::string_view name = m_text.substr(m_at + 1, close - m_at - 1);
    m_at = close + 1;
    if (name.empty()) {
      out += '%';
      return true;
    }
    const auto found = m_replacements.find(registrar_replacement_key(name));
    if (found == m_replacements.end()) {
      return fail(error, line, "unknown replacement '%" + std::string(name) + "%'");
    }
    const std::string& value = found->second;
    if (value.find('\0') != std::string::npos) {
      return fail(error, line, "replacement '%" + std::string(name) + "%' holds a zero byte");
    }
    if (!quoted) {
      for (char c : value) {
        if (is_blank(c) || c == '\'') {
          return fail(error, line,
                      "replacement '%" + std::string(name) + "%' holds a blank or a quote and is not in quotes");
        }
      }
      out += value;
      return true;
    }
    for (std::size_t i = 0; i < value.size(); ++i) {
      if (value[i] != '\'') {
        out += value[i];
      } else if (i + 1 < value.size() && value[i + 1] == '\'') {
        out += '\'';
        ++i;
      } else {
        return fail(error, line,
                    "replacement '%" + std::string(name) + "%' holds a quote that is not doubled and would end its "
                    "quoted text");
      }
    }
    return true;
  }

  bool read(Token* token, RegistrarSyntaxError* error) {
    while (m_at < m_text.size() && is_blank(m_text[m_at])) {
      if (m_text[m_at] == '\n') {
        ++m_line;
      }
      ++m_at;
    }
    *token = Token{};
    token->line = m_line;
    if (m_at == m_text.size()) {
      token->kind = TokenKind::kEnd;
      return true;
    }
    if (m_text[m_at] == '\'') {
      token->kind = TokenKind::kQuoted;
      ++m_at;
      for (;;) {
        if (m_at == m_text.size()) {
          return fail(error, token->line, "quoted text without its closing quote: '" + token->text.substr(0, 40) + "'");
        }
        const char c = m_text[m_at];
        if (c == '\'') {
          if (m_at + 1 < m_text.size() && m_text[m_at + 1] == '\'') {
            token->text += '\'';
            m_at += 2;
            continue;
          }
          ++m_at;
          return true;
        }
        if (c == '%') {
          token->replaced = true;
          if (!replace(token->text, true, token->line, error)) {
            return false;
          }
          continue;
        }
        if (c == '\n') {
          ++m_line;
        }
        token->text += c;
        ++m_at;
      }
    }
    token->kind = TokenKind::kWord;
    while (m_at < m_text.size() && !is_blank(m_text[m_at])) {
      const char c = m_text[m_at];
      if (c == '\'') {
        return fail(error, token->line, "a quote inside a word: '" + token->text + "''");
      }
      if (c == '%') {
        token->replaced = true;
        if (!replace(token->text, false, token->line, error)) {
          return false;
        }
        continue;
      }
      token->text += c;
      ++m_at;
    }
    if (!token->replaced) {
      if (token->text == "{") {
        token->kind = TokenKind::kOpen;
      } else if (token->text == "}") {
        token->kind = TokenKind::kClose;
      } else if (token->text == "=") {
        token->kind = TokenKind::kEquals;
      }
    }
    return true;
  }

  std::string_view m_text;
  const RegistrarReplacements& m_replacements;
  std::size_t m_at = 0;
  int m_line = 1;
  Token m_peeked;
  bool m_hasPeeked = false;
};

std::string quoted(const Token& token) {
  switch (token.kind) {
    case TokenKind::kEnd:
      return "the end of the script";
    default:
      return "'" + token.text + "'";
  }
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  return -1;
}

// The data of `type 'text'`; false with the reason.
bool value_data(const Token& type, const std::string& text, RegistrarValueData* data, std::string* reason) {
  data->bytes.clear();
  if (type.isKeyword("s")) {
    data->type = REG_SZ;
    data->bytes.assign(text.begin(), text.end());
    data->bytes.push_back(0);
    return true;
  }
  if (type.isKeyword("d")) {
    data->type = REG_DWORD;
    std::uint64_t number = 0;
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const std::size_t first = hex ? 2 : 0;
    if (text.size() == first || text.size() - first > (hex ? 8u : 10u)) {
      *reason = "not a 32-bit number";
      return false;
    }
    for (std::size_t i = first; i < text.size(); ++i) {
      const int digit = hex ? hex_digit(text[i]) : (text[i] >= '0' && text[i] <= '9' ? text[i] - '0' : -1);
      if (digit < 0) {
        *reason = "not a 32-bit number";
        return false;
      }
      number = number * (hex ? 16 : 10) + static_cast<std::uint64_t>(digit);
    }
    if (number > 0xFFFFFFFFu) {
      *reason = "not a 32-bit number";
      return false;
    }
    const auto dword = static_cast<DWORD>(number);
    for (int shift = 0; shift < 32; shift += 8) {
      data->bytes.push_back(static_cast<BYTE>(dword >> shift));
    }
    return true;
  }
  if (type.isKeyword("b")) {
    data->type = REG_BINARY;
    if (text.size() % 2 != 0) {
      *reason = "binary data is pairs of hex digits";
      return false;
    }
    for (std::size_t i = 0; i < text.size(); i += 2) {
      const int high = hex_digit(text[i]);
      const int low = hex_digit(text[i + 1]);
      if (high < 0 || low < 0) {
        *reason = "binary data is pairs of hex digits";
        return false;
      }
      data->bytes.push_back(static_cast<BYTE>(high * 16 + low));
    }
    return true;
  }
  if (type.isKeyword("m")) {
    data->type = REG_MULTI_SZ;
    std::size_t start = 0;
    while (start <= text.size()) {
      const std::size_t separator = text.find("\\0", start);
      const std::size_t end = separator == std::string::npos ? text.size() : separator;
      data->bytes.insert(data->bytes.end(), text.begin() + static_cast<std::ptrdiff_t>(start),
                         text.begin() + static_cast<std::ptrdiff_t>(end));
      data->bytes.push_back(0);
      if (separator == std::string::npos) {
        break;
      }
      start = separator + 2;
    }
    data->bytes.push_back(0);
    return true;
  }
  *reason = "unknown value type (s, d, b or m)";
  return false;
}

class Reader {
 public:
  Reader(std::string_view text, const RegistrarReplacements& replacements, RegistrarSyntaxError* error)
      : m_tokens(text, replacements), m_error(error) {}

  bool script(RegistrarScript* script) {
    for (;;) {
      Token token;
      if (!m_tokens.next(&token, m_error)) {
        return false;
      }
      if (token.kind == TokenKind::kEnd) {
        return true;
      }
      RegistrarRoot root;
      root.line = token.line;
      if (!root_kind(token, &root.kind)) {
        return false;
      }
      Token open;
      if (!m_tokens.next(&open, m_error)) {
        return false;
      }
      if (open.kind != TokenKind::kOpen) {
        return fail(open, "expected { after the root " + token.text + ", found " + quoted(open));
      }
      if (!body(&root.children, 1, open)) {
        return false;
      }
      script->roots.push_back(std::move(root));
    }
  }

 private:
  bool fail(const Token& at, const std::string& what) {
    m_error->line = at.line;
    m_error->message = "line " + std::to_string(at.line) + ": " + what;
    return false;
  }

  bool root_kind(const Token& token, RegistrarRootKind* kind) {
    struct Root {
      const char* shortName;
      const char* longName;
      RegistrarRootKind kind;
    };
    constexpr Root kRoots[] = {
        {"HKCR", "HKEY_CLASSES_ROOT", RegistrarRootKind::kClassesRoot},
        {"HKCU", "HKEY_CURRENT_USER", RegistrarRootKind::kCurrentUser},
        {"HKLM", "HKEY_LOCAL_MACHINE", RegistrarRootKind::kLocalMachine},
    };
    for (const Root& root : kRoots) {
      if (token.isKeyword(root.shortName) || token.isKeyword(root.longName)) {
        *kind = root.kind;
        return true;
      }
    }
    return fail(token, "expected a root key (HKCR, HKCU or HKLM), found " + quoted(token));
  }

  // The entries up to the } that closes `open`.
  bool body(std::vector<RegistrarNode>* children, int depth, const Token& open) {
    for (;;) {
      Token token;
      if (!m_tokens.next(&token, m_error)) {
        return false;
      }
      if (token.kind == TokenKind::kClose) {
        return true;
      }
      if (token.kind == TokenKind::kEnd) {
        return fail(open, "the { here has no closing }");
      }
      RegistrarNode node;
      if (!entry(token, depth, &node)) {
        return false;
      }
      children->push_back(std::move(node));
    }
  }

  bool entry(Token token, int depth, RegistrarNode* node) {
    node->line = token.line;
    if (token.isKeyword("ForceRemove")) {
      node->mark = RegistrarMark::kForceRemove;
    } else if (token.isKeyword("NoRemove")) {
      node->mark = RegistrarMark::kNoRemove;
    } else if (token.isKeyword("Delete")) {
      node->mark = RegistrarMark::kDelete;
    }
    if (node->mark != RegistrarMark::kNone && !m_tokens.next(&token, m_error)) {
      return false;
    }
    if (token.isKeyword("val")) {
      if (node->mark != RegistrarMark::kNone) {
        return fail(token, "a named value takes no ForceRemove, NoRemove or Delete: " + quoted(token));
      }
      node->isValue = true;
      if (!m_tokens.next(&token, m_error)) {
        return false;
      }
    }
    if (!token.isName()) {
      return fail(token, std::string(node->isValue ? "expected a value name" : "expected a key name") + ", found " +
                             quoted(token));
    }
    if (token.text.empty()) {
      return fail(token, "a name is not empty: " + quoted(token));
    }
    if (!node->isValue && token.text.find('\\') != std::string::npos) {
      return fail(token, "a key name holds no backslash (nest keys in braces): " + quoted(token));
    }
    node->name = token.text;

    Token after;
    if (!m_tokens.peek(&after, m_error)) {
      return false;
    }
    if (after.kind == TokenKind::kEquals) {
      if (node->mark == RegistrarMark::kDelete) {
        return fail(after, "a key to delete takes no value: " + quoted(token));
      }
      m_tokens.next(&after, m_error);
      Token type;
      Token text;
      if (!m_tokens.next(&type, m_error) || !m_tokens.next(&text, m_error)) {
        return false;
      }
      if (type.kind != TokenKind::kWord || !text.isName()) {
        return fail(type, "expected a type and a value after =, found " + quoted(type));
      }
      RegistrarValueData data;
      std::string reason;
      if (!value_data(type, text.text, &data, &reason)) {
        return fail(type, reason + ": " + type.text + " " + quoted(text));
      }
      node->value = std::move(data);
      if (!m_tokens.peek(&after, m_error)) {
        return false;
      }
    } else if (node->isValue) {
      return fail(after, "the value " + quoted(token) + " needs = and a typed value, found " + quoted(after));
    }
    if (after.kind == TokenKind::kOpen) {
      if (node->isValue) {
        return fail(after, "a named value has no subkeys: " + quoted(token));
      }
      if (node->mark == RegistrarMark::kDelete) {
        return fail(after, "a key to delete has no body: " + quoted(token));
      }
      if (depth + 1 > kRegistrarMaxDepth) {
        return fail(after, "keys nested deeper than " + std::to_string(kRegistrarMaxDepth) + " levels");
      }
      Token open;
      m_tokens.next(&open, m_error);
      return body(&node->children, depth + 1, open);
    }
    return true;
  }

  Tokenizer m_tokens;
  RegistrarSyntaxError* m_error;
};

}  // namespace

std::string registrar_replacement_key(std::string_view name) {
  std::string key(name);
  for (char& c : key) {
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return key;
}

bool parse_registrar_script(std::string_view text, const RegistrarReplacements& replacements,
                            RegistrarScript* script, RegistrarSyntaxError* error) {
  const std::size_t zero = text.find('\0');
  if (zero != std::string_view::npos) {
    int line = 1;
    for (std::size_t i = 0; i < zero; ++i) {
      line += text[i] == '\n' ? 1 : 0;
    }
    error->line = line;
    error->message = "line " + std::to_string(line) + ": a zero byte in the script";
    return false;
  }
  script->roots.clear();
  Reader reader(text, replacements, error);
  return reader.script(script);
}

}  // namespace standin::internal
