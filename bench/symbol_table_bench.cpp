// Reading a drawing with many blocks and as many references to them: name
// lookups in the block table must not grow with the table, so the time here
// should grow linearly with the count (compare the two sizes).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "cad/db/database.h"
#include "cad/dxf/dxf_reader.h"
#include "dxf_bench_text.h"

namespace {

using Text = bench::DxfText;

std::string block_name(int i) { return "Part_" + std::to_string(i); }

// R2000 drawing: `count` block records with their blocks, then `count`
// references in model space, each to a different block.
std::string make_drawing(int count) {
  Text t;
  t.g(0, "SECTION");
  t.g(2, "HEADER");
  t.g(9, "$ACADVER");
  t.g(1, "AC1015");
  t.g(0, "ENDSEC");
  t.g(0, "SECTION");
  t.g(2, "TABLES");
  t.g(0, "TABLE");
  t.g(2, "BLOCK_RECORD");
  t.g(5, "1");
  t.g(100, "AcDbSymbolTable");
  t.gi(70, count + 2);
  const unsigned long firstRecord = 0x1000;
  auto record = [&](unsigned long handle, const std::string& name) {
    t.g(0, "BLOCK_RECORD");
    t.gh(5, handle);
    t.g(330, "1");
    t.g(100, "AcDbSymbolTableRecord");
    t.g(100, "AcDbBlockTableRecord");
    t.g(2, name);
  };
  record(0x1F, "*Model_Space");
  record(0x1B, "*Paper_Space");
  for (int i = 0; i < count; ++i) record(firstRecord + static_cast<unsigned long>(i), block_name(i));
  t.g(0, "ENDTAB");
  t.g(0, "ENDSEC");
  t.g(0, "SECTION");
  t.g(2, "BLOCKS");
  unsigned long handle = firstRecord + static_cast<unsigned long>(count);
  for (int i = 0; i < count; ++i) {
    const unsigned long owner = firstRecord + static_cast<unsigned long>(i);
    t.g(0, "BLOCK");
    t.gh(5, handle++);
    t.gh(330, owner);
    t.g(100, "AcDbEntity");
    t.g(8, "0");
    t.g(100, "AcDbBlockBegin");
    t.g(2, block_name(i));
    t.gi(70, 0);
    t.g(10, "0.0");
    t.g(20, "0.0");
    t.g(30, "0.0");
    t.g(3, block_name(i));
    t.g(0, "ENDBLK");
    t.gh(5, handle++);
    t.gh(330, owner);
    t.g(100, "AcDbEntity");
    t.g(8, "0");
    t.g(100, "AcDbBlockEnd");
  }
  t.g(0, "ENDSEC");
  t.g(0, "SECTION");
  t.g(2, "ENTITIES");
  for (int i = 0; i < count; ++i) {
    t.g(0, "INSERT");
    t.gh(5, handle++);
    t.g(330, "1F");
    t.g(100, "AcDbEntity");
    t.g(8, "0");
    t.g(100, "AcDbBlockReference");
    t.g(2, block_name(count - 1 - i));
    t.g(10, std::to_string(i % 200));
    t.g(20, std::to_string(i / 200));
    t.g(30, "0.0");
  }
  t.g(0, "ENDSEC");
  t.g(0, "EOF");
  return std::move(t.str());
}

void BM_ReadManyBlocksAndReferences(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const std::string drawing = make_drawing(count);
  bench::read_each_iteration(state, drawing, "blocks.dxf");
  state.counters["blocks"] = static_cast<double>(count);
  state.counters["references"] = static_cast<double>(count);
  state.counters["MB"] = static_cast<double>(drawing.size()) / 1e6;
}
BENCHMARK(BM_ReadManyBlocksAndReferences)->Arg(2'000)->Arg(20'000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
