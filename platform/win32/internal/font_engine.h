// Realised fonts: a logical font served by a real face through fontconfig
// and FreeType, with its metrics and a cache of rendered glyphs.
//
//   std::shared_ptr<RealizedFont> font = RealizedFont::Realize(logFont);
//   for (const TextChar& c : font->Decode(bytes)) {
//     const GlyphImage& g = font->Glyph(c.code);
//     ... blend g.coverage at (penX + g.left, baseline - g.top); penX += g.advance;
//   }
#pragma once

#include "win32/gdi.h"
#include "win32/win32_types.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace standin::internal {

struct GlyphImage {
  int advance = 0;  // pixels to the next pen position
  int left = 0;     // from the pen position to the first column
  int top = 0;      // from the baseline up to the first row
  int width = 0;
  int rows = 0;
  std::vector<std::uint8_t> coverage;  // rows x width, 0 (none) to 255 (full)
};

// One character of multibyte text: its code point and its bytes.
struct TextChar {
  char32_t code = 0;
  std::uint32_t offset = 0;
  std::uint32_t length = 1;
};

class RealizedFont {
 public:
  // The font serving the request, shared among equal requests. Never null:
  // without any face installed the font measures with plain boxes.
  static std::shared_ptr<RealizedFont> Realize(const LOGFONTA& request);

  RealizedFont(const RealizedFont&) = delete;
  RealizedFont& operator=(const RealizedFont&) = delete;
  ~RealizedFont();

  // Metrics as realised; tmCharSet resolves DEFAULT_CHARSET by the current
  // ANSI code page.
  TEXTMETRICA Metrics() const;
  // The face name GetTextFaceA reports (the Windows name it stands for).
  const std::string& FaceName() const { return m_faceName; }
  // The code page multibyte text in this font is read in.
  UINT CodePage() const;
  // The pixel size of an em.
  int EmHeight() const { return m_ppem; }
  int UnderlineOffset() const { return m_underlineOffset; }  // below the baseline
  int UnderlineThickness() const { return m_underlineThickness; }
  int StrikeoutOffset() const { return m_strikeoutOffset; }  // above the baseline

  const GlyphImage& Glyph(char32_t code);
  int Advance(char32_t code) { return Glyph(code).advance; }
  // Splits count bytes into characters of CodePage() (a lead byte and its
  // trail byte are one character). Leaves the last error as it was.
  std::vector<TextChar> Decode(std::string_view bytes) const;

 private:
  struct Faces;
  RealizedFont();
  void Load(const LOGFONTA& request);

  std::unique_ptr<Faces> m_faces;
  std::string m_faceName;
  BYTE m_charSet = ANSI_CHARSET;
  int m_ppem = 12;
  TEXTMETRICA m_metrics{};
  int m_underlineOffset = 1;
  int m_underlineThickness = 1;
  int m_strikeoutOffset = 4;
  std::unordered_map<char32_t, GlyphImage> m_glyphs;
};

// The code page multibyte text is read in for a font of that character set.
UINT code_page_of_charset(BYTE charSet);

}  // namespace standin::internal
