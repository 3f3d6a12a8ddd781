// Hatches as the drawing shows them: a solid fill of their loops, or the
// lines of their pattern cut to the loops by the even-odd rule.
#include "cad/app/paint/paint_context.h"

#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "cad/db/entities/hatch.h"

namespace standin::internal {
namespace {

struct PatternLine {
  double angle;    // degrees
  double spacing;  // drawing units at pattern scale 1
};

// The line families of the predefined patterns the drawings in use name;
// any other pattern draws as the general-purpose 45 degree lines.
std::vector<PatternLine> pattern_lines(const AcDbHatch& hatch) {
  if (hatch.patternType() == AcDbHatch::kUserDefined) {
    const double spacing = hatch.patternSpace() > 0.0 ? hatch.patternSpace() : 1.0;
    std::vector<PatternLine> lines{{0.0, spacing}};
    if (hatch.patternDouble()) lines.push_back({90.0, spacing});
    return lines;
  }
  std::string name = hatch.patternName();
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  struct Named {
    const char* name;
    std::vector<PatternLine> lines;
  };
  static const Named kNamed[] = {
      {"ANSI31", {{45.0, 0.125}}},
      {"ANSI32", {{45.0, 0.375}, {45.0, 0.375}}},
      {"ANSI37", {{45.0, 0.125}, {135.0, 0.125}}},
      {"LINE", {{0.0, 0.125}}},
      {"NET", {{0.0, 0.125}, {90.0, 0.125}}},
      {"NET3", {{0.0, 0.125}, {60.0, 0.125}, {120.0, 0.125}}},
      {"BRICK", {{0.0, 0.25}, {90.0, 0.5}}},
      {"SQUARE", {{0.0, 0.125}, {90.0, 0.125}}},
      {"GRASS", {{90.0, 0.7}, {45.0, 0.7}, {135.0, 0.7}}},
  };
  for (const Named& n : kNamed)
    if (name == n.name) return n.lines;
  return {{45.0, 0.125}};
}

}  // namespace

void paint_hatch(const AcDbHatch& hatch, const Pen& pen, const Context& ctx) {
  EntityOutline outline;
  hatch.standinOutline(outline);
  std::vector<std::vector<DevicePoint>> rings;
  double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
  for (const auto& path : outline.paths) {
    rings.push_back(device_points(path.points, ctx));
    for (const DevicePoint& p : rings.back()) {
      minX = std::min(minX, p.x);
      maxX = std::max(maxX, p.x);
      minY = std::min(minY, p.y);
      maxY = std::max(maxY, p.y);
    }
  }
  if (rings.empty() || ctx.canvas->isOutside(minX, minY, maxX, maxY)) return;
  if (hatch.isSolidFill()) {
    ctx.canvas->fillRings(rings, pen.color);
    return;
  }
  const double scale = (hatch.patternScale() > 0.0 ? hatch.patternScale() : 1.0) * ctx.scale;
  for (const PatternLine& line : pattern_lines(hatch)) {
    const double spacing = line.spacing * scale / ctx.view->unitsPerPixel;
    if (!(spacing > 0.0) || !std::isfinite(spacing)) continue;
    if (spacing < 2.0) {
      // Lines closer than two pixels make a full area on the screen.
      ctx.canvas->fillRings(rings, pen.color);
      return;
    }
    // Screen y grows downwards: the pattern's angle turns the other way.
    const double angle = (line.angle * M_PI / 180.0) + hatch.patternAngle();
    const double dx = std::cos(angle), dy = -std::sin(angle);
    const double nx = -dy, ny = dx;
    // Lines through the pattern's origin (the world origin) at multiples of
    // the spacing, across the rings' box.
    const DevicePoint origin = ctx.device(AcGePoint3d(0, 0, hatch.elevation()));
    double lo = 1e300, hi = -1e300;
    for (const double cx : {minX, maxX})
      for (const double cy : {minY, maxY}) {
        const double d = (cx - origin.x) * nx + (cy - origin.y) * ny;
        lo = std::min(lo, d);
        hi = std::max(hi, d);
      }
    // Only the part the canvas shows.
    const RECT& area = ctx.canvas->area();
    double clo = 1e300, chi = -1e300;
    for (const double cx : {static_cast<double>(area.left), static_cast<double>(area.right)})
      for (const double cy : {static_cast<double>(area.top), static_cast<double>(area.bottom)}) {
        const double d = (cx - origin.x) * nx + (cy - origin.y) * ny;
        clo = std::min(clo, d);
        chi = std::max(chi, d);
      }
    lo = std::max(lo, clo);
    hi = std::min(hi, chi);
    const double reach = std::hypot(maxX - minX, maxY - minY) + 2.0;
    const double cxMid = (minX + maxX) / 2, cyMid = (minY + maxY) / 2;
    const double along = (cxMid - origin.x) * dx + (cyMid - origin.y) * dy;
    for (double k = std::ceil(lo / spacing); k * spacing <= hi; k += 1.0) {
      const double offset = k * spacing;
      const DevicePoint base{origin.x + nx * offset + dx * along, origin.y + ny * offset + dy * along};
      const DevicePoint a{base.x - dx * reach, base.y - dy * reach};
      const DevicePoint b{base.x + dx * reach, base.y + dy * reach};
      for (const auto& [t0, t1] : PixelCanvas::insideSpans(rings, a, b)) {
        ctx.canvas->strokePolyline({{a.x + (b.x - a.x) * t0, a.y + (b.y - a.y) * t0},
                                    {a.x + (b.x - a.x) * t1, a.y + (b.y - a.y) * t1}},
                                   false, pen.width, pen.color, nullptr);
      }
    }
  }
}

}  // namespace standin::internal
