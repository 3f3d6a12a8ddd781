// Text in the drawing: glyphs rendered upright by the font engine and
// mapped onto the text's baseline, size, slant and direction pixel by pixel.
#include "cad/app/paint/text_painter.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>

#include "win32/gdi.h"
#include "win32/internal/font_engine.h"

namespace standin::internal {
namespace {

// Glyphs are rendered at most this many pixels per em and stretched beyond:
// a drawing zoomed onto one letter does not render megapixel glyphs.
constexpr int kMaxRenderEm = 160;
constexpr int kMinRenderEm = 6;
// The em size the cap height and widths are measured at.
constexpr int kMeasureEm = 100;

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::shared_ptr<RealizedFont> font_at(const std::string& face, int em) {
  LOGFONTA lf{};
  lf.lfHeight = -em;
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = DEFAULT_CHARSET;
  std::strncpy(lf.lfFaceName, face.c_str(), sizeof lf.lfFaceName - 1);
  return RealizedFont::Realize(lf);
}

// The cap height of the face as a share of its em: drawing text heights
// are the height of a capital letter.
double cap_ratio(const std::string& face) {
  static auto* s_ratios = new std::map<std::string, double>();
  if (auto it = s_ratios->find(face); it != s_ratios->end()) return it->second;
  std::shared_ptr<RealizedFont> font = font_at(face, kMeasureEm);
  const int top = font->Glyph(U'H').top;
  const double ratio = top > 0 ? static_cast<double>(top) / kMeasureEm : 0.72;
  s_ratios->emplace(face, ratio);
  return ratio;
}

double sample(const GlyphImage& g, double x, double y) {
  // Bilinear between the four nearest coverage values.
  const double fx = x - 0.5, fy = y - 0.5;
  const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
  const double tx = fx - x0, ty = fy - y0;
  auto at = [&](int cx, int cy) -> double {
    if (cx < 0 || cy < 0 || cx >= g.width || cy >= g.rows) return 0.0;
    return g.coverage[static_cast<std::size_t>(cy) * g.width + cx];
  };
  return (at(x0, y0) * (1 - tx) + at(x0 + 1, y0) * tx) * (1 - ty) +
         (at(x0, y0 + 1) * (1 - tx) + at(x0 + 1, y0 + 1) * tx) * ty;
}

}  // namespace

std::string face_for_font_file(std::string_view fileName) {
  std::string name = lower(fileName);
  if (const std::size_t slash = name.find_last_of("/\\"); slash != std::string::npos) name.erase(0, slash + 1);
  const std::size_t dot = name.rfind('.');
  const std::string stem = dot == std::string::npos ? name : name.substr(0, dot);
  struct Face {
    const char* stem;
    const char* face;
  };
  // Shape fonts by the TrueType face nearest in look; TrueType files by the
  // family they hold.
  static constexpr Face kFaces[] = {
      {"monotxt", "Courier New"}, {"cour", "Courier New"},   {"courbd", "Courier New"},
      {"romanc", "Times New Roman"}, {"romand", "Times New Roman"}, {"romant", "Times New Roman"},
      {"times", "Times New Roman"},  {"timesbd", "Times New Roman"}, {"italicc", "Times New Roman"},
      {"scriptc", "Times New Roman"}, {"gothice", "Times New Roman"},
  };
  for (const Face& f : kFaces)
    if (stem == f.stem) return f.face;
  // Everything else (txt, simplex, romans, isocp, arial.ttf, ...) is a
  // plain sans face.
  return "Arial";
}

std::u32string decoded_text(std::string_view text, const std::string& face) {
  std::shared_ptr<RealizedFont> font = font_at(face, kMeasureEm);
  std::u32string out;
  const std::vector<TextChar> chars = font->Decode(text);
  for (std::size_t i = 0; i < chars.size(); ++i) {
    if (chars[i].code == U'%' && i + 2 < chars.size() && chars[i + 1].code == U'%') {
      const char32_t c = chars[i + 2].code;
      char32_t replaced = 0;
      if (c == U'd' || c == U'D') replaced = U'\u00B0';
      if (c == U'p' || c == U'P') replaced = U'\u00B1';
      if (c == U'c' || c == U'C') replaced = U'\u2300';
      if (c == U'%') replaced = U'%';
      // Underline and overline toggles draw nothing of their own.
      if (c == U'u' || c == U'U' || c == U'o' || c == U'O') {
        i += 2;
        continue;
      }
      if (replaced != 0) {
        out.push_back(replaced);
        i += 2;
        continue;
      }
    }
    out.push_back(chars[i].code);
  }
  return out;
}

double text_width(std::string_view text, const std::string& face) {
  std::shared_ptr<RealizedFont> font = font_at(face, kMeasureEm);
  double pixels = 0.0;
  for (char32_t c : decoded_text(text, face)) pixels += font->Advance(c);
  return pixels / (cap_ratio(face) * kMeasureEm);
}

void draw_text(PixelCanvas& canvas, std::string_view text, const std::string& face, const TextFrame& frame,
               std::uint32_t pixel) {
  const double capPixels = std::hypot(frame.up.x, frame.up.y);
  if (!(capPixels >= 1.0) || !std::isfinite(capPixels)) return;
  const double ratio = cap_ratio(face);
  const int em = std::clamp(static_cast<int>(std::lround(capPixels / ratio)), kMinRenderEm, kMaxRenderEm);
  std::shared_ptr<RealizedFont> font = font_at(face, em);
  const double cap = ratio * em;  // rendered pixels per unit of cap height
  // Glyph pixels (x right, y down from the baseline) to client pixels.
  const double ax = frame.advance.x / cap, ay = frame.advance.y / cap;
  const double bx = -frame.up.x / cap, by = -frame.up.y / cap;
  const double det = ax * by - bx * ay;
  if (std::fabs(det) < 1e-12) return;
  double pen = 0.0;
  for (char32_t c : decoded_text(text, face)) {
    const GlyphImage& g = font->Glyph(c);
    if (g.width > 0 && g.rows > 0) {
      // The glyph's rectangle in glyph pixels, and its corners on the canvas.
      const double gx0 = pen + g.left, gy0 = -g.top, gx1 = gx0 + g.width, gy1 = gy0 + g.rows;
      double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
      for (const double gx : {gx0, gx1})
        for (const double gy : {gy0, gy1}) {
          const double x = frame.origin.x + ax * gx + bx * gy, y = frame.origin.y + ay * gx + by * gy;
          minX = std::min(minX, x);
          maxX = std::max(maxX, x);
          minY = std::min(minY, y);
          maxY = std::max(maxY, y);
        }
      if (!canvas.isOutside(minX, minY, maxX, maxY)) {
        const RECT& area = canvas.area();
        const int x0 = std::max<int>(area.left, static_cast<int>(std::floor(minX)));
        const int x1 = std::min<int>(area.right - 1, static_cast<int>(std::ceil(maxX)));
        const int y0 = std::max<int>(area.top, static_cast<int>(std::floor(minY)));
        const int y1 = std::min<int>(area.bottom - 1, static_cast<int>(std::ceil(maxY)));
        for (int y = y0; y <= y1; ++y) {
          for (int x = x0; x <= x1; ++x) {
            const double dx = x - frame.origin.x, dy = y - frame.origin.y;
            const double gx = (by * dx - bx * dy) / det, gy = (-ay * dx + ax * dy) / det;
            const double coverage = sample(g, gx - gx0, gy - gy0);
            if (coverage > 0.5) canvas.blend(x, y, pixel, static_cast<unsigned>(std::min(255.0, coverage + 0.5)));
          }
        }
      }
    }
    pen += g.advance;
  }
}

std::string plain_mtext(std::string_view contents) {
  std::string out;
  for (std::size_t i = 0; i < contents.size(); ++i) {
    const char c = contents[i];
    if (c == '{' || c == '}') continue;
    if (c != '\\' || i + 1 >= contents.size()) {
      out += c;
      continue;
    }
    const char code = contents[++i];
    switch (code) {
      case 'P': out += '\n'; break;
      case '~': out += ' '; break;
      case '\\': case '{': case '}': out += code; break;
      case 'S': {
        // A stack: "\S1^2;" or "\S1/2;" or "\S1#2;" shows as 1/2.
        const std::size_t end = contents.find(';', i + 1);
        std::string stack(contents.substr(i + 1, end == std::string_view::npos ? std::string_view::npos : end - i - 1));
        for (char& s : stack)
          if (s == '^' || s == '#') s = '/';
        out += stack;
        i = end == std::string_view::npos ? contents.size() : end;
        break;
      }
      case 'L': case 'l': case 'O': case 'o': case 'K': case 'k': break;
      case 'U':
        // \U+XXXX: a character by its code; kept as it reads.
        out += "\\U";
        break;
      default: {
        // \f..; \H..; \C..; \T..; \Q..; \W..; \A..; \p..; take arguments to
        // the semicolon.
        if (std::strchr("fFHCcTQWApX", code) != nullptr) {
          const std::size_t end = contents.find(';', i + 1);
          i = end == std::string_view::npos ? contents.size() : end;
        }
        break;
      }
    }
  }
  return out;
}

}  // namespace standin::internal
