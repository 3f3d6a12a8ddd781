// Logical fonts: creation from a LOGFONTA, and the metrics, face name and
// character widths of the font selected into a DC.
//
// Status: rotated text (lfEscapement, lfOrientation) is not implemented.
#include "win32/internal/gdi_object.h"

#include "win32/internal/font_engine.h"
#include "win32/internal/guard.h"
#include "win32/last_error.h"

#include <algorithm>
#include <cstring>

namespace standin::internal {

RealizedFont& realized_font(DcObject& dc) {
  FontObject* font = find_font(dc.state.font);
  if (font == nullptr) font = find_font(stock_object(SYSTEM_FONT));
  if (!font->realized) font->realized = RealizedFont::Realize(font->logFont);
  return *font->realized;
}

}  // namespace standin::internal

using namespace standin::internal;

extern "C" HFONT CreateFontIndirectA(const LOGFONTA* font) {
  return guarded(static_cast<HFONT>(nullptr), [&]() -> HFONT {
    if (font == nullptr) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
    }
    if (font->lfEscapement != 0 || font->lfOrientation != 0) {
      SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
      return nullptr;
    }
    auto f = std::make_unique<FontObject>();
    f->logFont = *font;
    // The face name is kept to its terminator (at most 31 bytes), the rest
    // of the field zeroed, so the record reads back the same every time.
    const std::size_t n = strnlen(font->lfFaceName, LF_FACESIZE - 1);
    std::memset(f->logFont.lfFaceName, 0, LF_FACESIZE);
    std::memcpy(f->logFont.lfFaceName, font->lfFaceName, n);
    return static_cast<HFONT>(add_object(std::move(f)));
  });
}

extern "C" HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                             DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision,
                             DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily, LPCSTR faceName) {
  LOGFONTA lf{};
  lf.lfHeight = height;
  lf.lfWidth = width;
  lf.lfEscapement = escapement;
  lf.lfOrientation = orientation;
  lf.lfWeight = weight;
  lf.lfItalic = static_cast<BYTE>(italic);
  lf.lfUnderline = static_cast<BYTE>(underline);
  lf.lfStrikeOut = static_cast<BYTE>(strikeOut);
  lf.lfCharSet = static_cast<BYTE>(charSet);
  lf.lfOutPrecision = static_cast<BYTE>(outPrecision);
  lf.lfClipPrecision = static_cast<BYTE>(clipPrecision);
  lf.lfQuality = static_cast<BYTE>(quality);
  lf.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
  if (faceName != nullptr) std::strncpy(lf.lfFaceName, faceName, LF_FACESIZE - 1);
  return CreateFontIndirectA(&lf);
}

extern "C" BOOL GetTextMetricsA(HDC dc, LPTEXTMETRICA metrics) {
  return guarded(FALSE, [&]() -> BOOL {
    DcObject* d = checked_dc(dc);
    if (d == nullptr) return FALSE;
    if (metrics == nullptr) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    *metrics = realized_font(*d).Metrics();
    return TRUE;
  });
}

extern "C" int GetTextFaceA(HDC dc, int size, LPSTR buffer) {
  return guarded(0, [&]() -> int {
    DcObject* d = checked_dc(dc);
    if (d == nullptr) return 0;
    const std::string& name = realized_font(*d).FaceName();
    const int needed = static_cast<int>(name.size()) + 1;
    if (buffer == nullptr) return needed;
    if (size <= 0) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    const int n = std::min(needed - 1, size - 1);
    std::memcpy(buffer, name.data(), static_cast<std::size_t>(n));
    buffer[n] = '\0';
    return n + 1;
  });
}

extern "C" BOOL GetCharWidth32A(HDC dc, UINT first, UINT last, LPINT widths) {
  return guarded(FALSE, [&]() -> BOOL {
    DcObject* d = checked_dc(dc);
    if (d == nullptr) return FALSE;
    // A range of more than 64K codes cannot be single or double bytes.
    if (widths == nullptr || last < first || last > 0xFFFF) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    RealizedFont& font = realized_font(*d);
    for (UINT code = first; code <= last; ++code) {
      char bytes[2];
      std::size_t length = 0;
      if (code > 0xFF) bytes[length++] = static_cast<char>(code >> 8);
      bytes[length++] = static_cast<char>(code & 0xFF);
      const std::vector<TextChar> chars = font.Decode(std::string_view(bytes, length));
      int width = 0;
      for (const TextChar& c : chars) width += font.Advance(c.code);
      widths[code - first] = width;
    }
    return TRUE;
  });
}

extern "C" BOOL GetCharWidthA(HDC dc, UINT first, UINT last, LPINT widths) {
  return GetCharWidth32A(dc, first, last, widths);
}
