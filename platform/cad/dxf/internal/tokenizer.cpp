// The DXF tokenizer. Line ends are found a block of 64 bytes at a time (one
// vector compare per 16 bytes where the machine has them) as a mask, which
// the groups are then cut from without searching byte by byte.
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
    : m_begin(bytes.data()), m_pos(bytes.data()), m_end(bytes.data() + bytes.size()) {
  m_feeds.block = m_begin;
  m_feeds.mask = bytes.empty() ? 0 : line_feeds_of(m_begin);
}

std::uint64_t DxfTokenizer::line_feeds_of(const char* block) const {
  if (m_end - block >= kBlock) return line_feeds_in_block(block);
  // The last block, shorter than 64 bytes.
  std::uint64_t mask = 0;
  for (std::ptrdiff_t i = 0; i < m_end - block; ++i) mask |= static_cast<std::uint64_t>(block[i] == '\n') << i;
  return mask;
}

bool DxfTokenizer::tryCollect(std::vector<DxfGroup>& groups, int stop1, int stop2, DxfGroup& stop) {
  constexpr int kComment = 999;
  // The state in locals for the run: stores into `groups` cannot then be
  // taken for changes to it.
  const char* pos = m_pos;
  LineFeeds feeds = m_feeds;
  std::uint32_t line = m_line;
  for (;;) {
    DxfGroup group;
    if (!cut_group(pos, feeds, line, group)) {
      m_pos = pos;
      m_feeds = feeds;
      m_line = line;
      return false;
    }
    line += 2;
    const int code = group.code;
    if (code == stop1 || code == stop2) {
      stop = group;
      m_pos = pos;
      m_feeds = feeds;
      m_line = line;
      return true;
    }
    if (code != kComment) groups.push_back(group);
  }
}

DxfStatus DxfTokenizer::next_at_end_or_failure(DxfGroup& group) {
  if (m_pos >= m_end) {
    group.code = kDxfEndOfInput;
    group.value = {};
    group.line = m_line;
    return DxfStatus::ok();
  }
  LineFeeds feeds = m_feeds;
  const char* codeEnd = nullptr;
  if (!next_line_feed(feeds, codeEnd)) codeEnd = m_end;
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
  m_feeds = LineFeeds{m_end, 0};
  m_pos = m_end;
  while (valueEnd > value && valueEnd[-1] == '\r') --valueEnd;
  group.code = code;
  group.value = std::string_view(value, static_cast<std::size_t>(valueEnd - value));
  group.line = m_line;
  m_line += 2;
  return DxfStatus::ok();
}

}  // namespace standin::internal
