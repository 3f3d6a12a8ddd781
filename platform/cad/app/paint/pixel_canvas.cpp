// Rasterising into the drawing window's picture: thin and wide lines with
// dash patterns, and even-odd area fills by scan lines.
#include "cad/app/paint/pixel_canvas.h"

#include <algorithm>
#include <cmath>

namespace standin::internal {
namespace {

// Lines are clipped to the canvas grown by this much, so that a wide line
// or a dash phase just outside still lands right.
constexpr double kClipMargin = 64.0;

struct Edge {
  double x0, y0, x1, y1;
};

std::vector<Edge> edges_of(const std::vector<std::vector<DevicePoint>>& rings) {
  std::vector<Edge> edges;
  for (const auto& ring : rings) {
    const std::size_t n = ring.size();
    if (n < 2) continue;
    for (std::size_t i = 0; i < n; ++i) {
      const DevicePoint& a = ring[i];
      const DevicePoint& b = ring[(i + 1) % n];
      if (a.y == b.y) continue;
      edges.push_back({a.x, a.y, b.x, b.y});
    }
  }
  return edges;
}

}  // namespace

PixelCanvas::PixelCanvas(const RECT& area)
    : m_area(area), m_width(std::max<LONG>(0, area.right - area.left)),
      m_height(std::max<LONG>(0, area.bottom - area.top)),
      m_pixels(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height), 0) {}

void PixelCanvas::fill(std::uint32_t pixel) { std::fill(m_pixels.begin(), m_pixels.end(), pixel & 0x00FFFFFF); }

void PixelCanvas::plot(int x, int y, std::uint32_t pixel) {
  const int cx = x - m_area.left, cy = y - m_area.top;
  if (cx < 0 || cy < 0 || cx >= m_width || cy >= m_height) return;
  m_pixels[static_cast<std::size_t>(cy) * m_width + cx] = pixel & 0x00FFFFFF;
}

void PixelCanvas::blend(int x, int y, std::uint32_t pixel, unsigned coverage) {
  const int cx = x - m_area.left, cy = y - m_area.top;
  if (cx < 0 || cy < 0 || cx >= m_width || cy >= m_height || coverage == 0) return;
  std::uint32_t& dest = m_pixels[static_cast<std::size_t>(cy) * m_width + cx];
  if (coverage >= 255) {
    dest = pixel & 0x00FFFFFF;
    return;
  }
  std::uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const int d = static_cast<int>((dest >> shift) & 0xFF);
    const int s = static_cast<int>((pixel >> shift) & 0xFF);
    out |= static_cast<std::uint32_t>(d + ((s - d) * static_cast<int>(coverage) + 127) / 255) << shift;
  }
  dest = out;
}

bool PixelCanvas::isOutside(double minX, double minY, double maxX, double maxY) const {
  return maxX < m_area.left - 0.5 || minX > m_area.right - 0.5 || maxY < m_area.top - 0.5 ||
         minY > m_area.bottom - 0.5;
}

bool PixelCanvas::clip(DevicePoint& a, DevicePoint& b, double margin) const {
  // Liang-Barsky against the grown canvas.
  const double xmin = m_area.left - margin, xmax = m_area.right + margin;
  const double ymin = m_area.top - margin, ymax = m_area.bottom + margin;
  const double dx = b.x - a.x, dy = b.y - a.y;
  double t0 = 0.0, t1 = 1.0;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.x - xmin, xmax - a.x, a.y - ymin, ymax - a.y};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0.0) {
      if (q[i] < 0.0) return false;
      continue;
    }
    const double r = q[i] / p[i];
    if (p[i] < 0.0) {
      if (r > t1) return false;
      t0 = std::max(t0, r);
    } else {
      if (r < t0) return false;
      t1 = std::min(t1, r);
    }
  }
  const DevicePoint from{a.x + t0 * dx, a.y + t0 * dy};
  const DevicePoint to{a.x + t1 * dx, a.y + t1 * dy};
  a = from;
  b = to;
  return std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(b.x) && std::isfinite(b.y);
}

void PixelCanvas::thinSegment(DevicePoint a, DevicePoint b, std::uint32_t pixel) {
  // The steps are those of the whole segment, so that a part of the view
  // painted alone lights the same pixels as the whole view.
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double span = std::ceil(std::max(std::fabs(dx), std::fabs(dy)));
  if (!(span < 1e9)) return;
  const int steps = static_cast<int>(span);
  if (steps == 0) {
    plot(static_cast<int>(std::lround(a.x)), static_cast<int>(std::lround(a.y)), pixel);
    return;
  }
  DevicePoint from = a, to = b;
  if (!clip(from, to, 2.0)) return;
  const double t0 = std::fabs(dx) >= std::fabs(dy) ? (from.x - a.x) / dx : (from.y - a.y) / dy;
  const double t1 = std::fabs(dx) >= std::fabs(dy) ? (to.x - a.x) / dx : (to.y - a.y) / dy;
  const int first = std::max(0, static_cast<int>(std::floor(std::min(t0, t1) * steps)) - 1);
  const int last = std::min(steps, static_cast<int>(std::ceil(std::max(t0, t1) * steps)) + 1);
  for (int i = first; i <= last; ++i) {
    const double t = static_cast<double>(i) / steps;
    plot(static_cast<int>(std::lround(a.x + dx * t)), static_cast<int>(std::lround(a.y + dy * t)), pixel);
  }
}

void PixelCanvas::segment(DevicePoint a, DevicePoint b, double width, std::uint32_t pixel) {
  if (width < 1.5) {
    thinSegment(a, b, pixel);
    return;
  }
  if (!clip(a, b, width + 2.0)) return;
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double length = std::hypot(dx, dy);
  const double half = width / 2.0;
  if (length > 0.0) {
    const double nx = -dy / length * half, ny = dx / length * half;
    fillRings({{{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}}}, pixel);
  }
  // Round ends, so that the segments of a wide polyline join without notches.
  for (const DevicePoint& end : {a, b}) {
    const int x0 = static_cast<int>(std::floor(end.x - half)), x1 = static_cast<int>(std::ceil(end.x + half));
    const int y0 = static_cast<int>(std::floor(end.y - half)), y1 = static_cast<int>(std::ceil(end.y + half));
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x)
        if ((x - end.x) * (x - end.x) + (y - end.y) * (y - end.y) < half * half) plot(x, y, pixel);
  }
}

void PixelCanvas::strokePolyline(const std::vector<DevicePoint>& points, bool closed, double width,
                                 std::uint32_t pixel, const DashPattern* dashes) {
  const std::size_t n = points.size();
  if (n == 0) return;
  if (n == 1) {
    segment(points[0], points[0], width, pixel);
    return;
  }
  const std::size_t count = closed ? n : n - 1;
  if (dashes == nullptr || dashes->isContinuous()) {
    for (std::size_t i = 0; i < count; ++i) segment(points[i], points[(i + 1) % n], width, pixel);
    return;
  }
  // The pattern runs on along the whole path, from its first point.
  std::size_t dash = 0;
  double left = std::fabs(dashes->lengths[0]);
  for (std::size_t i = 0; i < count; ++i) {
    const DevicePoint a = points[i], b = points[(i + 1) % n];
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    // A segment far outside the canvas keeps the phase without walking it.
    const double minX = std::min(a.x, b.x), maxX = std::max(a.x, b.x);
    const double minY = std::min(a.y, b.y), maxY = std::max(a.y, b.y);
    if (isOutside(minX - kClipMargin, minY - kClipMargin, maxX + kClipMargin, maxY + kClipMargin) ||
        length > 1e6) {
      double rest = std::fmod(length, dashes->total);
      while (rest > 0.0) {
        const double step = std::min(rest, left);
        rest -= step;
        left -= step;
        if (left <= 0.0) {
          dash = (dash + 1) % dashes->lengths.size();
          left = std::fabs(dashes->lengths[dash]);
        }
      }
      continue;
    }
    double at = 0.0;
    while (at < length) {
      const double step = std::min(length - at, left);
      const double value = dashes->lengths[dash];
      const auto point = [&](double d) {
        const double t = length > 0.0 ? d / length : 0.0;
        return DevicePoint{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
      };
      if (value > 0.0) segment(point(at), point(at + step), width, pixel);
      at += step;
      left -= step;
      if (left <= 1e-9) {
        dash = (dash + 1) % dashes->lengths.size();
        left = std::fabs(dashes->lengths[dash]);
        // A dot: one pixel where it falls.
        if (dashes->lengths[dash] == 0.0) {
          segment(point(at), point(at), width, pixel);
          dash = (dash + 1) % dashes->lengths.size();
          left = std::fabs(dashes->lengths[dash]);
        }
      }
    }
  }
}

void PixelCanvas::fillRings(const std::vector<std::vector<DevicePoint>>& rings, std::uint32_t pixel) {
  const std::vector<Edge> edges = edges_of(rings);
  if (edges.empty()) return;
  double minY = edges[0].y0, maxY = edges[0].y0;
  for (const Edge& e : edges) {
    minY = std::min({minY, e.y0, e.y1});
    maxY = std::max({maxY, e.y0, e.y1});
  }
  const int rowFrom = std::max<int>(m_area.top, static_cast<int>(std::ceil(minY)));
  const int rowTo = std::min<int>(m_area.bottom - 1, static_cast<int>(std::floor(maxY)));
  std::vector<double> crossings;
  for (int row = rowFrom; row <= rowTo; ++row) {
    const double y = row;
    crossings.clear();
    for (const Edge& e : edges) {
      // Half-open in y, so that a vertex between two edges counts once.
      const bool down = e.y0 <= y && y < e.y1;
      const bool up = e.y1 <= y && y < e.y0;
      if (!down && !up) continue;
      crossings.push_back(e.x0 + (y - e.y0) * (e.x1 - e.x0) / (e.y1 - e.y0));
    }
    std::sort(crossings.begin(), crossings.end());
    for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
      const int from = std::max<int>(m_area.left, static_cast<int>(std::ceil(crossings[i])));
      const int to = std::min<int>(m_area.right - 1, static_cast<int>(std::ceil(crossings[i + 1])) - 1);
      if (from > to) continue;
      std::uint32_t* rowPixels = m_pixels.data() + static_cast<std::size_t>(row - m_area.top) * m_width;
      std::fill(rowPixels + (from - m_area.left), rowPixels + (to - m_area.left) + 1, pixel & 0x00FFFFFF);
    }
  }
}

std::vector<std::pair<double, double>> PixelCanvas::insideSpans(const std::vector<std::vector<DevicePoint>>& rings,
                                                               DevicePoint a, DevicePoint b) {
  std::vector<double> hits;
  const double dx = b.x - a.x, dy = b.y - a.y;
  for (const auto& ring : rings) {
    const std::size_t n = ring.size();
    if (n < 2) continue;
    for (std::size_t i = 0; i < n; ++i) {
      const DevicePoint& p = ring[i];
      const DevicePoint& q = ring[(i + 1) % n];
      const double ex = q.x - p.x, ey = q.y - p.y;
      const double denominator = dx * ey - dy * ex;
      if (denominator == 0.0) continue;
      const double t = ((p.x - a.x) * ey - (p.y - a.y) * ex) / denominator;
      const double s = ((p.x - a.x) * dy - (p.y - a.y) * dx) / denominator;
      // Half-open along the edge, so that a shared vertex counts once.
      if (s >= 0.0 && s < 1.0) hits.push_back(t);
    }
  }
  std::sort(hits.begin(), hits.end());
  std::vector<std::pair<double, double>> spans;
  for (std::size_t i = 0; i + 1 < hits.size(); i += 2) spans.emplace_back(hits[i], hits[i + 1]);
  return spans;
}

}  // namespace standin::internal
