// Byte strings in the ANSI code page: where a double-byte character starts,
// so that truncation and deletion never split one.
#include "win32/internal/window_system.h"

#include "win32/codepage.h"

namespace standin::internal {

bool is_lead_byte(char c) { return IsDBCSLeadByte(static_cast<BYTE>(c)) != FALSE; }

std::size_t dbcs_safe_prefix(std::string_view text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return text.size();
  std::size_t end = 0;
  while (end < maxBytes) {
    const std::size_t step = (is_lead_byte(text[end]) && end + 1 < text.size()) ? 2 : 1;
    if (end + step > maxBytes) break;
    end += step;
  }
  return end;
}

}  // namespace standin::internal
