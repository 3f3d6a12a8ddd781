// The DXF tokenizer: one pass over the bytes with memchr, group codes parsed
// in place, values handed out as views.
#include "cad/dxf/internal/tokenizer.h"

#include <cstring>

namespace standin::internal {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Parses "  -3 " style code lines; false for anything else.
bool parse_code(const char* p, const char* end, int& code) {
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
  if (p == digits) return false;
  while (p < end && is_blank(*p)) ++p;
  if (p != end) return false;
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
  const auto* codeNewline =
      static_cast<const char*>(std::memchr(codeStart, '\n', static_cast<std::size_t>(m_end - codeStart)));
  const char* codeEnd = codeNewline != nullptr ? codeNewline : m_end;
  int code = 0;
  if (!parse_code(codeStart, codeEnd, code)) {
    return DxfStatus::failure(m_line, "a group code (an integer)",
                              std::string_view(codeStart, static_cast<std::size_t>(codeEnd - codeStart)));
  }
  if (codeNewline == nullptr || codeNewline + 1 >= m_end) {
    return DxfStatus::failurePlain(m_line, "the value of group " + std::to_string(code),
                                   "the end of the file");
  }
  const char* valueStart = codeNewline + 1;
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
