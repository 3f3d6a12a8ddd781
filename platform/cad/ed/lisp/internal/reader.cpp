// The reader. It keeps its own stack of open lists instead of recursing, so
// nesting is bounded only by the input's length.
#include "cad/ed/lisp/internal/reader.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>

namespace standin::internal::lisp {
namespace {

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool ends_token(char c) { return is_space(c) || c == '(' || c == ')' || c == '\'' || c == '"' || c == ';'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// An open list, or a quote waiting for its datum.
struct Frame {
  bool quote = false;
  std::vector<Value> items;
  bool dotted = false;  // a "." was read; the tail comes next
  bool hasTail = false;
  Value tail;
};

// A number as the host reads one, or nullopt for a token that is not a
// number. Integers beyond 32 bits become reals.
std::optional<Value> read_number(std::string_view token) {
  std::size_t i = 0;
  if (i < token.size() && (token[i] == '+' || token[i] == '-')) ++i;
  const std::size_t digitsStart = i;
  while (i < token.size() && is_digit(token[i])) ++i;
  if (i == digitsStart) return std::nullopt;  // a digit first: ".5" is no number
  bool isReal = false;
  if (i < token.size() && token[i] == '.') {
    isReal = true;
    ++i;
    while (i < token.size() && is_digit(token[i])) ++i;
  }
  if (i < token.size() && (token[i] == 'e' || token[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < token.size() && (token[j] == '+' || token[j] == '-')) ++j;
    const std::size_t exponentStart = j;
    while (j < token.size() && is_digit(token[j])) ++j;
    if (j == exponentStart) return std::nullopt;
    isReal = true;
    i = j;
  }
  if (i != token.size()) return std::nullopt;
  const bool negative = token[0] == '-';
  if (!isReal) {
    std::int64_t magnitude = 0;
    bool fits = true;
    for (std::size_t k = digitsStart; k < token.size(); ++k) {
      magnitude = magnitude * 10 + (token[k] - '0');
      if (magnitude > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) {
        fits = false;
        break;
      }
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (fits && value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max())
      return Value::integer(static_cast<std::int32_t>(value));
  }
  // from_chars takes no leading '+'.
  std::string_view digits = token[0] == '+' ? token.substr(1) : token;
  double value = 0.0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error == std::errc::result_out_of_range) {
    // Too large is infinite, too small is zero, as the host's C library has it.
    const std::size_t e = digits.find_first_of("eE");
    const bool tiny = e != std::string_view::npos && e + 1 < digits.size() && digits[e + 1] == '-';
    value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    if (negative) value = -value;
  } else if (error != std::errc() || end != digits.data() + digits.size()) {
    return std::nullopt;
  }
  return Value::real(value);
}

class Reader {
 public:
  Reader(Interpreter& lisp, std::string_view text) : m_lisp(lisp), m_text(text) {}

  Result run(std::vector<Value>& forms) {
    while (true) {
      skip_blanks();
      if (m_pos >= m_text.size()) break;
      const char c = m_text[m_pos];
      if (c == '(') {
        ++m_pos;
        m_frames.emplace_back();
      } else if (c == ')') {
        ++m_pos;
        if (m_frames.empty()) return Result::error("extra right paren on input");
        Frame& frame = m_frames.back();
        if (frame.quote) return Result::error("malformed list on input");
        if (frame.dotted && !frame.hasTail) return Result::error("misplaced dot on input");
        Value list = frame.hasTail ? frame.tail : Value();
        for (auto it = frame.items.rbegin(); it != frame.items.rend(); ++it)
          list = Value::cons(std::move(*it), std::move(list));
        m_frames.pop_back();
        if (Result r = deliver(std::move(list), forms); !r.ok()) return r;
      } else if (c == '\'') {
        ++m_pos;
        Frame quote;
        quote.quote = true;
        m_frames.push_back(std::move(quote));
      } else if (c == '"') {
        ++m_pos;
        std::string text;
        if (!read_string(text)) return Result::error("malformed string on input");
        if (Result r = deliver(Value::string(std::move(text)), forms); !r.ok()) return r;
      } else {
        const std::size_t start = m_pos;
        while (m_pos < m_text.size() && !ends_token(m_text[m_pos])) ++m_pos;
        const std::string_view token = m_text.substr(start, m_pos - start);
        if (token == ".") {
          if (m_frames.empty() || m_frames.back().quote) return Result::error("misplaced dot on input");
          Frame& frame = m_frames.back();
          if (frame.items.empty() || frame.dotted) return Result::error("misplaced dot on input");
          frame.dotted = true;
          continue;
        }
        Result atom = read_atom(token);
        if (!atom.ok()) return atom;
        if (Result r = deliver(std::move(atom.value()), forms); !r.ok()) return r;
      }
    }
    if (!m_frames.empty()) return Result::error("malformed list on input");
    return Value();
  }

 private:
  void skip_blanks() {
    while (m_pos < m_text.size()) {
      const char c = m_text[m_pos];
      if (is_space(c)) {
        ++m_pos;
      } else if (c == ';') {
        if (m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '|') {
          // ;| ... |; spans lines; an unclosed one runs to the end.
          const std::size_t close = m_text.find("|;", m_pos + 2);
          m_pos = close == std::string_view::npos ? m_text.size() : close + 2;
        } else {
          const std::size_t eol = m_text.find('\n', m_pos);
          m_pos = eol == std::string_view::npos ? m_text.size() : eol + 1;
        }
      } else {
        return;
      }
    }
  }

  // After the opening quote; false when the string does not end.
  bool read_string(std::string& text) {
    // A character code 0 ends the host's string: the rest up to the quote
    // is read and dropped.
    bool ended = false;
    while (m_pos < m_text.size()) {
      char c = m_text[m_pos++];
      if (c == '"') return true;
      if (c == '\\') {
        if (m_pos >= m_text.size()) return false;
        const char e = m_text[m_pos++];
        switch (e) {
          case 'n':
            c = '\n';
            break;
          case 'r':
            c = '\r';
            break;
          case 't':
            c = '\t';
            break;
          case 'e':
            c = '\x1b';
            break;
          default:
            if (e >= '0' && e <= '7') {
              int code = e - '0';
              for (int k = 0; k < 2 && m_pos < m_text.size() && m_text[m_pos] >= '0' && m_text[m_pos] <= '7'; ++k)
                code = code * 8 + (m_text[m_pos++] - '0');
              c = static_cast<char>(code & 0xff);
            } else {
              c = e;  // \\, \" and any other character stand for themselves
            }
        }
      }
      if (c == '\0') ended = true;
      if (!ended) text.push_back(c);
    }
    return false;
  }

  Result read_atom(std::string_view token) {
    if (std::optional<Value> number = read_number(token)) return *number;
    // ".5" and "-.5": the host wants a digit before the point.
    const std::size_t dot = (token[0] == '+' || token[0] == '-') ? 1 : 0;
    if (dot < token.size() && token[dot] == '.' && dot + 1 < token.size() && is_digit(token[dot + 1]))
      return Result::error("misplaced dot on input");
    Symbol* symbol = m_lisp.symbols().intern(token);
    if (symbol->name == "NIL") return Value();
    return Value::symbol(symbol);
  }

  Result deliver(Value value, std::vector<Value>& forms) {
    Symbol* quote = nullptr;
    while (!m_frames.empty() && m_frames.back().quote) {
      if (quote == nullptr) quote = m_lisp.symbols().intern("QUOTE");
      m_frames.pop_back();
      value = Value::cons(Value::symbol(quote), Value::cons(std::move(value), Value()));
    }
    if (m_frames.empty()) {
      forms.push_back(std::move(value));
      return Value();
    }
    Frame& frame = m_frames.back();
    if (frame.dotted) {
      if (frame.hasTail) return Result::error("misplaced dot on input");
      frame.tail = std::move(value);
      frame.hasTail = true;
    } else {
      frame.items.push_back(std::move(value));
    }
    return Value();
  }

  Interpreter& m_lisp;
  std::string_view m_text;
  std::size_t m_pos = 0;
  std::vector<Frame> m_frames;
};

}  // namespace

Result read_all(Interpreter& lisp, std::string_view text, std::vector<Value>& forms) {
  forms.clear();
  if (text.size() > kMaxInputLength) return Result::error("input too long");
  std::vector<Value> read;
  Result r = Reader(lisp, text).run(read);
  if (r.ok()) forms = std::move(read);
  return r;
}

int open_list_count(std::string_view text) {
  int open = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == ';') {
      if (i + 1 < text.size() && text[i + 1] == '|') {
        const std::size_t close = text.find("|;", i + 2);
        if (close == std::string_view::npos) return open;
        i = close + 2;
      } else {
        const std::size_t eol = text.find('\n', i);
        if (eol == std::string_view::npos) return open;
        i = eol + 1;
      }
      continue;
    }
    if (c == '"') {
      ++i;
      while (i < text.size() && text[i] != '"') i += text[i] == '\\' ? 2 : 1;
      if (i >= text.size()) return -1;
      ++i;
      continue;
    }
    if (c == '(') ++open;
    if (c == ')' && open > 0) --open;
    ++i;
  }
  return open;
}

}  // namespace standin::internal::lisp
