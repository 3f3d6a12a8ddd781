// The drawing as the document window shows it: the entities the view's
// spatial index finds, each resolved to its layer, colour, lineweight and
// linetype (through the block references it is drawn through) and
// rasterised by its kind.
#include "cad/app/paint/drawing_painter.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <sstream>

#include "cad/app/host_document.h"
#include "cad/app/paint/text_painter.h"
#include "cad/db/cm_color.h"
#include "cad/db/database.h"
#include "cad/db/entities/attribute.h"
#include "cad/db/entities/attribute_definition.h"
#include "cad/db/entities/block_reference.h"
#include "cad/db/entities/curve.h"
#include "cad/db/entities/dimension.h"
#include "cad/db/entities/entity.h"
#include "cad/db/entities/hatch.h"
#include "cad/db/entities/minsert_block.h"
#include "cad/db/entities/mtext.h"
#include "cad/db/entities/point.h"
#include "cad/db/entities/polyline.h"
#include "cad/db/entities/polyline_2d.h"
#include "cad/db/entities/vertex.h"
#include "cad/db/entities/solid.h"
#include "cad/db/entities/text.h"
#include "cad/db/entities/trace.h"
#include "cad/db/entities/viewport.h"
#include "cad/db/tables/block_table.h"
#include "cad/db/tables/layer_table.h"
#include "cad/db/tables/linetype_table.h"
#include "cad/db/tables/text_style_table.h"
#include "cad/ed/internal/pick_index_cache.h"
#include "cad/ed/internal/pick_objects.h"
#include "cad/ge/matrix3d.h"
#include "cad/rx/rx_class.h"
#include "win32/gdi.h"
#include "win32/window.h"

namespace standin::internal {
namespace {

// Curves are drawn as chords no farther than this from the curve.
constexpr double kChordTolerancePixels = 0.25;
// Block references nest at most this deep (a block that holds itself, in a
// broken file, stops here).
constexpr int kMaxDepth = 64;
// The index is asked for this many pixels more on each side than the
// canvas shows: wide lines and point symbols reach beyond their boxes.
constexpr double kQueryMarginPixels = 16.0;
// A linetype whose pattern is shorter than this on the screen draws as a
// continuous line, as the host's display does.
constexpr double kMinPatternPixels = 3.0;
// The lineweight LWDEFAULT gives (1/100 mm).
constexpr int kDefaultLineWeight = 25;

// What an entity inside a block reference takes from it.
struct Context {
  AcDbDatabase* db = nullptr;
  const PaintView* view = nullptr;
  PixelCanvas* canvas = nullptr;
  AcGeMatrix3d xform;
  bool transformed = false;
  double scale = 1.0;           // how much xform enlarges lengths
  AcDbObjectId blockLayer;      // layer "0" entities draw on this layer
  std::uint32_t byBlockColor = kModelForeground;
  int byBlockWeight = kDefaultLineWeight;
  AcDbObjectId byBlockLinetype;  // null: continuous
  int depth = 0;

  AcGePoint3d world(const AcGePoint3d& p) const { return transformed ? xform * p : p; }
  DevicePoint device(const AcGePoint3d& p) const { return view->toDevice(world(p)); }
  double unitsPerPixel() const { return view->unitsPerPixel / scale; }
};

// How an entity is drawn once its properties are resolved.
struct Pen {
  std::uint32_t color = kModelForeground;
  int lineWeight = kDefaultLineWeight;
  double width = 1.0;
  AcDbObjectId linetype;
  DashPattern dashes;
};

double scale_of(const AcGeMatrix3d& m) {
  const double sx = std::hypot(m.entry[0][0], m.entry[1][0], m.entry[2][0]);
  const double sy = std::hypot(m.entry[0][1], m.entry[1][1], m.entry[2][1]);
  const double s = std::sqrt(sx * sy);
  return std::isfinite(s) && s > 0.0 ? s : 1.0;
}

std::uint32_t rgb_of_index(int index, const PaintView& view) {
  // Colour 7 is the one that stands out on the background: white on black,
  // black on white.
  if (index == 7) return view.foreground;
  if (index < 1 || index > 255) return view.foreground;
  return AcCmEntityColor::lookUpRGB(static_cast<Adesk::UInt8>(index)) & 0x00FFFFFF;
}

std::uint32_t rgb_of(const AcCmColor& color, const Context& ctx, const AcDbLayerTableRecord* layer) {
  if (color.isByLayer()) {
    if (layer == nullptr) return ctx.view->foreground;
    const AcCmColor layerColor = layer->color();
    if (layerColor.isByLayer() || layerColor.isByBlock()) return ctx.view->foreground;
    return rgb_of(layerColor, ctx, nullptr);
  }
  if (color.isByBlock()) return ctx.byBlockColor;
  if (color.isByColor()) return color.rgb() & 0x00FFFFFF;
  if (color.isByACI()) return rgb_of_index(color.colorIndex(), *ctx.view);
  return ctx.view->foreground;
}

bool lineweights_shown(const AcDbDatabase& db) { return db.variables().lwdisplay() != 0; }

// Pixels of a lineweight at the screen's 96 pixels per inch, at least one.
double pixels_of_weight(int weight) {
  if (weight <= 0) return 1.0;
  return std::max(1.0, std::round(weight * 96.0 / 2540.0));
}

DashPattern dashes_of(const AcDbLinetypeTableRecord* linetype, double scale, double unitsPerPixel) {
  DashPattern pattern;
  if (linetype == nullptr || linetype->numDashes() == 0) return pattern;
  for (int i = 0; i < linetype->numDashes(); ++i) {
    const double length = linetype->dashLengthAt(i) * scale / unitsPerPixel;
    pattern.lengths.push_back(length);
    pattern.total += std::fabs(length);
  }
  if (!(pattern.total >= kMinPatternPixels) || !std::isfinite(pattern.total)) return {};
  // A dot is a dash of one pixel.
  for (double& length : pattern.lengths)
    if (length == 0.0) length = 1.0;
  return pattern;
}

// The layer an entity draws on: its own, or for layer "0" inside a block,
// the layer of the reference.
AcDbObjectId effective_layer(const AcDbEntity& entity, const Context& ctx) {
  if (!ctx.blockLayer.isNull() && entity.layerId() == ctx.db->layerZero()) return ctx.blockLayer;
  return entity.layerId();
}

bool resolve_pen(const AcDbEntity& entity, const Context& ctx, Pen& pen) {
  if (entity.visibility() == AcDb::kInvisible) return false;
  const AcDbObjectId layerId = effective_layer(entity, ctx);
  const AcDbLayerTableRecord* layer = peek_object<AcDbLayerTableRecord>(layerId);
  // Layers off or frozen are not drawn; an entity on layer "0" of a block
  // follows the reference's layer, one on its own layer that layer.
  if (layer != nullptr && (layer->isOff() || layer->isFrozen())) return false;
  if (layerId != entity.layerId()) {
    if (const AcDbLayerTableRecord* own = peek_object<AcDbLayerTableRecord>(entity.layerId()))
      if (own->isFrozen()) return false;
  }
  pen.color = rgb_of(entity.color(), ctx, layer);

  int weight = entity.lineWeight();
  if (weight == AcDb::kLnWtByLayer) weight = layer != nullptr ? layer->lineWeight() : kDefaultLineWeight;
  if (weight == AcDb::kLnWtByBlock) weight = ctx.byBlockWeight;
  if (weight == AcDb::kLnWtByLayer || weight == AcDb::kLnWtByBlock || weight == AcDb::kLnWtByLwDefault)
    weight = kDefaultLineWeight;
  pen.lineWeight = weight;
  pen.width = lineweights_shown(*ctx.db) ? pixels_of_weight(weight) : 1.0;

  AcDbObjectId linetype = entity.linetypeId();
  if (linetype == ctx.db->byLayerLinetype()) linetype = layer != nullptr ? layer->linetypeObjectId() : AcDbObjectId();
  if (linetype == ctx.db->byBlockLinetype()) linetype = ctx.byBlockLinetype;
  pen.linetype = linetype;
  if (!linetype.isNull() && linetype != ctx.db->continuousLinetype()) {
    const double scale = ctx.db->variables().ltscale() * entity.linetypeScale();
    pen.dashes = dashes_of(peek_object<AcDbLinetypeTableRecord>(linetype), scale, ctx.unitsPerPixel());
  }
  return true;
}

std::vector<DevicePoint> device_points(const std::vector<AcGePoint3d>& points, const Context& ctx) {
  std::vector<DevicePoint> out;
  out.reserve(points.size());
  for (const AcGePoint3d& p : points) out.push_back(ctx.device(p));
  return out;
}

void paint_entity(const AcDbEntity& entity, Context& ctx);

// ------------------------------------------------------------------ blocks

void paint_block(AcDbObjectId blockId, const AcGeMatrix3d& toWorld, const AcDbEntity& owner, const Pen& pen,
                 const Context& ctx) {
  if (ctx.depth >= kMaxDepth) return;
  const AcDbBlockTableRecord* block = peek_object<AcDbBlockTableRecord>(blockId);
  if (block == nullptr) return;
  Context inner = ctx;
  inner.xform = ctx.transformed ? ctx.xform * toWorld : toWorld;
  inner.transformed = true;
  inner.scale = scale_of(inner.xform);
  inner.blockLayer = effective_layer(owner, ctx);
  inner.byBlockColor = pen.color;
  inner.byBlockWeight = pen.lineWeight;
  inner.byBlockLinetype = pen.linetype;
  inner.depth = ctx.depth + 1;
  for (AcDbObjectId id : block->standinEntityIds()) {
    const AcDbEntity* child = peek_object<AcDbEntity>(id);
    if (child == nullptr) continue;
    // The definitions of a block's attributes show through the attributes
    // of each reference; only constant ones draw as part of the block.
    if (const AcDbAttributeDefinition* definition = AcDbAttributeDefinition::cast(child))
      if (!definition->isConstant()) continue;
    paint_entity(*child, inner);
  }
}

void paint_block_reference(const AcDbBlockReference& reference, const Pen& pen, Context& ctx) {
  const AcGeMatrix3d first = reference.blockTransform();
  if (const AcDbMInsertBlock* array = AcDbMInsertBlock::cast(&reference)) {
    // Each cell is the first moved by its offset along the rotated axes.
    AcGeMatrix3d axes = AcGeMatrix3d::planeToWorld(reference.normal()) *
                        AcGeMatrix3d::rotation(reference.rotation(), AcGeVector3d::kZAxis);
    for (int r = 0; r < std::max<int>(1, array->rows()); ++r) {
      for (int c = 0; c < std::max<int>(1, array->columns()); ++c) {
        AcGeVector3d offset(c * array->columnSpacing(), r * array->rowSpacing(), 0.0);
        offset.transformBy(axes);
        paint_block(reference.blockTableRecord(), AcGeMatrix3d::translation(offset) * first, reference, pen, ctx);
      }
    }
  } else {
    paint_block(reference.blockTableRecord(), first, reference, pen, ctx);
  }
  // Attributes belong to the reference and lie where it put them; by block
  // they take its properties.
  Context attributes = ctx;
  attributes.blockLayer = effective_layer(reference, ctx);
  attributes.byBlockColor = pen.color;
  attributes.byBlockWeight = pen.lineWeight;
  attributes.byBlockLinetype = pen.linetype;
  for (AcDbObjectId id : reference.standinAttributeIds()) {
    const AcDbAttribute* attribute = peek_object<AcDbAttribute>(id);
    if (attribute != nullptr && !attribute->isInvisible()) paint_entity(*attribute, attributes);
  }
}

// -------------------------------------------------------------------- text

std::string style_face(AcDbObjectId styleId) {
  const AcDbTextStyleTableRecord* style = peek_object<AcDbTextStyleTableRecord>(styleId);
  if (style == nullptr) return face_for_font_file("txt");
  ACHAR* file = nullptr;
  std::string name = "txt";
  if (style->fileName(file) == Acad::eOk && file != nullptr) {
    name = file;
    acutDelString(file);
  }
  return face_for_font_file(name);
}

void paint_text_line(const std::string& text, const std::string& face, const AcGePoint3d& origin,
                     const AcGeVector3d& xAxis, const AcGeVector3d& yAxis, const Context& ctx, std::uint32_t color) {
  TextFrame frame;
  frame.origin = ctx.device(origin);
  const DevicePoint along = ctx.device(origin + xAxis);
  const DevicePoint up = ctx.device(origin + yAxis);
  frame.advance = {along.x - frame.origin.x, along.y - frame.origin.y};
  frame.up = {up.x - frame.origin.x, up.y - frame.origin.y};
  draw_text(*ctx.canvas, text, face, frame, color);
}

void paint_text(const AcDbText& text, const Pen& pen, const Context& ctx) {
  std::string value = text.textString();
  if (const AcDbAttributeDefinition* definition = AcDbAttributeDefinition::cast(&text)) value = definition->tag();
  if (value.empty() || !(text.height() > 0.0)) return;
  const std::string face = style_face(text.textStyle());
  const AcGeMatrix3d plane =
      AcGeMatrix3d::planeToWorld(text.normal()) * AcGeMatrix3d::rotation(text.rotation(), AcGeVector3d::kZAxis);
  AcGeVector3d x = AcGeVector3d::kXAxis, y = AcGeVector3d::kYAxis;
  x.transformBy(plane);
  y.transformBy(plane);
  double height = text.height();
  double widthFactor = text.widthFactor() > 0.0 ? text.widthFactor() : 1.0;
  const double units = text_width(value, face);
  double width = units * height * widthFactor;
  AcGePoint3d origin = text.position();
  const AcDb::TextHorzMode horizontal = text.horizontalMode();
  const AcDb::TextVertMode vertical = text.verticalMode();
  const AcGePoint3d align = text.alignmentPoint();
  if (horizontal == AcDb::kTextAlign || horizontal == AcDb::kTextFit) {
    // Between the two points: aligned keeps the proportions, fit the height.
    const AcGeVector3d run = align - text.position();
    const double length = run.length();
    if (length > 0.0 && width > 0.0) {
      x = run / length;
      y = text.normal().crossProduct(x).normal();
      if (horizontal == AcDb::kTextAlign) height *= length / width;
      else widthFactor *= length / width;
      width = length;
    }
  } else if (horizontal != AcDb::kTextLeft || vertical != AcDb::kTextBase) {
    origin = align;
    if (horizontal == AcDb::kTextCenter || horizontal == AcDb::kTextMid) origin -= x * (width / 2.0);
    if (horizontal == AcDb::kTextRight) origin -= x * width;
    if (horizontal == AcDb::kTextMid) origin -= y * (height / 2.0);
    else if (vertical == AcDb::kTextVertMid) origin -= y * (height / 2.0);
    else if (vertical == AcDb::kTextTop) origin -= y * height;
    else if (vertical == AcDb::kTextBottom) origin += y * (height * 0.3);
  }
  AcGeVector3d advance = x * (height * widthFactor);
  AcGeVector3d up = y * height + x * (height * std::tan(text.oblique()));
  if (text.isMirroredInX()) {
    origin += x * width;
    advance = -advance;
  }
  if (text.isMirroredInY()) {
    origin += y * height;
    up = -up;
  }
  paint_text_line(value, face, origin, advance, up, ctx, pen.color);
}

void paint_mtext(const AcDbMText& mtext, const Pen& pen, const Context& ctx) {
  ACHAR* contents = mtext.contents();
  if (contents == nullptr) return;
  const std::string plain = plain_mtext(contents);
  acutDelString(contents);
  const double height = mtext.textHeight();
  if (!(height > 0.0)) return;
  const std::string face = style_face(mtext.textStyle());
  const AcGeVector3d x = mtext.direction().normal();
  const AcGeVector3d y = mtext.normal().crossProduct(x).normal();
  const double wrap = mtext.width();
  // Paragraphs, wrapped at the reference width between words.
  std::vector<std::string> lines;
  std::istringstream paragraphs(plain);
  for (std::string paragraph; std::getline(paragraphs, paragraph);) {
    if (!(wrap > 0.0)) {
      lines.push_back(paragraph);
      continue;
    }
    std::string line;
    std::istringstream words(paragraph);
    for (std::string word; words >> word;) {
      const std::string candidate = line.empty() ? word : line + " " + word;
      if (!line.empty() && text_width(candidate, face) * height > wrap) {
        lines.push_back(line);
        line = word;
      } else {
        line = candidate;
      }
    }
    lines.push_back(line);
  }
  if (lines.empty()) return;
  const double spacing = 1.6667 * height * (mtext.lineSpacingFactor() > 0.0 ? mtext.lineSpacingFactor() : 1.0);
  const double total = height + spacing * static_cast<double>(lines.size() - 1);
  const int attachment = static_cast<int>(mtext.attachment());
  const int column = (attachment - 1) % 3, row = (attachment - 1) / 3;
  const AcGePoint3d top = mtext.location() + y * (total * row / 2.0);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const double width = text_width(lines[i], face) * height;
    const AcGePoint3d origin = top - y * (height + spacing * static_cast<double>(i)) - x * (width * column / 2.0);
    paint_text_line(lines[i], face, origin, x * height, y * height, ctx, pen.color);
  }
}

// ----------------------------------------------------------------- hatches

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

// ------------------------------------------------------------------ points

void paint_point(const AcDbPoint& point, const Pen& pen, const Context& ctx) {
  const int mode = ctx.db->variables().pdmode();
  const double pdsize = ctx.db->variables().pdsize();
  // PDSIZE 0 is 5% of the drawing area's height, negative a percentage of
  // it, positive drawing units.
  double size = 0.0;
  if (pdsize == 0.0) size = 0.05 * ctx.view->height;
  else if (pdsize < 0.0) size = -pdsize / 100.0 * ctx.view->height;
  else size = pdsize / ctx.unitsPerPixel();
  const double half = size / 2.0;
  const DevicePoint c = ctx.device(point.position());
  PixelCanvas& canvas = *ctx.canvas;
  if (canvas.isOutside(c.x - half - 1, c.y - half - 1, c.x + half + 1, c.y + half + 1)) return;
  auto line = [&](double x0, double y0, double x1, double y1) {
    canvas.strokePolyline({{c.x + x0, c.y + y0}, {c.x + x1, c.y + y1}}, false, pen.width, pen.color, nullptr);
  };
  switch (mode & 7) {
    case 0: canvas.plot(static_cast<int>(std::lround(c.x)), static_cast<int>(std::lround(c.y)), pen.color); break;
    case 2:
      line(-half, 0, half, 0);
      line(0, -half, 0, half);
      break;
    case 3:
      line(-half, -half, half, half);
      line(-half, half, half, -half);
      break;
    case 4: line(0, 0, 0, -half); break;
    default: break;
  }
  if ((mode & 32) != 0) {
    std::vector<DevicePoint> ring;
    const int steps = std::max(16, static_cast<int>(half * 2));
    for (int i = 0; i < steps; ++i) {
      const double a = 2.0 * M_PI * i / steps;
      ring.push_back({c.x + half * std::cos(a), c.y + half * std::sin(a)});
    }
    canvas.strokePolyline(ring, true, pen.width, pen.color, nullptr);
  }
  if ((mode & 64) != 0)
    canvas.strokePolyline({{c.x - half, c.y - half}, {c.x + half, c.y - half}, {c.x + half, c.y + half},
                           {c.x - half, c.y + half}},
                          true, pen.width, pen.color, nullptr);
}

// --------------------------------------------------------------- polylines

// A vertex of a polyline drawn with widths, in the polyline's plane.
struct BandVertex {
  AcGePoint2d point;
  double bulge = 0.0;
  double startWidth = 0.0, endWidth = 0.0;
};

bool has_width(const std::vector<BandVertex>& vertices) {
  for (const BandVertex& v : vertices)
    if (v.startWidth != 0.0 || v.endWidth != 0.0) return true;
  return false;
}

std::vector<BandVertex> band_vertices(const AcDbPolyline& polyline) {
  std::vector<BandVertex> vertices(polyline.numVerts());
  for (unsigned int i = 0; i < polyline.numVerts(); ++i) {
    polyline.getPointAt(i, vertices[i].point);
    polyline.getBulgeAt(i, vertices[i].bulge);
    polyline.getWidthsAt(i, vertices[i].startWidth, vertices[i].endWidth);
  }
  return vertices;
}

// The vertices of a simple 2D polyline; fitted and spline polylines draw
// their curve without widths.
std::vector<BandVertex> band_vertices(const AcDb2dPolyline& polyline) {
  std::vector<BandVertex> vertices;
  if (polyline.polyType() != AcDb::k2dSimplePoly) return vertices;
  for (AcDbObjectId id : polyline.standinVertexIds()) {
    const AcDb2dVertex* vertex = peek_object<AcDb2dVertex>(id);
    if (vertex == nullptr) continue;
    vertices.push_back({AcGePoint2d(vertex->position().x, vertex->position().y), vertex->bulge(),
                        vertex->startWidth(), vertex->endWidth()});
  }
  return vertices;
}

// A wide polyline: each segment a band from its start width to its end
// width, arcs following their bulge; plane maps the polyline's plane (its
// elevation included) to the world.
void paint_bands(const std::vector<BandVertex>& vertices, bool closed, const AcGeMatrix3d& plane, const Pen& pen,
                 const Context& ctx) {
  const std::size_t n = vertices.size();
  if (n < 2) return;
  const std::size_t segments = closed ? n : n - 1;
  const double tolerance = kChordTolerancePixels * ctx.unitsPerPixel();
  for (std::size_t i = 0; i < segments; ++i) {
    const AcGePoint2d p0 = vertices[i].point, p1 = vertices[(i + 1) % n].point;
    const double bulge = vertices[i].bulge, w0 = vertices[i].startWidth, w1 = vertices[i].endWidth;
    // Points along the segment in the polyline's plane, with the share of
    // the segment each lies at.
    std::vector<std::pair<AcGePoint2d, double>> along;
    const double cx = p1.x - p0.x, cy = p1.y - p0.y;
    const double chord = std::hypot(cx, cy);
    if (bulge == 0.0 || chord == 0.0) {
      along = {{p0, 0.0}, {p1, 1.0}};
    } else {
      const double halfChord = chord / 2.0, sagitta = std::fabs(bulge) * halfChord;
      const double radius = (halfChord * halfChord + sagitta * sagitta) / (2.0 * sagitta);
      const double sweep = 4.0 * std::atan(bulge);
      // The centre lies to the left of the chord for a counter-clockwise arc.
      const double side = bulge > 0 ? 1.0 : -1.0;
      const double mx = (p0.x + p1.x) / 2, my = (p0.y + p1.y) / 2;
      const double lx = -cy / chord * side, ly = cx / chord * side;
      const double centreX = mx + lx * (radius - sagitta), centreY = my + ly * (radius - sagitta);
      const double start = std::atan2(p0.y - centreY, p0.x - centreX);
      const double step = radius > tolerance ? 2.0 * std::acos(1.0 - tolerance / radius) : std::fabs(sweep);
      const int count = std::clamp(static_cast<int>(std::ceil(std::fabs(sweep) / step)), 2, 4096);
      for (int k = 0; k <= count; ++k) {
        const double a = start + sweep * k / count;
        along.push_back({AcGePoint2d(centreX + radius * std::cos(a), centreY + radius * std::sin(a)),
                         static_cast<double>(k) / count});
      }
    }
    std::vector<DevicePoint> points;
    for (const auto& [p, t] : along) points.push_back(ctx.device(plane * AcGePoint3d(p.x, p.y, 0.0)));
    const double pixelsPerUnit = 1.0 / ctx.unitsPerPixel();
    std::vector<DevicePoint> left, right;
    for (std::size_t k = 0; k < points.size(); ++k) {
      const DevicePoint& prev = points[k == 0 ? 0 : k - 1];
      const DevicePoint& next = points[k + 1 < points.size() ? k + 1 : k];
      const double dx = next.x - prev.x, dy = next.y - prev.y;
      const double length = std::hypot(dx, dy);
      const double half = (w0 + (w1 - w0) * along[k].second) * pixelsPerUnit / 2.0;
      const double nx = length > 0 ? -dy / length * half : 0.0, ny = length > 0 ? dx / length * half : 0.0;
      left.push_back({points[k].x + nx, points[k].y + ny});
      right.push_back({points[k].x - nx, points[k].y - ny});
    }
    std::vector<DevicePoint> band = left;
    band.insert(band.end(), right.rbegin(), right.rend());
    ctx.canvas->fillRings({band}, pen.color);
    // Bands thinner than a pixel still show as their centre line.
    ctx.canvas->strokePolyline(points, false, 1.0, pen.color, nullptr);
  }
}

AcGeMatrix3d plane_at(const AcGeVector3d& normal, double elevation) {
  return AcGeMatrix3d::planeToWorld(normal) * AcGeMatrix3d::translation(AcGeVector3d(0.0, 0.0, elevation));
}

// ----------------------------------------------------------------- general

bool is_class(const AcDbEntity& entity, const char* name) {
  for (const AcRxClass* c = entity.isA(); c != nullptr; c = c->myParent())
    if (std::strcmp(c->name(), name) == 0) return true;
  return false;
}

void paint_outline(const AcDbEntity& entity, const Pen& pen, const Context& ctx) {
  EntityOutline outline;
  entity.standinOutline(outline);
  const bool filledQuad = AcDbSolid::cast(&entity) != nullptr || AcDbTrace::cast(&entity) != nullptr;
  const bool wipeout = is_class(entity, "AcDbWipeout");
  for (const auto& path : outline.paths) {
    if (!path.isBounded()) {
      // A ray or construction line runs beyond the view either way.
      const AcGePoint3d base = path.points[0];
      const AcGeVector3d direction = path.points[1] - path.points[0];
      const double length = direction.length();
      if (length == 0.0) continue;
      const PaintView& v = *ctx.view;
      const double reach = (std::hypot(base.x - v.centerX, base.y - v.centerY) +
                            (v.width + v.height) * v.unitsPerPixel) / ctx.scale / length;
      const AcGePoint3d far = base + direction * reach;
      const AcGePoint3d near = path.reach == EntityOutline::Path::Reach::kLine ? base - direction * reach : base;
      ctx.canvas->strokePolyline(device_points({near, far}, ctx), false, pen.width, pen.color, &pen.dashes);
      continue;
    }
    std::vector<DevicePoint> points = device_points(path.points, ctx);
    if (filledQuad && path.closed) {
      ctx.canvas->fillRings({points}, pen.color);
    } else if (wipeout && path.closed) {
      ctx.canvas->fillRings({points}, ctx.view->background);
    } else {
      ctx.canvas->strokePolyline(points, path.closed, pen.width, pen.color, &pen.dashes);
    }
  }
}

void paint_viewport(const AcDbViewport& viewport, const Pen& pen, const Context& ctx) {
  // The frame, and model space as the viewport's view shows it inside.
  EntityOutline outline;
  viewport.standinOutline(outline);
  if (viewport.number() == 1) return;  // paper space itself
  if (viewport.isOn() && !ctx.transformed) {
    const PaintView& v = *ctx.view;
    const DevicePoint c = v.toDevice(viewport.centerPoint());
    const double w = viewport.width() / v.unitsPerPixel, h = viewport.height() / v.unitsPerPixel;
    RECT box{static_cast<LONG>(std::lround(c.x - w / 2)), static_cast<LONG>(std::lround(c.y - h / 2)),
             static_cast<LONG>(std::lround(c.x + w / 2)), static_cast<LONG>(std::lround(c.y + h / 2))};
    const RECT& area = ctx.canvas->area();
    RECT shown{std::max(box.left, area.left), std::max(box.top, area.top), std::min(box.right, area.right),
               std::min(box.bottom, area.bottom)};
    if (shown.left < shown.right && shown.top < shown.bottom && viewport.viewHeight() > 0.0 && h > 0.0) {
      PaintView inner;
      inner.unitsPerPixel = viewport.viewHeight() / h;
      inner.width = static_cast<int>(box.right - box.left);
      inner.height = static_cast<int>(box.bottom - box.top);
      inner.centerX = viewport.viewTarget().x + viewport.viewCenter().x;
      inner.centerY = viewport.viewTarget().y + viewport.viewCenter().y;
      inner.background = v.background;
      inner.foreground = v.foreground;
      // The inner view's pixels are the outer view's, moved to the box.
      PixelCanvas part(RECT{shown.left - box.left, shown.top - box.top, shown.right - box.left,
                            shown.bottom - box.top});
      paint_drawing(*ctx.db, ctx.db->modelSpaceId(), inner, part);
      for (int y = 0; y < part.height(); ++y)
        for (int x = 0; x < part.width(); ++x)
          ctx.canvas->plot(shown.left + x, shown.top + y, part.pixels()[static_cast<std::size_t>(y) * part.width() + x]);
    }
  }
  for (const auto& path : outline.paths)
    ctx.canvas->strokePolyline(device_points(path.points, ctx), path.closed, pen.width, pen.color, nullptr);
}

void paint_entity(const AcDbEntity& entity, Context& ctx) {
  Pen pen;
  if (!resolve_pen(entity, ctx, pen)) return;
  if (const AcDbBlockReference* reference = AcDbBlockReference::cast(&entity)) {
    if (ctx.depth < kMaxDepth) paint_block_reference(*reference, pen, ctx);
    return;
  }
  if (const AcDbDimension* dimension = AcDbDimension::cast(&entity)) {
    const AcDbBlockTableRecord* block = peek_object<AcDbBlockTableRecord>(dimension->dimBlockId());
    if (block != nullptr && !block->standinEntityIds().empty()) {
      paint_block(dimension->dimBlockId(), AcGeMatrix3d::planeToWorld(dimension->normal()), entity, pen, ctx);
      return;
    }
    paint_outline(entity, pen, ctx);
    return;
  }
  if (const AcDbText* text = AcDbText::cast(&entity)) return paint_text(*text, pen, ctx);
  if (const AcDbMText* mtext = AcDbMText::cast(&entity)) return paint_mtext(*mtext, pen, ctx);
  if (const AcDbHatch* hatch = AcDbHatch::cast(&entity)) return paint_hatch(*hatch, pen, ctx);
  if (const AcDbPoint* point = AcDbPoint::cast(&entity)) return paint_point(*point, pen, ctx);
  if (const AcDbViewport* viewport = AcDbViewport::cast(&entity)) return paint_viewport(*viewport, pen, ctx);
  if (const AcDbPolyline* polyline = AcDbPolyline::cast(&entity)) {
    const std::vector<BandVertex> vertices = band_vertices(*polyline);
    if (has_width(vertices))
      return paint_bands(vertices, polyline->isClosed(), plane_at(polyline->normal(), polyline->elevation()), pen, ctx);
  }
  if (const AcDb2dPolyline* polyline = AcDb2dPolyline::cast(&entity)) {
    const std::vector<BandVertex> vertices = band_vertices(*polyline);
    if (has_width(vertices))
      return paint_bands(vertices, polyline->isClosed(), plane_at(polyline->normal(), polyline->elevation()), pen, ctx);
  }
  if (const AcDbCurve* curve = AcDbCurve::cast(&entity)) {
    if (is_class(entity, "AcDbRay") || is_class(entity, "AcDbXline")) return paint_outline(entity, pen, ctx);
    const std::vector<AcGePoint3d> points = curve->standinDisplayPoints(kChordTolerancePixels * ctx.unitsPerPixel());
    if (!points.empty()) {
      ctx.canvas->strokePolyline(device_points(points, ctx), false, pen.width, pen.color, &pen.dashes);
      return;
    }
  }
  paint_outline(entity, pen, ctx);
}

}  // namespace

bool view_of(const HostDocument& document, PaintView& view) {
  RECT client{};
  if (document.viewWindow() == nullptr || !GetClientRect(document.viewWindow(), &client)) return false;
  if (client.right <= 0 || client.bottom <= 0) return false;
  view.centerX = document.view().centerX;
  view.centerY = document.view().centerY;
  view.unitsPerPixel = document.view().height / client.bottom;
  view.width = client.right;
  view.height = client.bottom;
  return true;
}

void paint_drawing(AcDbDatabase& db, AcDbObjectId spaceId, const PaintView& view, PixelCanvas& canvas) {
  canvas.fill(view.background);
  if (!(view.unitsPerPixel > 0.0) || !std::isfinite(view.unitsPerPixel)) return;
  const RECT& area = canvas.area();
  const double margin = kQueryMarginPixels * view.unitsPerPixel;
  ViewBox box;
  box.minX = view.centerX + (area.left - view.width / 2.0) * view.unitsPerPixel - margin;
  box.maxX = view.centerX + (area.right - view.width / 2.0) * view.unitsPerPixel + margin;
  box.minY = view.centerY + (view.height / 2.0 - area.bottom) * view.unitsPerPixel - margin;
  box.maxY = view.centerY + (view.height / 2.0 - area.top) * view.unitsPerPixel + margin;
  // Point symbols are sized on the screen, not by their boxes.
  const double pdsize = db.variables().pdsize();
  const double symbol = pdsize > 0.0 ? pdsize : std::fabs(pdsize) / 100.0 * view.height * view.unitsPerPixel +
                                                    (pdsize == 0.0 ? 0.05 * view.height * view.unitsPerPixel : 0.0);
  box.minX -= symbol;
  box.minY -= symbol;
  box.maxX += symbol;
  box.maxY += symbol;
  Context ctx;
  ctx.db = &db;
  ctx.view = &view;
  ctx.canvas = &canvas;
  ctx.byBlockLinetype = db.continuousLinetype();
  for (const SpatialIndex::Entry& found : entities_in_box(db, spaceId, box)) {
    const AcDbEntity* entity = peek_object<AcDbEntity>(found.id);
    if (entity == nullptr) continue;
    // An entity within one pixel on the screen is that pixel, in its colour.
    const double w = (found.box.maxX - found.box.minX) / view.unitsPerPixel;
    const double h = (found.box.maxY - found.box.minY) / view.unitsPerPixel;
    if (w < 1.0 && h < 1.0 && w >= 0.0 && h >= 0.0 && AcDbPoint::cast(entity) == nullptr) {
      Pen pen;
      if (!resolve_pen(*entity, ctx, pen)) continue;
      const DevicePoint c = view.toDevice((found.box.minX + found.box.maxX) / 2, (found.box.minY + found.box.maxY) / 2);
      canvas.plot(static_cast<int>(std::lround(c.x)), static_cast<int>(std::lround(c.y)), pen.color);
      continue;
    }
    paint_entity(*entity, ctx);
  }
}

void paint_document_view(const HostDocument& document, HDC dc, const RECT& area) {
  PaintView view;
  if (!view_of(document, view) || document.database() == nullptr) return;
  const RECT shown{std::max<LONG>(0, area.left), std::max<LONG>(0, area.top), std::min<LONG>(view.width, area.right),
                   std::min<LONG>(view.height, area.bottom)};
  if (shown.left >= shown.right || shown.top >= shown.bottom) return;
  PixelCanvas canvas(shown);
  paint_drawing(*document.database(), document.database()->modelSpaceId(), view, canvas);
  // 32-bit rows are the pixels as they are: blue, green, red, unused.
  struct Bitmap {
    HBITMAP handle;
    ~Bitmap() {
      if (handle != nullptr) DeleteObject(handle);
    }
  } bitmap{CreateBitmap(canvas.width(), canvas.height(), 1, 32, canvas.pixels().data())};
  struct MemoryDc {
    HDC handle;
    ~MemoryDc() {
      if (handle != nullptr) DeleteDC(handle);
    }
  } memory{CreateCompatibleDC(dc)};
  if (bitmap.handle == nullptr || memory.handle == nullptr) return;
  const HGDIOBJ previous = SelectObject(memory.handle, bitmap.handle);
  BitBlt(dc, shown.left, shown.top, canvas.width(), canvas.height(), memory.handle, 0, 0, SRCCOPY);
  SelectObject(memory.handle, previous);
}

}  // namespace standin::internal
