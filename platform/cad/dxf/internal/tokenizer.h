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
#include <string_view>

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
  DxfStatus next(DxfGroup& group);

  // The line the next group starts on.
  std::uint32_t line() const { return m_line; }
  // Bytes consumed so far.
  std::size_t offset() const { return static_cast<std::size_t>(m_pos - m_begin); }

 private:
  const char* m_begin;
  const char* m_pos;
  const char* m_end;
  std::uint32_t m_line = 1;
};

}  // namespace standin::internal
