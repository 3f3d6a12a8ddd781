// A point pick at the cursor on a drawing of a million mixed entities:
// through the spatial index the host keeps per space, against measuring
// every entity in turn. The pick should stay under 50 microseconds and be
// at least a hundred times faster than the scan.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "cad/db/database.h"
#include "cad/db/entities/arc.h"
#include "cad/db/entities/block_reference.h"
#include "cad/db/entities/circle.h"
#include "cad/db/entities/line.h"
#include "cad/db/entities/point.h"
#include "cad/db/entities/polyline.h"
#include "cad/db/entities/text.h"
#include "cad/db/tables/block_table.h"
#include "cad/ed/internal/pick_engine.h"
#include "cad/ed/selection.h"

namespace {

constexpr int kEntities = 1'000'000;
// The drawing spans 10000 x 10000 units; the view shows 0.05 units a pixel,
// so the pickbox of 3 pixels reaches 0.15.
constexpr double kSide = 10000.0;
constexpr double kAperture = 0.15;

struct Drawing {
  std::unique_ptr<AcDbDatabase> db = std::make_unique<AcDbDatabase>();
  // Places a cursor rests on: half on entities, half anywhere.
  std::vector<AcGePoint3d> cursors;
};

bool append(AcDbBlockTableRecord& block, AcDbEntity* entity) {
  AcDbObjectId id;
  if (block.appendAcDbEntity(id, entity) != Acad::eOk) {
    delete entity;
    return false;
  }
  entity->close();
  return true;
}

// Lines, circles, arcs, polylines, texts, points and references to a small
// block, spread evenly, built through the database's own calls.
std::unique_ptr<Drawing> make_drawing() {
  auto drawing = std::make_unique<Drawing>();
  AcDbDatabase& db = *drawing->db;
  std::mt19937 random(1);
  std::uniform_real_distribution<double> where(0.0, kSide), size(0.5, 5.0), angle(0.0, 6.283);

  AcDbBlockTable* table = nullptr;
  if (db.getBlockTable(table, AcDb::kForWrite) != Acad::eOk) return nullptr;
  auto* part = new AcDbBlockTableRecord();
  part->setName("PART");
  AcDbObjectId partId;
  if (table->add(partId, part) != Acad::eOk) return nullptr;
  append(*part, new AcDbCircle(AcGePoint3d::kOrigin, AcGeVector3d::kZAxis, 1.0));
  append(*part, new AcDbLine({-1, 0, 0}, {1, 0, 0}));
  append(*part, new AcDbLine({0, -1, 0}, {0, 1, 0}));
  part->close();
  table->close();

  AcDbBlockTableRecord* space = nullptr;
  if (acdbOpenObject(space, db.modelSpaceId(), AcDb::kForWrite) != Acad::eOk) return nullptr;
  for (int i = 0; i < kEntities; ++i) {
    const AcGePoint3d p(where(random), where(random), 0.0);
    const double s = size(random);
    AcDbEntity* entity = nullptr;
    switch (i % 7) {
      case 0:
        entity = new AcDbLine(p, p + AcGeVector3d(s, s / 2, 0));
        if (i % 2 == 0) drawing->cursors.push_back(p + AcGeVector3d(s / 2, s / 4, 0));
        break;
      case 1: entity = new AcDbCircle(p, AcGeVector3d::kZAxis, s); break;
      case 2: entity = new AcDbArc(p, s, angle(random), angle(random)); break;
      case 3: {
        auto* pline = new AcDbPolyline();
        pline->addVertexAt(0, AcGePoint2d(p.x, p.y));
        pline->addVertexAt(1, AcGePoint2d(p.x + s, p.y));
        pline->addVertexAt(2, AcGePoint2d(p.x + s, p.y + s), 0.5);
        entity = pline;
        break;
      }
      case 4: entity = new AcDbText(p, "LABEL", AcDbObjectId::kNull, s / 5); break;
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
  for (std::size_t i = drawing->cursors.size(); i-- > drawing->cursors.size() / 2;)
    drawing->cursors[i] = AcGePoint3d(where(random), where(random), 0.0);
  return drawing;
}

Drawing& drawing() {
  static std::unique_ptr<Drawing> s_drawing = make_drawing();
  return *s_drawing;
}

void BM_PickAtCursor(benchmark::State& state) {
  Drawing& d = drawing();
  standin::PickResult result;
  standin::pickAt(*d.db, d.cursors.front(), kAperture, result);  // the first pick builds the index
  std::size_t next = 0, hits = 0;
  for (auto _ : state) {
    hits += standin::pickAt(*d.db, d.cursors[next], kAperture, result) ? 1 : 0;
    next = (next + 1) % d.cursors.size();
  }
  state.counters["hit_ratio"] = benchmark::Counter(static_cast<double>(hits) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_PickAtCursor)->Unit(benchmark::kMicrosecond);

void BM_PickLinearScan(benchmark::State& state) {
  Drawing& d = drawing();
  AcDbBlockTableRecord* space = nullptr;
  if (acdbOpenObject(space, d.db->modelSpaceId(), AcDb::kForRead) != Acad::eOk) {
    state.SkipWithError("model space does not open");
    return;
  }
  std::size_t next = 0;
  standin::internal::PickHit hit;
  for (auto _ : state) {
    const AcGePoint3d& p = d.cursors[next];
    benchmark::DoNotOptimize(standin::internal::pick_linear(*space, {p.x, p.y, kAperture}, hit));
    next = (next + 1) % d.cursors.size();
  }
  space->close();
}
BENCHMARK(BM_PickLinearScan)->Unit(benchmark::kMicrosecond)->Iterations(8);

}  // namespace

