// DxfStatus: the must-check result of every reader stage, carrying the line,
// what was expected and what was found when outside input is refused.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace standin::internal {

struct DxfFailure {
  std::uint32_t line = 0;
  std::string expected;
  std::string found;
};

// Success costs one null pointer; a failure owns its texts.
class [[nodiscard]] DxfStatus {
 public:
  DxfStatus() = default;
  static DxfStatus ok() { return DxfStatus(); }
  // `found` is quoted from untrusted input: it is escaped and cut here.
  static DxfStatus failure(std::uint32_t line, std::string expected, std::string_view found);
  // A failure whose `found` is our own text (not quoted from the file).
  static DxfStatus failurePlain(std::uint32_t line, std::string expected, std::string found);

  bool isOk() const { return m_failure == nullptr; }
  explicit operator bool() const { return isOk(); }
  const DxfFailure& failureInfo() const { return *m_failure; }

 private:
  std::unique_ptr<DxfFailure> m_failure;
};

// The value as the user should see it: in double quotes, bytes outside
// printable ASCII as \xNN, cut after 60 bytes with "...".
std::string quote_found(std::string_view value);

}  // namespace standin::internal

// Propagates a failed stage to the caller.
#define DXF_TRY(expr)                                     \
  do {                                                    \
    ::standin::internal::DxfStatus dxf_status_ = (expr);  \
    if (!dxf_status_.isOk()) return dxf_status_;          \
  } while (false)
