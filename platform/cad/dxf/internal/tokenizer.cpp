// The DXF tokenizer: one pass over the bytes with memchr, group codes parsed
// in place, values handed out as views.
#include "cad/dxf/internal/tokenizer.h"

#include <cstring>

namespace standin::internal {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Parses a code line ("  -3 ") from p, where it starts, to its '\n' (or the
// end of the bytes), and sets `lineEnd` there. Code lines are short, so the
// line end is found while the digits are read. False for anything but an
// integer of at most 9 digits between blanks.
bool parse_code(const char* p, const char* end, int& code, const char*& lineEnd) {
  while (p < end && (*p == ' ' || *p == '\t')) ++p;
  bool negative = false;
  if (p < end && *p == '-') {
    negative = true;
    ++p;
  }
  const char* digits = p;
  int value = 0;
  while (p < end && *p >= '0' && *p <= '9' && p - digits < 9) {
    value = value * 10 + (*p - '0');
    ++p;
  }
  const bool hasDigits = p != digits;
  while (p < end && is_blank(*p)) ++p;
  if (p < end && *p != '\n') {
    // Not a code line: find its end for the error text.
    const auto* newline = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
    lineEnd = newline != nullptr ? newline : end;
    return false;
  }
  lineEnd = p;
  if (!hasDigits) return false;
  code = negative ? -value : value;
  return true;
}

}  // namespace

DxfTokenizer::DxfTokenizer(std::string_view bytes)
    : m_begin(bytes.data()), m_pos(bytes.data()), m_end(bytes.data() + bytes.size()) {}

DxfStatus DxfTokenizer::next(DxfGroup& group) {
  if (m_pos >= m_end) {
    group.code = kDxfEndOfInput;
    group.value = {};
    group.line = m_line;
    return DxfStatus::ok();
  }
  const char* codeStart = m_pos;
  const char* codeEnd = nullptr;
  int code = 0;
  if (!parse_code(codeStart, m_end, code, codeEnd)) {
    return DxfStatus::failure(m_line, "a group code (an integer)",
                              std::string_view(codeStart, static_cast<std::size_t>(codeEnd - codeStart)));
  }
  if (codeEnd >= m_end || codeEnd + 1 >= m_end) {
    return DxfStatus::failurePlain(m_line, "the value of group " + std::to_string(code),
                                   "the end of the file");
  }
  const char* valueStart = codeEnd + 1;
  const auto* valueNewline =
      static_cast<const char*>(std::memchr(valueStart, '\n', static_cast<std::size_t>(m_end - valueStart)));
  const char* valueEnd = valueNewline != nullptr ? valueNewline : m_end;
  m_pos = valueNewline != nullptr ? valueNewline + 1 : m_end;
  while (valueEnd > valueStart && valueEnd[-1] == '\r') --valueEnd;

  group.code = code;
  group.value = std::string_view(valueStart, static_cast<std::size_t>(valueEnd - valueStart));
  group.line = m_line;
  m_line += 2;
  return DxfStatus::ok();
}

}  // namespace standin::internal
