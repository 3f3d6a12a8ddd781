// FreeSpanList: the free stretches of the status bar, in position
// coordinates (pixels from the bar's right client edge leftwards), and the
// choice of a button's position among them.
//
//   FreeSpanList spans({-3, 806});     // the whole bar with the gaps
//   spans.Subtract(0, 120);            // a pane at the right edge
//   int offset = FindPosition(spans, {.automatic = false, .preferred = 50, .width = 18, .gap = 3});
#pragma once

#include <cstdint>
#include <vector>

namespace vistamere {

struct Span {
  std::int32_t start = 0;
  std::int32_t length = 0;

  std::int32_t end() const { return start + length; }
  bool operator==(const Span&) const = default;
};

class FreeSpanList {
 public:
  FreeSpanList() = default;
  explicit FreeSpanList(Span whole) : m_spans{whole} {}

  // Takes [from, from + extent) out: a span inside it goes, a span over one
  // of its ends keeps the part outside, a span holding it with room on both
  // sides becomes two. An empty stretch changes nothing.
  void Subtract(std::int32_t from, std::int32_t extent);

  // Ascending by start, none overlapping.
  const std::vector<Span>& Spans() const { return m_spans; }

 private:
  std::vector<Span> m_spans;
};

struct PositionRequest {
  bool automatic = false;
  std::int32_t preferred = 0;
  std::int32_t width = 0;
  std::int32_t gap = 0;  // kept free on each side of the button
};

// The offset for a button: the first free span from the right that is wide
// enough (width plus both gaps) when automatic or when the preferred offset
// lies right of it; the preferred offset itself where it fits; otherwise the
// nearer of the rightmost position of the next wide-enough span and the
// leftmost position of the previous one (the latter on a tie), or the
// leftmost position of the last wide-enough span when none lies beyond. 0
// when no span is wide enough.
std::int32_t FindPosition(const FreeSpanList& spans, const PositionRequest& request);

}  // namespace vistamere
