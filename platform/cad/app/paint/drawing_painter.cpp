// The drawing as the document window shows it: the entities the view's
// spatial index finds, each resolved to its layer, colour, lineweight and
// linetype (through the block references it is drawn through) and
// rasterised by its kind.
#include "cad/app/paint/drawing_painter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "cad/app/host_document.h"
#include "cad/app/paint/paint_context.h"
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
#include "cad/db/entities/solid.h"
#include "cad/db/entities/text.h"
#include "cad/db/entities/trace.h"
#include "cad/db/entities/viewport.h"
#include "cad/db/tables/block_table.h"
#include "cad/db/tables/layer_table.h"
#include "cad/db/tables/linetype_table.h"
#include "cad/ed/internal/pick_index_cache.h"
#include "cad/ed/internal/pick_objects.h"
#include "cad/ge/matrix3d.h"
#include "cad/rx/rx_class.h"
#include "win32/gdi.h"
#include "win32/window.h"

namespace standin::internal {
namespace {

// Block references nest at most this deep (a block that holds itself, in a
// broken file, stops here).
constexpr int kMaxDepth = 64;
// The index is asked for this many pixels more on each side than the
// canvas shows: wide lines and point symbols reach beyond their boxes.
constexpr double kQueryMarginPixels = 16.0;
// A linetype whose pattern is shorter than this on the screen draws as a
// continuous line, as the host's display does.
constexpr double kMinPatternPixels = 3.0;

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
  if (const AcDbPolyline* polyline = AcDbPolyline::cast(&entity); polyline != nullptr && paint_wide_polyline(*polyline, pen, ctx))
    return;
  if (const AcDb2dPolyline* polyline = AcDb2dPolyline::cast(&entity);
      polyline != nullptr && paint_wide_polyline(*polyline, pen, ctx))
    return;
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
