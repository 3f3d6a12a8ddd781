// What the reading benchmarks share: drawings written group by group as the
// host writes them, and the timed read of one.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "cad/db/database.h"
#include "cad/dxf/dxf_reader.h"

namespace bench {

// Appends groups: the code right-aligned in three columns, then the value.
class DxfText {
 public:
  explicit DxfText(std::size_t reserve = 0) { m_text.reserve(reserve); }
  void g(int code, std::string_view value) {
    char line[16];
    std::snprintf(line, sizeof line, "%3d\n", code);
    m_text += line;
    m_text += value;
    m_text += '\n';
  }
  void g(int code, double value) {
    char number[40];
    std::snprintf(number, sizeof number, "%.6f", value);
    g(code, number);
  }
  void gi(int code, long value) {
    char number[24];
    std::snprintf(number, sizeof number, "%ld", value);
    g(code, number);
  }
  // A handle group (hexadecimal).
  void gh(int code, unsigned long value) {
    char hex[24];
    std::snprintf(hex, sizeof hex, "%lX", value);
    g(code, hex);
  }
  std::string& str() { return m_text; }

 private:
  std::string m_text;
};

// Reads `drawing` once per iteration; freeing the database is not timed.
inline void read_each_iteration(benchmark::State& state, const std::string& drawing, const char* name) {
  for (auto _ : state) {
    std::unique_ptr<AcDbDatabase> db;
    standin::DxfReadError error;
    if (standin::readDxfMemory(drawing, name, db, &error) != Acad::eOk) {
      state.SkipWithError(error.message().c_str());
      return;
    }
    benchmark::DoNotOptimize(db.get());
    state.PauseTiming();
    db.reset();
    state.ResumeTiming();
  }
}

}  // namespace bench
