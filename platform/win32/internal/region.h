// A set of pixels as disjoint rectangles: the update region of a window.
#pragma once

#include "win32/win32_types.h"

#include <vector>

namespace standin::internal {

// Rectangles are half-open ([left, right) x [top, bottom)); empty ones are
// never stored, and no two stored rectangles overlap.
class Region {
 public:
  bool isEmpty() const { return m_rects.empty(); }
  const std::vector<RECT>& rects() const { return m_rects; }
  // The smallest rectangle holding every pixel; (0, 0, 0, 0) when empty.
  RECT bounds() const;

  void clear() { m_rects.clear(); }
  void add(const RECT& rect);
  void subtract(const RECT& rect);
  // Keeps only the part inside rect.
  void clip(const RECT& rect);
  void offset(LONG dx, LONG dy);
  bool intersects(const RECT& rect) const;

 private:
  std::vector<RECT> m_rects;
};

bool is_rect_empty(const RECT& rect);
RECT intersect_rects(const RECT& a, const RECT& b);
RECT offset_rect(RECT rect, LONG dx, LONG dy);

}  // namespace standin::internal
