// The drawing window's off-screen picture: 0x00RRGGBB pixels that the
// drawing is rasterised into before it goes to the window through GDI.
//
//   PixelCanvas canvas(update);                     // client pixels of the update rectangle
//   canvas.fill(0x000000);
//   canvas.strokePolyline(points, false, 1.0, 0xFF0000, nullptr);
//   canvas.fillRings(rings, 0x00FF00);              // even-odd, holes and all
#pragma once

#include <cstdint>
#include <vector>

#include "win32/win32_types.h"

namespace standin::internal {

// A point in client pixels: (0, 0) is the centre of the top-left pixel.
struct DevicePoint {
  double x = 0.0;
  double y = 0.0;
};

// A dash pattern in pixels, walked along a path: positive lengths draw,
// negative ones skip, zero is a dot. Empty: continuous.
struct DashPattern {
  std::vector<double> lengths;
  double total = 0.0;  // the sum of the absolute lengths
  bool isContinuous() const { return lengths.empty() || total <= 0.0; }
};

class PixelCanvas {
 public:
  // A canvas covering the client rectangle area (client pixels).
  explicit PixelCanvas(const RECT& area);

  const RECT& area() const { return m_area; }
  int width() const { return m_width; }
  int height() const { return m_height; }
  const std::vector<std::uint32_t>& pixels() const { return m_pixels; }

  void fill(std::uint32_t pixel);
  // One client pixel; outside the canvas nothing happens.
  void plot(int x, int y, std::uint32_t pixel);
  // Blends pixel over what is there with coverage 0..255.
  void blend(int x, int y, std::uint32_t pixel, unsigned coverage);
  // A polyline width pixels wide (at least one), continuing the dash
  // pattern from one segment to the next; closed joins the last point to
  // the first.
  void strokePolyline(const std::vector<DevicePoint>& points, bool closed, double width, std::uint32_t pixel,
                      const DashPattern* dashes);
  // Fills the area the rings enclose by the even-odd rule (a ring inside
  // another is a hole): every pixel whose centre lies inside.
  void fillRings(const std::vector<std::vector<DevicePoint>>& rings, std::uint32_t pixel);
  // The parts of the line through a and b inside the area of the rings
  // (even-odd), as pairs of parameters along a to b (0 at a, 1 at b), in
  // order; a and b must lie outside the area.
  static std::vector<std::pair<double, double>> insideSpans(const std::vector<std::vector<DevicePoint>>& rings,
                                                           DevicePoint a, DevicePoint b);

  // Whether the box (client pixels) lies wholly outside the canvas.
  bool isOutside(double minX, double minY, double maxX, double maxY) const;

 private:
  void segment(DevicePoint a, DevicePoint b, double width, std::uint32_t pixel);
  void thinSegment(DevicePoint a, DevicePoint b, std::uint32_t pixel);
  // Clips the segment to the canvas grown by margin; false when nothing is left.
  bool clip(DevicePoint& a, DevicePoint& b, double margin) const;

  RECT m_area{};
  int m_width = 0;
  int m_height = 0;
  std::vector<std::uint32_t> m_pixels;
};

}  // namespace standin::internal
