// Update regions as lists of disjoint rectangles.
#include "win32/internal/region.h"

#include <algorithm>

namespace standin::internal {

// Holds a region as non-empty rectangles that do not overlap, and does the set arithmetic on them.
// Right and bottom edges are exclusive, so rectangles that merely touch share nothing. add and
// subtract both cut with append_difference, which keeps the list disjoint; clip and offset work on
// each stored rectangle by itself.
bool is_rect_empty(const RECT& rect) {
  return rect.right <= rect.left || rect.bottom <= rect.top;
}

RECT intersect_rects(const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
         std::min(a.bottom, b.bottom)};
  // Rectangles that lie apart would give inverted edges, so an empty result is normalised to
  // zeros.
  if (is_rect_empty(r)) return RECT{0, 0, 0, 0};
  return r;
}

RECT offset_rect(RECT rect, LONG dx, LONG dy) {
  rect.left += dx;
  rect.right += dx;
  rect.top += dy;
  rect.bottom += dy;
  return rect;
}

namespace {

// Appends the parts of piece outside cut (at most four rectangles).
void append_difference(const RECT& piece, const RECT& cut, std::vector<RECT>& out) {
  const RECT overlap = intersect_rects(piece, cut);
  if (is_rect_empty(overlap)) {
    out.push_back(piece);
    return;
  }
  // The bands above and below take the full width and the side parts only the overlap's height, so
  // no two parts overlap. Cutting {3,3,6,6} out of {0,0,10,10} gives {0,0,10,3}, {0,6,10,10},
  // {0,3,3,6} and {6,3,10,6}.
  if (piece.top < overlap.top) out.push_back(RECT{piece.left, piece.top, piece.right, overlap.top});
  if (overlap.bottom < piece.bottom)
    out.push_back(RECT{piece.left, overlap.bottom, piece.right, piece.bottom});
  if (piece.left < overlap.left)
    out.push_back(RECT{piece.left, overlap.top, overlap.left, overlap.bottom});
  if (overlap.right < piece.right)
    out.push_back(RECT{overlap.right, overlap.top, piece.right, overlap.bottom});
}

}  // namespace

RECT Region::bounds() const {
  if (m_rects.empty()) return RECT{0, 0, 0, 0};
  RECT b = m_rects.front();
  for (const RECT& r : m_rects) {
    b.left = std::min(b.left, r.left);
    b.top = std::min(b.top, r.top);
    b.right = std::max(b.right, r.right);
    b.bottom = std::max(b.bottom, r.bottom);
  }
  return b;
}

void Region::add(const RECT& rect) {
  if (is_rect_empty(rect)) return;
  // Keep what is stored and add only the parts of rect not yet covered.
  std::vector<RECT> pieces{rect};
  // pieces holds what is left of rect after each stored rectangle; once nothing is left, the
  // region already covers rect and stays unchanged.
  for (const RECT& existing : m_rects) {
    std::vector<RECT> next;
    for (const RECT& piece : pieces) append_difference(piece, existing, next);
    pieces.swap(next);
    if (pieces.empty()) return;
  }
  m_rects.insert(m_rects.end(), pieces.begin(), pieces.end());
}

void Region::subtract(const RECT& rect) {
  if (is_rect_empty(rect)) return;
  std::vector<RECT> next;
  for (const RECT& existing : m_rects) append_difference(existing, rect, next);
  m_rects.swap(next);
}

// Unlike in add and subtract, an empty rect is not ignored: it intersects nothing and leaves the
// region empty.
void Region::clip(const RECT& rect) {
  std::vector<RECT> next;
  for (const RECT& existing : m_rects) {
    const RECT r = intersect_rects(existing, rect);
    if (!is_rect_empty(r)) next.push_back(r);
  }
  m_rects.swap(next);
}

void Region::offset(LONG dx, LONG dy) {
  for (RECT& r : m_rects) r = offset_rect(r, dx, dy);
}

bool Region::intersects(const RECT& rect) const {
  return std::any_of(m_rects.begin(), m_rects.end(),
                     [&](const RECT& r) { return !is_rect_empty(intersect_rects(r, rect)); });
}

}  // namespace standin::internal
