// A full repaint of a document window's drawing (1016 x 636 pixels) against
// the drawing's entity count, at the same density of entities: zoomed in on
// a part of the drawing the repaint should cost the same at ten thousand
// entities as at a million (only what the view shows is drawn), and on the
// whole drawing it grows with the count but stays interactive (entities
// smaller than a pixel are one pixel).
#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <memory>
#include <random>

#include "cad/app/paint/drawing_painter.h"
#include "cad/db/database.h"
#include "cad/db/entities/arc.h"
#include "cad/db/entities/block_reference.h"
#include "cad/db/entities/circle.h"
#include "cad/db/entities/line.h"
#include "cad/db/entities/point.h"
#include "cad/db/entities/polyline.h"
#include "cad/db/entities/text.h"
#include "cad/db/tables/block_table.h"

namespace {

constexpr int kWidth = 1016;
constexpr int kHeight = 636;
// Entities per square unit: 100 units square hold 10000 entities.
constexpr double kDensity = 1.0;

bool append(AcDbBlockTableRecord& block, AcDbEntity* entity) {
  AcDbObjectId id;
  if (block.appendAcDbEntity(id, entity) != Acad::eOk) {
    delete entity;
    return false;
  }
  entity->close();
  return true;
}

// Lines, circles, arcs, polylines with an arc, texts, points and references
// to a small block, spread evenly over a square of count / kDensity units.
std::unique_ptr<AcDbDatabase> make_drawing(int count, double& side) {
  auto db = std::make_unique<AcDbDatabase>();
  side = std::sqrt(count / kDensity);
  std::mt19937 random(7);
  std::uniform_real_distribution<double> where(0.0, side), size(0.2, 2.0), angle(0.0, 6.283);
  AcDbBlockTable* table = nullptr;
  if (db->getBlockTable(table, AcDb::kForWrite) != Acad::eOk) return nullptr;
  auto* part = new AcDbBlockTableRecord();
  part->setName("PART");
  AcDbObjectId partId;
  if (table->add(partId, part) != Acad::eOk) return nullptr;
  append(*part, new AcDbCircle(AcGePoint3d::kOrigin, AcGeVector3d::kZAxis, 1.0));
  append(*part, new AcDbLine({-1, 0, 0}, {1, 0, 0}));
  part->close();
  table->close();
  AcDbBlockTableRecord* space = nullptr;
  if (acdbOpenObject(space, db->modelSpaceId(), AcDb::kForWrite) != Acad::eOk) return nullptr;
  for (int i = 0; i < count; ++i) {
    const AcGePoint3d p(where(random), where(random), 0.0);
    const double s = size(random);
    AcDbEntity* entity = nullptr;
    switch (i % 7) {
      case 0: entity = new AcDbLine(p, p + AcGeVector3d(s, s / 2, 0)); break;
      case 1: entity = new AcDbCircle(p, AcGeVector3d::kZAxis, s / 2); break;
      case 2: entity = new AcDbArc(p, s, angle(random), angle(random)); break;
      case 3: {
        auto* pline = new AcDbPolyline();
        pline->addVertexAt(0, AcGePoint2d(p.x, p.y));
        pline->addVertexAt(1, AcGePoint2d(p.x + s, p.y));
        pline->addVertexAt(2, AcGePoint2d(p.x + s, p.y + s), 0.5);
        entity = pline;
        break;
      }
      case 4: entity = new AcDbText(p, "LABEL", AcDbObjectId::kNull, s / 4); break;
      case 5: entity = new AcDbPoint(p); break;
      case 6: {
        auto* ref = new AcDbBlockReference(p, partId);
        ref->setScaleFactors(AcGeScale3d(s / 2));
        entity = ref;
        break;
      }
    }
    append(*space, entity);
  }
  space->close();
  return db;
}

struct Drawing {
  std::unique_ptr<AcDbDatabase> db;
  double side = 0.0;
};

Drawing& drawing(int count) {
  static auto* s_drawings = new std::map<int, Drawing>();
  Drawing& d = (*s_drawings)[count];
  if (!d.db) d.db = make_drawing(count, d.side);
  return d;
}

void repaint(benchmark::State& state, bool whole) {
  const int count = static_cast<int>(state.range(0));
  Drawing& d = drawing(count);
  if (!d.db) {
    state.SkipWithError("the drawing could not be made");
    return;
  }
  standin::internal::PaintView view;
  view.width = kWidth;
  view.height = kHeight;
  view.centerX = d.side / 2;
  view.centerY = d.side / 2;
  // Zoomed: 60 units high, about 6000 entities in view whatever the count.
  view.unitsPerPixel = (whole ? d.side * 1.05 : 60.0) / kHeight;
  standin::internal::PixelCanvas canvas(RECT{0, 0, kWidth, kHeight});
  // The first repaint builds the spatial index, as the first pick would.
  standin::internal::paint_drawing(*d.db, d.db->modelSpaceId(), view, canvas);
  for (auto _ : state) {
    standin::internal::paint_drawing(*d.db, d.db->modelSpaceId(), view, canvas);
    benchmark::DoNotOptimize(canvas.pixels().data());
  }
  state.counters["entities"] = count;
}

void BM_RepaintZoomedView(benchmark::State& state) { repaint(state, false); }
BENCHMARK(BM_RepaintZoomedView)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

void BM_RepaintWholeDrawing(benchmark::State& state) { repaint(state, true); }
BENCHMARK(BM_RepaintWholeDrawing)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

}  // namespace
