// CRect: the framework's rectangle, RECT with its measures and tests. As on
// Win32, the right and bottom edges lie outside the rectangle.
//
//   CRect client;
//   GetClientRect(view, client);
//   if (client.PtInRect(pixel)) ...
#pragma once

#include "framework/cpoint.h"
#include "win32/win32_types.h"

class CRect : public RECT {
 public:
  // The empty rectangle at (0, 0); the framework leaves it uninitialised.
  CRect() : RECT{0, 0, 0, 0} {}
  CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
  CRect(const RECT& rect) : RECT(rect) {}  // NOLINT: implicit, as the framework's
  CRect(POINT topLeft, SIZE size) : RECT{topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy} {}

  // So that a CRect passes where Win32 takes a RECT pointer.
  operator LPRECT() { return this; }              // NOLINT
  operator const RECT*() const { return this; }   // NOLINT

  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  CSize Size() const { return CSize(Width(), Height()); }
  CPoint TopLeft() const { return CPoint(left, top); }
  CPoint BottomRight() const { return CPoint(right, bottom); }
  // Rounded towards the top left, as the framework's integer halving.
  CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }

  // No area: a width or height that is zero or negative.
  bool IsRectEmpty() const { return right <= left || bottom <= top; }
  bool IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
  // Inside: left <= x < right and top <= y < bottom.
  bool PtInRect(POINT point) const {
    return point.x >= left && point.x < right && point.y >= top && point.y < bottom;
  }

  void SetRect(int l, int t, int r, int b) {
    left = l;
    top = t;
    right = r;
    bottom = b;
  }
  void SetRectEmpty() { SetRect(0, 0, 0, 0); }
  void OffsetRect(int dx, int dy) {
    left += dx;
    right += dx;
    top += dy;
    bottom += dy;
  }
  void OffsetRect(POINT point) { OffsetRect(point.x, point.y); }
  void InflateRect(int dx, int dy) {
    left -= dx;
    right += dx;
    top -= dy;
    bottom += dy;
  }
  void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
  // Swaps edges so that left <= right and top <= bottom.
  void NormalizeRect() {
    if (left > right) {
      const LONG swap = left;
      left = right;
      right = swap;
    }
    if (top > bottom) {
      const LONG swap = top;
      top = bottom;
      bottom = swap;
    }
  }

  bool operator==(const RECT& other) const {
    return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
  }
  bool operator!=(const RECT& other) const { return !(*this == other); }
};
