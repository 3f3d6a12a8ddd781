// Failure texts of the reader: quoting untrusted values safely.
#include "cad/dxf/internal/read_status.h"

#include "cad/dxf/dxf_error.h"

namespace standin::internal {

// The limit counts input bytes, so the escaped text can be longer than 60 characters. A value of
// a, a double quote and a tab comes out as "a\"\x09".
std::string quote_found(std::string_view value) {
  constexpr std::size_t kMaxShown = 60;
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out = "\"";
  const std::size_t shown = value.size() < kMaxShown ? value.size() : kMaxShown;
  for (std::size_t i = 0; i < shown; ++i) {
    const auto byte = static_cast<unsigned char>(value[i]);
    if (byte == '"' || byte == '\\') {
      out += '\\';
      out += static_cast<char>(byte);
    } else if (byte >= 0x20 && byte < 0x7f) {
      out += static_cast<char>(byte);
    } else {
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xf];
    }
  }
  // The dots stand inside the closing quote and appear only when something was cut; a value of
  // exactly 60 bytes has none.
  if (shown < value.size()) out += "...";
  out += '"';
  return out;
}

DxfStatus DxfStatus::failure(std::uint32_t line, std::string expected, std::string_view found) {
  return failurePlain(line, std::move(expected), quote_found(found));
}

DxfStatus DxfStatus::failurePlain(std::uint32_t line, std::string expected, std::string found) {
  DxfStatus status;
  // Allocating the failure is what makes isOk() false, so it happens even when both texts are
  // empty.
  status.m_failure = std::make_unique<DxfFailure>();
  status.m_failure->line = line;
  status.m_failure->expected = std::move(expected);
  status.m_failure->found = std::move(found);
  return status;
}

}  // namespace standin::internal

std::string standin::DxfReadError::message() const {
  std::string text = file;
  if (line != 0) text += ":" + std::to_string(line);
  text += ": expected " + expected + ", found " + found;
  return text;
}
