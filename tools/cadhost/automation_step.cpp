// Reading `#com` steps: words, quoted strings with their escapes, and the
// shape each verb takes.
#include "automation_step.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace cadhost {

namespace {

struct Token {
  std::string text;
  bool quoted = false;
};

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

bool Tokenize(std::string_view text, std::vector<Token>& tokens, std::string& problem) {
  std::size_t at = 0;
  while (at < text.size()) {
    if (IsSpace(text[at])) {
      ++at;
      continue;
    }
    Token token;
    if (text[at] != '"') {
      while (at < text.size() && !IsSpace(text[at])) {
        if (text[at] == '"') {
          problem = "a quote inside a word: put a space before the string";
          return false;
        }
        token.text.push_back(text[at++]);
      }
      tokens.push_back(std::move(token));
      continue;
    }
    token.quoted = true;
    const std::size_t opening = at++;
    bool closed = false;
    while (at < text.size()) {
      const char c = text[at++];
      if (c == '"') {
        closed = true;
        break;
      }
      if (c != '\\') {
        token.text.push_back(c);
        continue;
      }
      if (at >= text.size()) break;
      switch (const char e = text[at++]) {
        case '"':
        case '\\': token.text.push_back(e); break;
        case 'n': token.text.push_back('\n'); break;
        case 't': token.text.push_back('\t'); break;
        case 'r': token.text.push_back('\r'); break;
        default:
          problem = std::string("unknown escape \\") + e + " in a string (\\\" \\\\ \\n \\t \\r)";
          return false;
      }
    }
    if (!closed) {
      problem = "the string " + std::string(text.substr(opening)) + " has no closing quote";
      return false;
    }
    if (at < text.size() && !IsSpace(text[at])) {
      problem = "a string must be followed by a space or the end of the line";
      return false;
    }
    tokens.push_back(std::move(token));
  }
  return true;
}

bool IsName(const Token& token) {
  if (token.quoted || token.text.empty()) return false;
  const char first = token.text[0];
  if (!(first == '_' || (first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z'))) return false;
  for (char c : token.text)
    if (!(c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

// A ProgID: a name with dots (Vistamere.Application, Vistamere.Extender.1).
bool IsProgId(const Token& token) {
  if (token.quoted || token.text.empty() || token.text.front() == '.' || token.text.back() == '.') return false;
  for (char c : token.text)
    if (!(c == '_' || c == '.' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
      return false;
  return true;
}

bool Blind(const std::string& text, const char* word) {
  std::size_t i = 0;
  for (; word[i] != '\0'; ++i) {
    if (i >= text.size()) return false;
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != word[i]) return false;
  }
  return i == text.size();
}

bool ParseValue(const Token& token, ComValue& value, std::string& problem) {
  value = ComValue{};
  if (token.quoted) {
    value.kind = ComValue::Kind::kString;
    value.text = token.text;
    return true;
  }
  if (Blind(token.text, "true") || Blind(token.text, "false")) {
    value.kind = ComValue::Kind::kBoolean;
    value.boolean = Blind(token.text, "true");
    return true;
  }
  if (IsName(token)) {
    value.kind = ComValue::Kind::kObject;
    value.text = token.text;
    return true;
  }
  const char* begin = token.text.c_str();
  char* end = nullptr;
  errno = 0;
  const long long integer = std::strtoll(begin, &end, 10);
  if (*end == '\0' && end != begin) {
    if (errno != 0 || integer < -2147483648LL || integer > 2147483647LL) {
      problem = "the integer " + token.text + " does not fit in 32 bits (write it as a real: " + token.text + ".0)";
      return false;
    }
    value.kind = ComValue::Kind::kInteger;
    value.integer = static_cast<long>(integer);
    return true;
  }
  errno = 0;
  const double real = std::strtod(begin, &end);
  const bool hexadecimal = token.text.find_first_of("xX") != std::string::npos;
  if (*end == '\0' && end != begin && errno == 0 && std::isfinite(real) && !hexadecimal) {
    value.kind = ComValue::Kind::kReal;
    value.real = real;
    return true;
  }
  problem = "expected a value (an integer, a real, a \"string\", True, False or an object's name), found " +
            token.text;
  return false;
}

class ComStepParser {
 public:
  ComStepParser(std::vector<Token> tokens, ComStep& step) : m_tokens(std::move(tokens)), m_step(step) {}

  bool Parse(std::string& problem) {
    if (m_tokens.empty()) return Usage("a verb (create, get, put, call, sink, answer, raise, release)", problem);
    const std::string& verb = m_tokens[0].text;
    if (!m_tokens[0].quoted) {
      if (verb == "create") return Create(problem);
      if (verb == "get") return Member(ComVerb::kGet, problem);
      if (verb == "put") return Put(problem);
      if (verb == "call") return Member(ComVerb::kCall, problem);
      if (verb == "sink") return Bare(ComVerb::kSink, problem);
      if (verb == "answer") return Answer(problem);
      if (verb == "raise") return Raise(problem);
      if (verb == "release") return Bare(ComVerb::kRelease, problem);
    }
    problem = "unknown #com verb " + verb + " (create, get, put, call, sink, answer, raise, release)";
    return false;
  }

 private:
  bool Usage(const std::string& form, std::string& problem) const {
    problem = "expected #com " + form;
    if (!m_tokens.empty()) {
      problem += ", found";
      for (const Token& token : m_tokens) problem += " " + (token.quoted ? "\"" + token.text + "\"" : token.text);
    }
    return false;
  }

  bool Name(std::size_t index, std::string& out, std::string& problem) const {
    if (!IsName(m_tokens[index])) {
      problem = "expected an object's name (letters, digits, _), found " + Shown(m_tokens[index]);
      return false;
    }
    out = m_tokens[index].text;
    return true;
  }

  static std::string Shown(const Token& token) { return token.quoted ? "\"" + token.text + "\"" : token.text; }

  bool Create(std::string& problem) {
    if (m_tokens.size() != 3) return Usage("create NAME PROGID", problem);
    if (!Name(1, m_step.name, problem)) return false;
    if (!IsProgId(m_tokens[2])) {
      problem = "expected a ProgID (Vistamere.Application), found " + Shown(m_tokens[2]);
      return false;
    }
    m_step.verb = ComVerb::kCreate;
    m_step.member = m_tokens[2].text;
    return true;
  }

  // get [RESULT =] NAME PROPERTY; call [RESULT =] NAME METHOD [ARGS...].
  bool Member(ComVerb verb, std::string& problem) {
    const bool isGet = verb == ComVerb::kGet;
    const char* form = isGet ? "get [RESULT =] NAME PROPERTY" : "call [RESULT =] NAME METHOD [ARGUMENTS...]";
    std::size_t at = 1;
    if (m_tokens.size() > 2 && !m_tokens[2].quoted && m_tokens[2].text == "=") {
      if (!Name(1, m_step.resultName, problem)) return false;
      at = 3;
    }
    if (m_tokens.size() < at + 2 || (isGet && m_tokens.size() != at + 2)) return Usage(form, problem);
    if (!Name(at, m_step.name, problem) || !Name(at + 1, m_step.member, problem)) return false;
    for (std::size_t i = at + 2; i < m_tokens.size(); ++i) {
      ComValue value;
      if (!ParseValue(m_tokens[i], value, problem)) return false;
      m_step.arguments.push_back(std::move(value));
    }
    m_step.verb = verb;
    return true;
  }

  bool Put(std::string& problem) {
    if (m_tokens.size() != 4) return Usage("put NAME PROPERTY VALUE", problem);
    if (!Name(1, m_step.name, problem) || !Name(2, m_step.member, problem)) return false;
    ComValue value;
    if (!ParseValue(m_tokens[3], value, problem)) return false;
    m_step.arguments.push_back(std::move(value));
    m_step.verb = ComVerb::kPut;
    return true;
  }

  bool Bare(ComVerb verb, std::string& problem) {
    if (m_tokens.size() != 2) return Usage(m_tokens[0].text + " NAME", problem);
    if (!Name(1, m_step.name, problem)) return false;
    m_step.verb = verb;
    return true;
  }

  // answer NAME EVENT [PARAMETER] "LINE", or answer NAME EVENT to clear.
  bool Answer(std::string& problem) {
    const char* form = "answer NAME EVENT [PARAMETER] \"LINE\" (or answer NAME EVENT, to stop answering)";
    if (m_tokens.size() < 3 || m_tokens.size() > 5) return Usage(form, problem);
    if (!Name(1, m_step.name, problem) || !Name(2, m_step.member, problem)) return false;
    m_step.verb = ComVerb::kAnswer;
    if (m_tokens.size() == 3) return true;
    if (m_tokens.size() == 5 && !Name(3, m_step.parameter, problem)) return false;
    if (!m_tokens.back().quoted) return Usage(form, problem);
    m_step.hasAnswer = true;
    m_step.answer = m_tokens.back().text;
    return true;
  }

  // raise NAME EVENT "DESCRIPTION".
  bool Raise(std::string& problem) {
    if (m_tokens.size() != 4 || !m_tokens[3].quoted) return Usage("raise NAME EVENT \"DESCRIPTION\"", problem);
    if (!Name(1, m_step.name, problem) || !Name(2, m_step.member, problem)) return false;
    m_step.verb = ComVerb::kRaise;
    m_step.hasAnswer = true;
    m_step.answer = m_tokens[3].text;
    return true;
  }

  std::vector<Token> m_tokens;
  ComStep& m_step;
};

}  // namespace

bool ParseComStep(std::string_view text, ComStep& step, std::string& problem) {
  std::vector<Token> tokens;
  if (!Tokenize(text, tokens, problem)) return false;
  ComStep parsed;
  if (!ComStepParser(std::move(tokens), parsed).Parse(problem)) return false;
  step = std::move(parsed);
  return true;
}

std::string FormatComValue(const ComValue& value) {
  switch (value.kind) {
    case ComValue::Kind::kInteger: return std::to_string(value.integer);
    case ComValue::Kind::kReal: {
      // The shortest form that reads back as the same number, with a point
      // so that it stays a real.
      char text[40];
      // Plain digits unless the number is very large or very small.
      const double size = std::fabs(value.real);
      const bool plain = size == 0.0 || (size >= 1e-4 && size < 1e15);
      for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, value.real);
        if (std::strtod(text, nullptr) == value.real && (!plain || std::strchr(text, 'e') == nullptr)) break;
      }
      std::string shown = text;
      if (shown.find_first_of(".eEn") == std::string::npos) shown += ".0";
      return shown;
    }
    case ComValue::Kind::kBoolean: return value.boolean ? "True" : "False";
    case ComValue::Kind::kObject: return value.text;
    case ComValue::Kind::kString: break;
  }
  std::string quoted = "\"";
  for (char c : value.text) {
    switch (c) {
      case '"': quoted += "\\\""; break;
      case '\\': quoted += "\\\\"; break;
      case '\n': quoted += "\\n"; break;
      case '\t': quoted += "\\t"; break;
      case '\r': quoted += "\\r"; break;
      default: quoted.push_back(c);
    }
  }
  return quoted + "\"";
}

}  // namespace cadhost
