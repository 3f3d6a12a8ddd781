// A point pick at the cursor on a drawing of a million mixed entities:
// through the spatial index the host keeps per space, against measuring
// every entity in turn. The pick should stay under 50 microseconds and be
// at least a hundred times faster than the scan.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "cad/ed/internal/pick_engine.h"
#include "cad/ed/selection.h"
#include "mixed_drawing.h"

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

// The mixed drawing of kEntities over kSide units, with the cursors: half
// on its lines, half anywhere.
std::unique_ptr<Drawing> make_drawing() {
  auto drawing = std::make_unique<Drawing>();
  std::mt19937 random(1);
  bench::MixedDrawing shape;
  shape.side = kSide;
  shape.minSize = 0.5;
  shape.maxSize = 5.0;
  shape.circleRadius = 1.0;
  shape.textHeight = 0.2;
  const bool made = bench::add_mixed_entities(*drawing->db, kEntities, shape, random,
                                              [&](int i, const AcGePoint3d& p, double s) {
                                                if (i % 7 == 0 && i % 2 == 0)
                                                  drawing->cursors.push_back(p + AcGeVector3d(s / 2, s / 4, 0));
                                              });
  if (!made) return nullptr;
  std::uniform_real_distribution<double> where(0.0, kSide);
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

