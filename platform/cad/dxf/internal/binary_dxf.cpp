// Binary DXF into the ASCII form the tokenizer reads. Reals are written in
// their shortest form that reads back as the same double, so that both
// forms give the same values.
#include "cad/dxf/internal/binary_dxf.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "cad/dxf/internal/group_value.h"

namespace standin::internal {

namespace {

constexpr int kEscapedCode = 255;

template <class T>
T little_endian(const char* p) {
  using Bits = std::conditional_t<sizeof(T) == 2, std::uint16_t,
                                  std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>;
  Bits bits = 0;
  for (std::size_t i = 0; i < sizeof(T); ++i) bits |= static_cast<Bits>(static_cast<unsigned char>(p[i])) << (8 * i);
  T value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

template <class T>
void append_number(std::string& text, T value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  text.append(buffer, result.ptr);
}

// The bytes a fixed-size value of the kind takes; 0 for the kinds that are
// not of a fixed size.
std::size_t fixed_size(DxfValueKind kind) {
  switch (kind) {
    case DxfValueKind::kReal: return 8;
    case DxfValueKind::kInt16: return 2;
    case DxfValueKind::kInt32: return 4;
    case DxfValueKind::kInt64: return 8;
    case DxfValueKind::kBool: return 1;
    default: return 0;
  }
}

class BinaryGroups {
 public:
  BinaryGroups(std::string_view bytes, std::string& text)
      : m_p(bytes.data() + kBinaryDxfSentinel.size()), m_end(bytes.data() + bytes.size()), m_text(text) {
    // The first group's code is 0: a second zero byte is the high byte of
    // a two-byte code, anything else the first byte of its value.
    m_twoByteCodes = m_end - m_p >= 2 && m_p[1] == '\0';
  }

  DxfStatus run() {
    for (;; m_line += 2) {
      int code = 0;
      if (!next_code(code)) return DxfStatus::ok();
      const DxfValueKind kind = dxf_value_kind(code);
      const std::size_t textBefore = m_text.size();
      append_number(m_text, code);
      m_text += '\n';
      const char* value = m_p;
      DxfStatus status = append_value(code, kind);
      if (!status.isOk()) {
        m_text.resize(textBefore);
        return status;
      }
      m_text += '\n';
      if (code == 0 && trim_blanks(std::string_view(value, static_cast<std::size_t>(m_p - value - 1))) == "EOF") {
        return DxfStatus::ok();
      }
    }
  }

 private:
  // False at the end of the bytes, also inside a code.
  bool next_code(int& code) {
    if (m_p >= m_end) return false;
    if (!m_twoByteCodes) {
      const auto first = static_cast<unsigned char>(*m_p);
      if (first != kEscapedCode) {
        code = first;
        ++m_p;
        return true;
      }
      if (m_end - m_p < 3) return false;
      code = little_endian<std::int16_t>(m_p + 1);
      m_p += 3;
      return true;
    }
    if (m_end - m_p < 2) return false;
    code = little_endian<std::int16_t>(m_p);
    m_p += 2;
    return true;
  }

  DxfStatus cut_off(int code) const {
    return DxfStatus::failurePlain(m_line, "the value of group " + std::to_string(code), "the end of the file");
  }

  DxfStatus append_value(int code, DxfValueKind kind) {
    if (kind == DxfValueKind::kBinary) {
      if (m_p >= m_end) return cut_off(code);
      const auto length = static_cast<unsigned char>(*m_p);
      if (m_end - m_p - 1 < length) return cut_off(code);
      static constexpr char kHex[] = "0123456789ABCDEF";
      for (const char* byte = m_p + 1; byte < m_p + 1 + length; ++byte) {
        m_text += kHex[static_cast<unsigned char>(*byte) >> 4];
        m_text += kHex[static_cast<unsigned char>(*byte) & 0xF];
      }
      m_p += 1 + length;
      return DxfStatus::ok();
    }
    if (const std::size_t size = fixed_size(kind); size != 0) {
      if (static_cast<std::size_t>(m_end - m_p) < size) return cut_off(code);
      switch (kind) {
        case DxfValueKind::kReal: append_number(m_text, little_endian<double>(m_p)); break;
        case DxfValueKind::kInt16: append_number(m_text, little_endian<std::int16_t>(m_p)); break;
        case DxfValueKind::kInt32: append_number(m_text, little_endian<std::int32_t>(m_p)); break;
        case DxfValueKind::kInt64: append_number(m_text, little_endian<std::int64_t>(m_p)); break;
        default: append_number(m_text, static_cast<unsigned>(static_cast<unsigned char>(*m_p))); break;
      }
      m_p += size;
      return DxfStatus::ok();
    }
    // Strings, handles, and the codes the format does not define.
    const void* nul = std::memchr(m_p, '\0', static_cast<std::size_t>(m_end - m_p));
    if (nul == nullptr) return cut_off(code);
    const std::string_view value(m_p, static_cast<std::size_t>(static_cast<const char*>(nul) - m_p));
    // A line feed would split the value; trailing CRs are line ends to the
    // tokenizer.
    if (value.find('\n') != std::string_view::npos || (!value.empty() && value.back() == '\r')) {
      return DxfStatus::failure(m_line, "a value without a line end for group " + std::to_string(code), value);
    }
    m_text += value;
    m_p += value.size() + 1;
    return DxfStatus::ok();
  }

  const char* m_p;
  const char* m_end;
  std::string& m_text;
  bool m_twoByteCodes = false;
  // The line the group has in the ASCII twin.
  std::uint32_t m_line = 1;
};

}  // namespace

bool is_binary_dxf(std::string_view bytes) {
  constexpr std::string_view kTitle = kBinaryDxfSentinel.substr(0, 18);
  return bytes.substr(0, kTitle.size()) == kTitle;
}

DxfStatus binary_dxf_as_text(std::string_view bytes, std::string& text) {
  if (bytes.substr(0, kBinaryDxfSentinel.size()) != kBinaryDxfSentinel) {
    return DxfStatus::failure(1, "the binary DXF sentinel \"AutoCAD Binary DXF\\r\\n\\x1A\\x00\"",
                              bytes.substr(0, kBinaryDxfSentinel.size()));
  }
  // Numbers take about twice their bytes as text.
  text.reserve(text.size() + 2 * bytes.size());
  BinaryGroups groups(bytes, text);
  return groups.run();
}

}  // namespace standin::internal
