// CPoint and CSize: the framework's point and extent, the Win32 structures
// with constructors and arithmetic.
//
//   CPoint pixel(120, 45);
//   pixel.Offset(-view.left, -view.top);
//   acedCoordFromPixelToWorld(2, pixel, world);
#pragma once

#include "win32/win32_types.h"

class CSize : public SIZE {
 public:
  CSize() : SIZE{0, 0} {}
  CSize(int width, int height) : SIZE{width, height} {}
  CSize(SIZE size) : SIZE(size) {}  // NOLINT: implicit, as the framework's

  bool operator==(SIZE other) const { return cx == other.cx && cy == other.cy; }
  bool operator!=(SIZE other) const { return !(*this == other); }
};

class CPoint : public POINT {
 public:
  // (0, 0); the framework leaves it uninitialised.
  CPoint() : POINT{0, 0} {}
  CPoint(int initX, int initY) : POINT{initX, initY} {}
  CPoint(POINT point) : POINT(point) {}  // NOLINT: implicit, as the framework's

  void Offset(int dx, int dy) {
    x += dx;
    y += dy;
  }
  void Offset(POINT point) { Offset(point.x, point.y); }
  void SetPoint(int newX, int newY) {
    x = newX;
    y = newY;
  }

  bool operator==(POINT other) const { return x == other.x && y == other.y; }
  bool operator!=(POINT other) const { return !(*this == other); }
  CPoint& operator+=(SIZE size) {
    Offset(size.cx, size.cy);
    return *this;
  }
  CPoint& operator-=(SIZE size) {
    Offset(-size.cx, -size.cy);
    return *this;
  }
  CPoint operator+(SIZE size) const { return CPoint(x + size.cx, y + size.cy); }
  CPoint operator-(SIZE size) const { return CPoint(x - size.cx, y - size.cy); }
  // The difference of two points is an extent.
  CSize operator-(POINT other) const { return CSize(x - other.x, y - other.y); }
  CPoint operator-() const { return CPoint(-x, -y); }
};
