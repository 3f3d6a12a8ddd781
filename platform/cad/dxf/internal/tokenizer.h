// The first stage of the DXF reader: untrusted bytes into (group code, value,
// line) groups, without copying.
//
//   DxfTokenizer tokens(bytes);
//   DxfGroup group;
//   for (;;) {
//     DXF_TRY(tokens.next(group));
//     if (group.code == kDxfEndOfInput) break;
//     ... group.code, group.value (a view into bytes), group.line ...
//   }
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "cad/dxf/internal/read_status.h"

namespace standin::internal {

// The code of the pseudo-group the tokenizer gives at the end of the bytes.
inline constexpr int kDxfEndOfInput = -1'000'000;

struct DxfGroup {
  int code = 0;
  // The value line without its line end (LF, CR LF, or several CRs before
  // the LF); other trailing blanks are kept, since a text may end in them.
  std::string_view value;
  // 1-based line of the group code; the value is on the next line.
  std::uint32_t line = 0;
};

class DxfTokenizer {
 public:
  // `bytes` must outlive the tokenizer and every group it gives.
  explicit DxfTokenizer(std::string_view bytes);

  // Reads the next group. At the end of the bytes the group's code is
  // kDxfEndOfInput (and stays so on later calls). Failure: a code line that
  // is not an integer of at most 9 digits (blanks around it are allowed),
  // or a code line with no value line after it; the tokenizer then stays at
  // the failing group.
  DxfStatus next(DxfGroup& group) {
    if (tryNext(group)) return DxfStatus::ok();
    return next_at_end_or_failure(group);
  }

  // The common case of next without a status: true with the group read,
  // false (nothing consumed) where next must decide, near the end of the
  // bytes or at a malformed code line.
  bool tryNext(DxfGroup& group) {
    if (!cut_group(m_pos, m_feeds, m_line, group)) return false;
    m_line += 2;
    return true;
  }

  // Appends the groups that follow to `groups` until one whose code is
  // `stop1` or `stop2`, which goes to `stop` instead; 999 comments are
  // dropped. True with `stop` read; false (the groups read so far
  // appended) where next must decide. The same groups as tryNext gives,
  // with the tokenizer's state kept in registers through the run.
  bool tryCollect(std::vector<DxfGroup>& groups, int stop1, int stop2, DxfGroup& stop);

  // The line the next group starts on.
  std::uint32_t line() const { return m_line; }
  // Bytes consumed so far.
  std::size_t offset() const { return static_cast<std::size_t>(m_pos - m_begin); }

 private:
  // The code on the line [p, end) (no LF inside): blanks, an optional
  // minus, 1 to 9 digits, blanks (CR among them).
  static bool parse_code_line(const char* p, const char* end, int& code) {
    while (p < end && (*p == ' ' || *p == '\t')) ++p;
    const bool negative = p < end && *p == '-';
    p += negative;
    const char* digits = p;
    int value = 0;
    for (; p < end && static_cast<unsigned>(*p - '0') <= 9; ++p) {
      if (p - digits == 9) return false;
      value = value * 10 + (*p - '0');
    }
    if (p == digits) return false;
    while (p < end && (*p == ' ' || *p == '\t' || *p == '\r')) ++p;
    if (p != end) return false;
    code = negative ? -value : value;
    return true;
  }

  // parse_code_line through a memo of the short code lines seen: a file
  // writes the same few forms ("  0", " 10", "100") millions of times.
  bool code_of_line(const char* p, const char* end, int& code) {
    const auto length = static_cast<std::size_t>(end - p);
    if (length > 7 || m_end - p < 8) return parse_code_line(p, end, code);
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    const std::uint64_t key = (word & ((std::uint64_t(1) << (8 * length)) - 1)) | (std::uint64_t(length) << 56);
    // Two ways a set: two frequent lines that share a set (as "  5" and
    // " 21" do) would otherwise push each other out record after record.
    CodeMemo* set = &m_codeMemo[((key * 0x9E3779B97F4A7C15ull) >> (64 - kCodeMemoBits)) & ~1u];
    if (set[0].key == key) {
      code = set[0].code;
      return true;
    }
    if (set[1].key == key) {
      code = set[1].code;
      return true;
    }
    if (!parse_code_line(p, end, code)) return false;
    set[1] = set[0];
    set[0] = CodeMemo{key, code};
    return true;
  }

  // The line feeds of the block being read: the block's first byte and
  // a bit for each line feed in it not yet consumed. Blocks are 64 bytes,
  // and the last one, shorter, stops at the end of the bytes.
  static constexpr std::ptrdiff_t kBlock = 64;
  struct LineFeeds {
    const char* block;
    std::uint64_t mask;
  };

  // The next line feed, consumed, into `feed`; false at the end of the
  // bytes (the cursor unchanged then).
  bool next_line_feed(LineFeeds& feeds, const char*& feed) const {
    while (feeds.mask == 0) {
      if (m_end - feeds.block <= kBlock) return false;
      feeds.block += kBlock;
      feeds.mask = line_feeds_of(feeds.block);
    }
    feed = feeds.block + __builtin_ctzll(feeds.mask);
    feeds.mask &= feeds.mask - 1;
    return true;
  }

  // The group whose code line starts at `pos`, on line `line`, with `pos`
  // and `feeds` moved past it; false (both unchanged) where next must
  // decide: at the end of the bytes or a malformed code line.
  bool cut_group(const char*& pos, LineFeeds& feeds, std::uint32_t line, DxfGroup& group) {
    LineFeeds next = feeds;
    const char* codeEnd = nullptr;
    const char* valueEnd = nullptr;
    int code = 0;
    if (!next_line_feed(next, codeEnd) || !code_of_line(pos, codeEnd, code) || !next_line_feed(next, valueEnd)) {
      return false;
    }
    feeds = next;
    const char* value = codeEnd + 1;
    pos = valueEnd + 1;
    while (valueEnd > value && valueEnd[-1] == '\r') --valueEnd;
    group.code = code;
    group.value = std::string_view(value, static_cast<std::size_t>(valueEnd - value));
    group.line = line;
    return true;
  }

  // The bits of the line feeds of the block at `block`, which may be the
  // last, shorter one.
  std::uint64_t line_feeds_of(const char* block) const;
  // The group where fewer than two line ends are left (the last value may
  // lack its LF), and every malformed code line.
  DxfStatus next_at_end_or_failure(DxfGroup& group);

  const char* m_begin;
  const char* m_pos;
  const char* m_end;
  LineFeeds m_feeds;
  std::uint32_t m_line = 1;
  // A code line's bytes and length; no line of eight bytes or more is kept,
  // so the all-ones key never matches.
  struct CodeMemo {
    std::uint64_t key = ~std::uint64_t(0);
    int code = 0;
  };
  static constexpr unsigned kCodeMemoBits = 8;
  CodeMemo m_codeMemo[1u << kCodeMemoBits];
};

}  // namespace standin::internal
