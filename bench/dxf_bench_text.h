// What the reading benchmarks share: drawings written group by group as the
// host writes them (and their binary twins), and the timed read of one.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "cad/db/database.h"
#include "cad/dxf/dxf_reader.h"
#include "cad/dxf/internal/binary_dxf.h"
#include "cad/dxf/internal/group_value.h"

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

// The binary twin of ASCII DXF text written by DxfText: the same groups,
// two-byte codes (R13 on), each value stored by its code's type.
inline std::string binary_twin(const std::string& ascii) {
  using standin::internal::DxfValueKind;
  std::string out(standin::internal::kBinaryDxfSentinel);
  out.reserve(ascii.size());
  auto append = [&out](std::uint64_t bits, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) out += static_cast<char>((bits >> (8 * i)) & 0xFF);
  };
  std::size_t pos = 0;
  while (pos < ascii.size()) {
    const std::size_t codeEnd = ascii.find('\n', pos);
    const int code = std::atoi(ascii.c_str() + pos);
    const std::size_t valueEnd = ascii.find('\n', codeEnd + 1);
    const std::string value = ascii.substr(codeEnd + 1, valueEnd - codeEnd - 1);
    pos = valueEnd + 1;
    append(static_cast<std::uint16_t>(code), 2);
    switch (standin::internal::dxf_value_kind(code)) {
      case DxfValueKind::kReal: {
        const double real = std::strtod(value.c_str(), nullptr);
        std::uint64_t bits;
        std::memcpy(&bits, &real, sizeof bits);
        append(bits, 8);
        break;
      }
      case DxfValueKind::kInt16: append(static_cast<std::uint64_t>(std::atol(value.c_str())), 2); break;
      case DxfValueKind::kInt32: append(static_cast<std::uint64_t>(std::atol(value.c_str())), 4); break;
      case DxfValueKind::kBool: out += static_cast<char>(std::atoi(value.c_str())); break;
      default:
        out += value;
        out += '\0';
        break;
    }
  }
  return out;
}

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
