// Text: measuring and drawing multibyte text in the DC's font (TextOutA,
// ExtTextOutA, GetTextExtentPoint32A) and formatting it into a rectangle
// (DrawTextA).
//
// Status: DrawTextA does not implement DT_PATH_ELLIPSIS, DT_WORD_ELLIPSIS,
// DT_MODIFYSTRING, DT_TABSTOP or DT_RTLREADING (ERROR_CALL_NOT_IMPLEMENTED);
// DT_WORDBREAK breaks at spaces only, not between Chinese characters.
#include "win32/internal/font_engine.h"
#include "win32/internal/gdi_object.h"
#include "win32/internal/guard.h"
#include "win32/internal/raster.h"
#include "win32/last_error.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

using namespace standin::internal;

namespace {

constexpr char32_t kTab = U'\t';

struct TextStyle {
  std::uint32_t color = 0;
  bool underline = false;
  bool strikeout = false;
  int tabWidth = 0;  // 0: tabs are ordinary characters
};

// The advance of each character with tabs expanded, from a pen at 0.
int advance_of(RealizedFont& font, const TextChar& c, int pen, int tabWidth) {
  if (c.code == kTab && tabWidth > 0) return ((pen / tabWidth) + 1) * tabWidth - pen;
  return font.Advance(c.code);
}

int width_of(RealizedFont& font, const std::vector<TextChar>& chars, int tabWidth) {
  int pen = 0;
  for (const TextChar& c : chars) pen += advance_of(font, c, pen, tabWidth);
  return pen;
}

// Draws the characters with the pen starting at x (device) on baseline and
// returns the width drawn. dx, if given, holds each byte's advance.
int draw_chars(Canvas& canvas, RealizedFont& font, const std::vector<TextChar>& chars, int x, int baseline,
               const TextStyle& style, const RECT* clip, const INT* dx) {
  int pen = 0;
  for (const TextChar& c : chars) {
    int advance = 0;
    if (dx != nullptr) {
      for (std::uint32_t i = 0; i < c.length; ++i) advance += dx[c.offset + i];
    } else {
      advance = advance_of(font, c, pen, style.tabWidth);
    }
    if (!(c.code == kTab && style.tabWidth > 0)) blend_glyph(canvas, font.Glyph(c.code), x + pen, baseline, style.color, clip);
    pen += advance;
  }
  auto line = [&](int y, int thickness) {
    RECT r{x, y, x + pen, y + thickness};
    if (clip != nullptr) r = intersect_rects(r, *clip);
    fill_rect(canvas, r, style.color);
  };
  if (style.underline) line(baseline + font.UnderlineOffset(), font.UnderlineThickness());
  if (style.strikeout) line(baseline - font.StrikeoutOffset(), font.UnderlineThickness());
  return pen;
}

TextStyle style_of(DcObject& dc) {
  TextStyle style;
  style.color = to_pixel(dc.state.textColor);
  if (FontObject* f = find_font(dc.state.font)) {
    style.underline = f->logFont.lfUnderline != 0;
    style.strikeout = f->logFont.lfStrikeOut != 0;
  }
  return style;
}

BOOL text_out(HDC dc, int x, int y, UINT options, const RECT* rect, LPCSTR text, int count, const INT* dx) {
  DcObject* d = checked_dc(dc);
  if (d == nullptr) return FALSE;
  if (count < 0 || (text == nullptr && count > 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  RealizedFont& font = realized_font(*d);
  const TEXTMETRICA tm = font.Metrics();
  const std::vector<TextChar> chars = font.Decode(std::string_view(text != nullptr ? text : "", static_cast<std::size_t>(count)));
  int width = 0;
  if (dx != nullptr) {
    for (int i = 0; i < count; ++i) width += dx[i];
  } else {
    width = width_of(font, chars, 0);
  }
  const UINT align = d->state.textAlign;
  POINT origin = (align & TA_UPDATECP) != 0 ? d->state.position : POINT{x, y};
  int left = origin.x;
  if ((align & TA_CENTER) == TA_CENTER) {
    left -= width / 2;
  } else if ((align & TA_RIGHT) != 0) {
    left -= width;
  }
  int top = origin.y;
  if ((align & TA_BASELINE) == TA_BASELINE) {
    top -= tm.tmAscent;
  } else if ((align & TA_BOTTOM) != 0) {
    top -= tm.tmHeight;
  }
  Canvas canvas = canvas_of(*d);
  const POINT device = to_device(d->state, POINT{left, top});
  std::optional<RECT> clip;
  if (rect != nullptr) {
    const RECT r = to_device(d->state, *rect);
    if ((options & ETO_OPAQUE) != 0) fill_rect(canvas, r, to_pixel(d->state.bkColor));
    if ((options & ETO_CLIPPED) != 0) clip = r;
  }
  if (d->state.bkMode == OPAQUE && count > 0) {
    RECT box{device.x, device.y, device.x + width, device.y + tm.tmHeight};
    if (clip) box = intersect_rects(box, *clip);
    fill_rect(canvas, box, to_pixel(d->state.bkColor));
  }
  draw_chars(canvas, font, chars, device.x, device.y + tm.tmAscent, style_of(*d), clip ? &*clip : nullptr, dx);
  // The current position follows the text's far end (a centred text
  // leaves it where it is).
  if ((align & TA_UPDATECP) != 0 && (align & TA_CENTER) != TA_CENTER)
    d->state.position.x += (align & TA_RIGHT) != 0 ? -width : width;
  return TRUE;
}

}  // namespace

extern "C" BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int count) {
  return guarded(FALSE, [&] { return text_out(dc, x, y, 0, nullptr, text, count, nullptr); });
}

extern "C" BOOL ExtTextOutA(HDC dc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count,
                            const INT* dx) {
  return guarded(FALSE, [&]() -> BOOL {
    if (count > 0x7FFFFFFF) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    return text_out(dc, x, y, options, rect, text, static_cast<int>(count), dx);
  });
}

extern "C" BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int count, SIZE* size) {
  return guarded(FALSE, [&]() -> BOOL {
    DcObject* d = checked_dc(dc);
    if (d == nullptr) return FALSE;
    if (size == nullptr || count < 0 || (text == nullptr && count > 0)) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    RealizedFont& font = realized_font(*d);
    const std::vector<TextChar> chars = font.Decode(std::string_view(text != nullptr ? text : "", static_cast<std::size_t>(count)));
    size->cx = width_of(font, chars, 0);
    size->cy = font.Metrics().tmHeight;
    return TRUE;
  });
}

extern "C" BOOL GetTextExtentPointA(HDC dc, LPCSTR text, int count, SIZE* size) {
  return GetTextExtentPoint32A(dc, text, count, size);
}

// ---------------------------------------------------------------- DrawTextA

namespace {

constexpr UINT kUnsupportedFormats = DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS | DT_MODIFYSTRING | DT_TABSTOP | DT_RTLREADING;

struct Line {
  std::vector<TextChar> chars;
  int underline = -1;  // index into chars of the prefixed character
  int width = 0;
};

// Drops prefix ampersands: "&x" marks x, "&&" is one "&". The last marked
// character is the one underlined.
Line strip_prefixes(const std::vector<TextChar>& chars, std::size_t begin, std::size_t end) {
  Line line;
  for (std::size_t i = begin; i < end; ++i) {
    if (chars[i].code == U'&') {
      if (i + 1 < end) {
        ++i;
        if (chars[i].code != U'&') line.underline = static_cast<int>(line.chars.size());
      } else {
        continue;  // a lone "&" at the end shows nothing
      }
    }
    line.chars.push_back(chars[i]);
  }
  return line;
}

Line plain(const std::vector<TextChar>& chars, std::size_t begin, std::size_t end) {
  Line line;
  line.chars.assign(chars.begin() + static_cast<std::ptrdiff_t>(begin), chars.begin() + static_cast<std::ptrdiff_t>(end));
  return line;
}

bool is_space(const TextChar& c) { return c.code == U' '; }

// Breaks one paragraph into lines no wider than limit, between words.
void break_words(RealizedFont& font, Line paragraph, int limit, int tabWidth, bool splitWords, std::vector<Line>& out) {
  std::size_t start = 0;
  const std::size_t n = paragraph.chars.size();
  auto emit = [&](std::size_t from, std::size_t to) {
    Line line;
    line.chars.assign(paragraph.chars.begin() + static_cast<std::ptrdiff_t>(from),
                      paragraph.chars.begin() + static_cast<std::ptrdiff_t>(to));
    if (paragraph.underline >= static_cast<int>(from) && paragraph.underline < static_cast<int>(to))
      line.underline = paragraph.underline - static_cast<int>(from);
    line.width = width_of(font, line.chars, tabWidth);
    out.push_back(std::move(line));
  };
  if (n == 0) {
    emit(0, 0);
    return;
  }
  while (start < n) {
    int pen = 0;
    std::size_t i = start;
    std::size_t lastBreak = 0;  // end of the last word that fitted, 0: none
    bool broke = false;
    for (; i < n; ++i) {
      const TextChar& c = paragraph.chars[i];
      if (is_space(c) && i > start && !is_space(paragraph.chars[i - 1])) lastBreak = i;
      const int advance = advance_of(font, c, pen, tabWidth);
      if (!is_space(c) && pen + advance > limit && i > start) {
        std::size_t end = lastBreak;
        if (end == 0 && splitWords) end = i;
        if (end != 0) {
          emit(start, end);
          start = end;
          while (start < n && is_space(paragraph.chars[start])) ++start;
          broke = true;
          break;
        }
      }
      pen += advance;
    }
    if (!broke) {
      std::size_t end = n;
      // Spaces that end the paragraph do not widen it.
      while (end > start && is_space(paragraph.chars[end - 1])) --end;
      emit(start, end == start && start < n ? n : end);
      break;
    }
  }
}

void add_ellipsis(RealizedFont& font, Line& line, int limit, int tabWidth) {
  if (line.width <= limit) return;
  const int dots = font.Advance(U'.') * 3;
  while (!line.chars.empty() && width_of(font, line.chars, tabWidth) + dots > limit) line.chars.pop_back();
  if (line.underline >= static_cast<int>(line.chars.size())) line.underline = -1;
  for (int i = 0; i < 3; ++i) line.chars.push_back(TextChar{U'.', 0, 1});
  line.width = width_of(font, line.chars, tabWidth);
}

int draw_text(HDC dc, LPCSTR text, int count, LPRECT rect, UINT format) {
  DcObject* d = checked_dc(dc);
  if (d == nullptr) return 0;
  if (text == nullptr || rect == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if ((format & kUnsupportedFormats) != 0) {
    SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
    return 0;
  }
  const std::size_t length = count < 0 ? std::strlen(text) : static_cast<std::size_t>(count);
  if (length == 0) {
    if ((format & DT_CALCRECT) != 0) {
      rect->right = rect->left;
      rect->bottom = rect->top;
    }
    return 0;
  }
  RealizedFont& font = realized_font(*d);
  const TEXTMETRICA tm = font.Metrics();
  const std::vector<TextChar> chars = font.Decode(std::string_view(text, length));
  const bool singleLine = (format & DT_SINGLELINE) != 0;
  const bool prefixes = (format & DT_NOPREFIX) == 0;
  const int tabWidth = (format & DT_EXPANDTABS) != 0 ? 8 * std::max<LONG>(1, tm.tmAveCharWidth) : 0;
  const int limit = std::max<LONG>(0, rect->right - rect->left);

  // Paragraphs end at "\r\n", "\n" or "\r"; a break at the very end starts
  // no new line.
  std::vector<Line> lines;
  std::size_t start = 0;
  auto paragraph = [&](std::size_t end) {
    Line p = prefixes ? strip_prefixes(chars, start, end) : plain(chars, start, end);
    if ((format & DT_WORDBREAK) != 0 && !singleLine) {
      break_words(font, std::move(p), limit, tabWidth, (format & DT_EDITCONTROL) != 0, lines);
    } else {
      p.width = width_of(font, p.chars, tabWidth);
      lines.push_back(std::move(p));
    }
  };
  for (std::size_t i = 0; i < chars.size(); ++i) {
    if (singleLine) break;
    const char32_t c = chars[i].code;
    if (c != U'\r' && c != U'\n') continue;
    paragraph(i);
    if (c == U'\r' && i + 1 < chars.size() && chars[i + 1].code == U'\n') ++i;
    start = i + 1;
  }
  if (start < chars.size() || lines.empty()) paragraph(chars.size());
  if ((format & DT_END_ELLIPSIS) != 0)
    for (Line& line : lines) add_ellipsis(font, line, limit, tabWidth);

  const int lineHeight = tm.tmHeight + ((format & DT_EXTERNALLEADING) != 0 ? tm.tmExternalLeading : 0);
  const int total = lineHeight * static_cast<int>(lines.size());
  int widest = 0;
  for (const Line& line : lines) widest = std::max(widest, line.width);

  int y = rect->top;
  const bool placed = singleLine && (format & (DT_VCENTER | DT_BOTTOM)) != 0;
  if (singleLine && (format & DT_BOTTOM) != 0) {
    y = rect->bottom - lineHeight;
  } else if (singleLine && (format & DT_VCENTER) != 0) {
    y = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
  }
  const int result = placed ? y + total - rect->top : total;

  if ((format & DT_CALCRECT) != 0) {
    rect->right = rect->left + widest;
    rect->bottom = rect->top + total;
    return result;
  }

  Canvas canvas = canvas_of(*d);
  const RECT deviceRect = to_device(d->state, *rect);
  const RECT* clip = (format & DT_NOCLIP) != 0 ? nullptr : &deviceRect;
  TextStyle style = style_of(*d);
  style.tabWidth = tabWidth;
  const bool showUnderline = (format & DT_HIDEPREFIX) == 0;
  const bool prefixOnly = (format & DT_PREFIXONLY) != 0;
  for (const Line& line : lines) {
    int x = rect->left;
    if ((format & DT_CENTER) != 0) {
      x = rect->left + (rect->right - rect->left - line.width) / 2;
    } else if ((format & DT_RIGHT) != 0) {
      x = rect->right - line.width;
    }
    const POINT at = to_device(d->state, POINT{x, y});
    const int baseline = at.y + tm.tmAscent;
    if (!prefixOnly) {
      if (d->state.bkMode == OPAQUE) {
        RECT box{at.x, at.y, at.x + line.width, at.y + lineHeight};
        if (clip != nullptr) box = intersect_rects(box, *clip);
        fill_rect(canvas, box, to_pixel(d->state.bkColor));
      }
      draw_chars(canvas, font, line.chars, at.x, baseline, style, clip, nullptr);
    }
    if (line.underline >= 0 && showUnderline) {
      std::vector<TextChar> before(line.chars.begin(), line.chars.begin() + line.underline);
      const int from = width_of(font, before, tabWidth);
      const int to = from + advance_of(font, line.chars[static_cast<std::size_t>(line.underline)], from, tabWidth);
      RECT bar{at.x + from, baseline + font.UnderlineOffset(), at.x + to, baseline + font.UnderlineOffset() + 1};
      if (clip != nullptr) bar = intersect_rects(bar, *clip);
      fill_rect(canvas, bar, style.color);
    }
    y += lineHeight;
  }
  return result;
}

}  // namespace

extern "C" int DrawTextA(HDC dc, LPCSTR text, int count, LPRECT rect, UINT format) {
  return guarded(0, [&] { return draw_text(dc, text, count, rect, format); });
}
