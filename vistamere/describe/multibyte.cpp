// Byte strings in the host's ANSI code page.
#include "describe/multibyte.h"

#include "host/host.h"

namespace vistamere {

namespace {

bool IsLead(unsigned char byte) { return IsDBCSLeadByte(byte) != FALSE; }

bool IsAsciiSpace(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

std::size_t CharLengthAt(std::string_view text, std::size_t pos) {
  // A lead byte at the very end has no trail: it counts alone.
  if (pos + 1 < text.size() && IsLead(static_cast<unsigned char>(text[pos]))) return 2;
  return 1;
}

bool IsSpaceAt(std::string_view text, std::size_t pos) {
  const auto c = static_cast<unsigned char>(text[pos]);
  if (CharLengthAt(text, pos) == 1) return IsAsciiSpace(c);
  // The ideographic space of code page 936.
  return GetACP() == 936 && c == 0xA1 && static_cast<unsigned char>(text[pos + 1]) == 0xA1;
}

std::string_view TrimLeadingSpace(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size() && IsSpaceAt(text, pos)) pos += CharLengthAt(text, pos);
  return text.substr(pos);
}

std::string_view TrimSpace(std::string_view text) {
  text = TrimLeadingSpace(text);
  // Find where trailing white space starts, walking forward so that a trail
  // byte is never taken for a character of its own.
  std::size_t end = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t n = CharLengthAt(text, pos);
    if (!IsSpaceAt(text, pos)) end = pos + n;
    pos += n;
  }
  return text.substr(0, end);
}

std::string_view PrefixOnBoundary(std::string_view text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return text;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t n = CharLengthAt(text, pos);
    if (pos + n > maxBytes) break;
    pos += n;
  }
  return text.substr(0, pos);
}

std::string_view SuffixOnBoundary(std::string_view text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return text;
  const std::size_t earliest = text.size() - maxBytes;
  std::size_t pos = 0;
  while (pos < earliest) pos += CharLengthAt(text, pos);
  return text.substr(pos);
}

std::size_t CurrentLineLength(std::string_view text) {
  // Trail bytes of code page 936 are never "\n", so the last "\n" byte is
  // the last line break.
  const std::size_t lastBreak = text.rfind('\n');
  return lastBreak == std::string_view::npos ? text.size() : text.size() - lastBreak - 1;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t pos = 0; pos < a.size();) {
    const std::size_t n = CharLengthAt(a, pos);
    if (n != CharLengthAt(b, pos)) return false;
    for (std::size_t i = 0; i < n; ++i) {
      auto ca = static_cast<unsigned char>(a[pos + i]);
      auto cb = static_cast<unsigned char>(b[pos + i]);
      if (n == 1) {
        if (ca >= 'A' && ca <= 'Z') ca = static_cast<unsigned char>(ca - 'A' + 'a');
        if (cb >= 'A' && cb <= 'Z') cb = static_cast<unsigned char>(cb - 'A' + 'a');
      }
      if (ca != cb) return false;
    }
    pos += n;
  }
  return true;
}

}  // namespace vistamere
