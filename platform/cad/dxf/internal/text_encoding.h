// The reader's encoding layer: strings of a drawing (in its $DWGCODEPAGE, or
// UTF-8 from R2007 on, with \U+XXXX and \M+nXXXX escapes) into the host's
// ANSI code page, where the module reads them.
//
//   DxfTextDecoder text(/*source=*/1252, /*fallback=*/1252, /*target=*/936);
//   std::string scratch;
//   std::string_view host = text.decode(group.value, scratch);
//
// A character the target code page cannot hold is kept as a \U+XXXX escape,
// as an ANSI host of that era keeps it, so that nothing is lost; an escape
// of the file it cannot hold stays as the file writes it ("\U+03a9"). Bytes that
// are not valid in the source code page become U+FFFD (kept as \U+FFFD).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace standin::internal {

inline constexpr unsigned kCodePageUtf8 = 65001;

// The Windows code page a $DWGCODEPAGE value names ("ANSI_1252" 1252,
// "ANSI_936" 936, "dos932" 932, "8859_1" and "iso8859-1" 28591, "UTF-8"
// 65001); 0 for a name the reader does not know.
unsigned code_page_from_dwgcodepage(std::string_view name);

// True when the platform can convert from and to the code page.
bool is_supported_code_page(unsigned codePage);

class DxfTextDecoder {
 public:
  // `source`: the code page of the drawing's strings. `fallback`: where a
  // string that is not valid in a UTF-8 source is read instead (a producer
  // quirk). `target`: the host's ANSI code page. A code page that is not
  // supported is treated as the target (bytes pass through).
  DxfTextDecoder(unsigned source, unsigned fallback, unsigned target);
  ~DxfTextDecoder();
  DxfTextDecoder(const DxfTextDecoder&) = delete;
  DxfTextDecoder& operator=(const DxfTextDecoder&) = delete;

  // The text in the target code page: `raw` itself when nothing needs
  // converting, otherwise a view of `scratch`, which it overwrites.
  std::string_view decode(std::string_view raw, std::string& scratch);

  unsigned targetCodePage() const { return m_target; }

 private:
  class Converter;
  // Appends code point `cp` in the target code page (or as \U+XXXX).
  void encode_code_point(char32_t cp, std::string& out);
  // Appends it in the target code page; false (nothing appended) when the
  // code page cannot hold it.
  bool try_encode_code_point(char32_t cp, std::string& out);
  // Decodes a \M+nXXXX double-byte character; 0 when it is not valid.
  char32_t decode_mbcs_escape(unsigned codePage, unsigned bytes);
  // The length of the escape at p (a backslash), 0 when there is none; cp
  // is the character, or 0 for a doubled backslash (kept as it is).
  std::size_t match_escape(const char32_t* p, std::size_t available, char32_t& cp);
  bool decode_to_code_points(std::string_view raw, unsigned codePage, std::vector<char32_t>& out);
  Converter* converter_from(unsigned codePage);

  unsigned m_source;
  unsigned m_fallback;
  unsigned m_target;
  // The host converts to the target (1252, 936); else iconv does.
  bool m_targetByHost = false;
  std::unique_ptr<Converter> m_toTarget;
  std::vector<std::unique_ptr<Converter>> m_fromCodePages;
  std::vector<char32_t> m_codePoints;
};

}  // namespace standin::internal
