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
#include "mixed_drawing.h"

namespace {

constexpr int kWidth = 1016;
constexpr int kHeight = 636;
// Entities per square unit: 100 units square hold 10000 entities.
constexpr double kDensity = 1.0;

// The mixed drawing over a square of count / kDensity units.
std::unique_ptr<AcDbDatabase> make_drawing(int count, double& side) {
  auto db = std::make_unique<AcDbDatabase>();
  side = std::sqrt(count / kDensity);
  std::mt19937 random(7);
  bench::MixedDrawing shape;
  shape.side = side;
  if (!bench::add_mixed_entities(*db, count, shape, random, [](int, const AcGePoint3d&, double) {})) return nullptr;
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
