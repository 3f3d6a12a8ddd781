// The DXF tokenizer. Line ends are found a block of 64 bytes at a time (one
// vector compare per 16 bytes where the machine has them) and queued, so
// that the groups themselves are cut without searching byte by byte.
#include "cad/dxf/internal/tokenizer.h"

#include <cstring>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace standin::internal {

namespace {

// Bit i set when block[i] is an LF.
std::uint64_t line_feeds_in_block(const char* block) {
#if defined(__SSE2__)
  const __m128i lf = _mm_set1_epi8('\n');
  std::uint64_t mask = 0;
  for (int part = 0; part < 4; ++part) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * part));
    const auto bits = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, lf)));
    mask |= static_cast<std::uint64_t>(bits) << (16 * part);
  }
  return mask;
#else
  std::uint64_t mask = 0;
  for (int i = 0; i < 64; ++i) mask |= static_cast<std::uint64_t>(block[i] == '\n') << i;
  return mask;
#endif
}

}  // namespace

DxfTokenizer::DxfTokenizer(std::string_view bytes)
    : m_begin(bytes.data()),
      m_pos(bytes.data()),
      m_end(bytes.data() + bytes.size()),
      m_scanned(bytes.data()) {}

bool DxfTokenizer::tryCollect(std::vector<DxfGroup>& groups, int stop1, int stop2, DxfGroup& stop) {
  constexpr int kComment = 999;
  const char* pos = m_pos;
  unsigned first = m_first;
  unsigned pending = m_pending;
  std::uint32_t line = m_line;
  for (;;) {
    if (pending < 2) {
      m_pos = pos;
      m_first = first;
      m_pending = pending;
      m_line = line;
      if (!fill_line_ends()) return false;
      first = m_first;
      pending = m_pending;
    }
    const char* codeEnd = m_lineEnds[first];
    int code = 0;
    if (!code_of_line(pos, codeEnd, code)) {
      m_pos = pos;
      m_first = first;
      m_pending = pending;
      m_line = line;
      return false;
    }
    const char* value = codeEnd + 1;
    const char* valueEnd = m_lineEnds[first + 1];
    first += 2;
    pending -= 2;
    pos = valueEnd + 1;
    while (valueEnd > value && valueEnd[-1] == '\r') --valueEnd;
    const DxfGroup group{code, std::string_view(value, static_cast<std::size_t>(valueEnd - value)), line};
    line += 2;
    if (code == stop1 || code == stop2) {
      stop = group;
      m_pos = pos;
      m_first = first;
      m_pending = pending;
      m_line = line;
      return true;
    }
    if (code != kComment) groups.push_back(group);
  }
}

bool DxfTokenizer::fill_line_ends() {
  // Keep the one left (if any) at the front.
  if (m_pending == 1) m_lineEnds[0] = m_lineEnds[m_first];
  m_first = 0;
  // Locals: a line end stored into the array could otherwise be the scan
  // position itself as far as the compiler knows.
  const char* scanned = m_scanned;
  const char** out = m_lineEnds + m_pending;
  while (out - m_lineEnds < 2 && scanned < m_end) {
    if (m_end - scanned >= static_cast<std::ptrdiff_t>(kBlock)) {
      for (std::uint64_t mask = line_feeds_in_block(scanned); mask != 0; mask &= mask - 1) {
        *out++ = scanned + __builtin_ctzll(mask);
      }
      scanned += kBlock;
    } else {
      m_pending = static_cast<unsigned>(out - m_lineEnds);
      m_scanned = scanned;
      // The tail, shorter than a block.
      for (; m_scanned < m_end; ++m_scanned) {
        if (*m_scanned == '\n') m_lineEnds[m_pending++] = m_scanned;
      }
      scanned = m_scanned;
      out = m_lineEnds + m_pending;
    }
  }
  m_scanned = scanned;
  m_pending = static_cast<unsigned>(out - m_lineEnds);
  return m_pending >= 2;
}

DxfStatus DxfTokenizer::next_at_end_or_failure(DxfGroup& group) {
  if (m_pos >= m_end) {
    group.code = kDxfEndOfInput;
    group.value = {};
    group.line = m_line;
    return DxfStatus::ok();
  }
  const char* codeEnd = m_pending >= 1 ? m_lineEnds[m_first] : m_end;
  int code = 0;
  if (!parse_code_line(m_pos, codeEnd, code)) {
    return DxfStatus::failure(m_line, "a group code (an integer)",
                              std::string_view(m_pos, static_cast<std::size_t>(codeEnd - m_pos)));
  }
  // Here fewer than two line ends are left: the value is the last line.
  if (codeEnd >= m_end || codeEnd + 1 >= m_end) {
    return DxfStatus::failurePlain(m_line, "the value of group " + std::to_string(code),
                                   "the end of the file");
  }
  const char* value = codeEnd + 1;
  const char* valueEnd = m_end;
  m_first += m_pending;
  m_pending = 0;
  m_pos = m_end;
  while (valueEnd > value && valueEnd[-1] == '\r') --valueEnd;
  group.code = code;
  group.value = std::string_view(value, static_cast<std::size_t>(valueEnd - value));
  group.line = m_line;
  m_line += 2;
  return DxfStatus::ok();
}

}  // namespace standin::internal
