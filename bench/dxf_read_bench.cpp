// Reading speed of the DXF reader on a large generated drawing (R2000 form,
// over a million entities of the common kinds, in ASCII and in binary DXF),
// and the memory a simple entity (a line) takes in the database once read.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "cad/db/database.h"
#include "cad/db/entities/arc.h"
#include "cad/db/entities/block_reference.h"
#include "cad/db/entities/circle.h"
#include "cad/db/entities/line.h"
#include "cad/db/entities/point.h"
#include "cad/db/entities/polyline.h"
#include "cad/db/entities/text.h"
#include "cad/db/internal/object_pool.h"
#include "cad/db/tables/block_table.h"
#include "cad/dxf/dxf_reader.h"
#include "dxf_bench_text.h"

namespace {

constexpr int kEntities = 1'000'000;

using Text = bench::DxfText;

void entity_head(Text& t, const char* type, unsigned long handle, const char* layer, const char* subclass) {
  t.g(0, type);
  t.gh(5, handle);
  t.g(330, "1F");
  t.g(100, "AcDbEntity");
  t.g(8, layer);
  t.g(100, subclass);
}

enum class Mix { kMixed, kLinesOnly };

// A drawing with layers, a block and `count` entities in model space.
std::string make_drawing(int count, Mix mix) {
  Text t(static_cast<std::size_t>(count) * 200);
  t.g(0, "SECTION");
  t.g(2, "HEADER");
  t.g(9, "$ACADVER");
  t.g(1, "AC1015");
  t.g(9, "$DWGCODEPAGE");
  t.g(3, "ANSI_1252");
  t.g(0, "ENDSEC");
  t.g(0, "SECTION");
  t.g(2, "TABLES");
  t.g(0, "TABLE");
  t.g(2, "LAYER");
  t.g(5, "2");
  t.g(100, "AcDbSymbolTable");
  t.gi(70, 4);
  const char* layers[] = {"0", "Walls", "Doors", "Notes"};
  unsigned long handle = 0x10;
  for (const char* layer : layers) {
    t.g(0, "LAYER");
    t.gh(5, handle++);
    t.g(330, "2");
    t.g(100, "AcDbSymbolTableRecord");
    t.g(100, "AcDbLayerTableRecord");
    t.g(2, layer);
    t.gi(70, 0);
    t.gi(62, 7);
    t.g(6, "Continuous");
  }
  t.g(0, "ENDTAB");
  t.g(0, "TABLE");
  t.g(2, "BLOCK_RECORD");
  t.g(5, "1");
  t.g(100, "AcDbSymbolTable");
  t.gi(70, 2);
  const char* blocks[][2] = {{"1F", "*Model_Space"}, {"1B", "*Paper_Space"}, {"1A", "Chair"}};
  for (const auto& block : blocks) {
    t.g(0, "BLOCK_RECORD");
    t.g(5, block[0]);
    t.g(330, "1");
    t.g(100, "AcDbSymbolTableRecord");
    t.g(100, "AcDbBlockTableRecord");
    t.g(2, block[1]);
  }
  t.g(0, "ENDTAB");
  t.g(0, "ENDSEC");
  t.g(0, "SECTION");
  t.g(2, "BLOCKS");
  t.g(0, "BLOCK");
  t.g(5, "30");
  t.g(330, "1A");
  t.g(100, "AcDbEntity");
  t.g(8, "0");
  t.g(100, "AcDbBlockBegin");
  t.g(2, "Chair");
  t.gi(70, 0);
  t.g(10, 0.0);
  t.g(20, 0.0);
  t.g(30, 0.0);
  t.g(3, "Chair");
  t.g(0, "ENDBLK");
  t.g(5, "31");
  t.g(330, "1A");
  t.g(100, "AcDbEntity");
  t.g(8, "0");
  t.g(100, "AcDbBlockEnd");
  t.g(0, "ENDSEC");
  t.g(0, "SECTION");
  t.g(2, "ENTITIES");
  handle = 0x100;
  for (int i = 0; i < count; ++i) {
    const double x = (i % 1000) * 1.5;
    const double y = (i / 1000) * 1.5;
    const char* layer = layers[i % 4];
    const int kind = mix == Mix::kLinesOnly ? 0 : i % 20;
    if (kind < 10) {
      entity_head(t, "LINE", handle++, layer, "AcDbLine");
      t.g(10, x);
      t.g(20, y);
      t.g(30, 0.0);
      t.g(11, x + 1.0);
      t.g(21, y + 0.5);
      t.g(31, 0.0);
    } else if (kind < 12) {
      entity_head(t, "CIRCLE", handle++, layer, "AcDbCircle");
      t.g(10, x);
      t.g(20, y);
      t.g(30, 0.0);
      t.g(40, 0.5);
    } else if (kind < 14) {
      entity_head(t, "ARC", handle++, layer, "AcDbCircle");
      t.g(10, x);
      t.g(20, y);
      t.g(30, 0.0);
      t.g(40, 0.5);
      t.g(100, "AcDbArc");
      t.g(50, 0.0);
      t.g(51, 90.0);
    } else if (kind < 16) {
      entity_head(t, "LWPOLYLINE", handle++, layer, "AcDbPolyline");
      t.gi(90, 4);
      t.gi(70, 1);
      for (int v = 0; v < 4; ++v) {
        t.g(10, x + (v == 1 || v == 2 ? 1.0 : 0.0));
        t.g(20, y + (v >= 2 ? 1.0 : 0.0));
      }
    } else if (kind < 18) {
      entity_head(t, "TEXT", handle++, layer, "AcDbText");
      t.g(10, x);
      t.g(20, y);
      t.g(30, 0.0);
      t.g(40, 0.25);
      t.g(1, "Room 101");
      t.g(100, "AcDbText");
    } else if (kind < 19) {
      entity_head(t, "POINT", handle++, layer, "AcDbPoint");
      t.g(10, x);
      t.g(20, y);
      t.g(30, 0.0);
    } else {
      entity_head(t, "INSERT", handle++, layer, "AcDbBlockReference");
      t.g(2, "Chair");
      t.g(10, x);
      t.g(20, y);
      t.g(30, 0.0);
      t.g(50, 90.0);
    }
  }
  t.g(0, "ENDSEC");
  t.g(0, "EOF");
  return std::move(t.str());
}

const std::string& mixed_drawing() {
  static const std::string drawing = make_drawing(kEntities, Mix::kMixed);
  return drawing;
}

// Heap bytes in use; what the object pool keeps for later objects (freed by
// an earlier drawing) is not in use.
std::size_t heap_in_use() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd - standin::internal::pool_idle_bytes();
}

void BM_ReadMixedDrawing(benchmark::State& state) {
  const std::string& drawing = mixed_drawing();
  bench::read_each_iteration(state, drawing, "mixed.dxf");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(drawing.size()));
  state.counters["entities"] = benchmark::Counter(static_cast<double>(kEntities) * state.iterations(),
                                                  benchmark::Counter::kIsRate);
  state.counters["MB"] = static_cast<double>(drawing.size()) / 1e6;
}
// The machine is shared: besides the mean, the fastest repetition (its time
// under _min, its rates under _max) is the least disturbed estimate.
double fewest(const std::vector<double>& values) { return *std::min_element(values.begin(), values.end()); }
double most(const std::vector<double>& values) { return *std::max_element(values.begin(), values.end()); }
BENCHMARK(BM_ReadMixedDrawing)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ComputeStatistics("min", fewest)
    ->ComputeStatistics("max", most);

// The same drawing in binary DXF, read through its ASCII form.
void BM_ReadMixedDrawingBinary(benchmark::State& state) {
  static const std::string drawing = bench::binary_twin(mixed_drawing());
  bench::read_each_iteration(state, drawing, "mixed_binary.dxf");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(drawing.size()));
  state.counters["entities"] = benchmark::Counter(static_cast<double>(kEntities) * state.iterations(),
                                                  benchmark::Counter::kIsRate);
  state.counters["MB"] = static_cast<double>(drawing.size()) / 1e6;
}
BENCHMARK(BM_ReadMixedDrawingBinary)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ComputeStatistics("min", fewest)
    ->ComputeStatistics("max", most);

// The floor under the reader: making the same mix of empty entities and
// adding them to a database under handles, without any DXF.
void BM_DatabaseOnlyBaseline(benchmark::State& state) {
  for (auto _ : state) {
    auto db = std::make_unique<AcDbDatabase>(false);
    for (int i = 0; i < kEntities; ++i) {
      const int kind = i % 20;
      AcDbEntity* entity = nullptr;
      if (kind < 10) {
        entity = new AcDbLine();
      } else if (kind < 12) {
        entity = new AcDbCircle();
      } else if (kind < 14) {
        entity = new AcDbArc();
      } else if (kind < 16) {
        entity = new AcDbPolyline();
      } else if (kind < 18) {
        entity = new AcDbText();
      } else if (kind < 19) {
        entity = new AcDbPoint();
      } else {
        entity = new AcDbBlockReference();
      }
      AcDbObjectId id;
      db->addAcDbObjectWithHandle(id, entity, AcDbHandle(0x100 + i));
      entity->close();
    }
    benchmark::DoNotOptimize(db.get());
    state.PauseTiming();
    db.reset();
    state.ResumeTiming();
  }
  state.counters["entities"] = benchmark::Counter(static_cast<double>(kEntities) * state.iterations(),
                                                  benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DatabaseOnlyBaseline)->Unit(benchmark::kMillisecond)->Iterations(3);

// Heap bytes one LINE takes in the database (object, slot and indexes).
void BM_MemoryPerLine(benchmark::State& state) {
  const std::string drawing = make_drawing(kEntities, Mix::kLinesOnly);
  double perLine = 0.0;
  for (auto _ : state) {
    malloc_trim(0);
    const std::size_t before = heap_in_use();
    std::unique_ptr<AcDbDatabase> db;
    standin::DxfReadError error;
    if (standin::readDxfMemory(drawing, "lines.dxf", db, &error) != Acad::eOk) {
      state.SkipWithError(error.message().c_str());
      return;
    }
    const std::size_t after = heap_in_use();
    perLine = static_cast<double>(after - before) / kEntities;
    state.PauseTiming();
    db.reset();
    state.ResumeTiming();
  }
  state.counters["bytes_per_line"] = perLine;
}
BENCHMARK(BM_MemoryPerLine)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
