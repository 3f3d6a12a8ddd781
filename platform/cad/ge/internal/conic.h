// The closed forms shared by circular and elliptical arcs of the plane and
// of space, all of the form P(t) = C + cos t M + sin t N for t in
// [start, start + sweep].
#pragma once

#include <cmath>
#include <numbers>

namespace standin::internal {

inline constexpr double kTwoPi = 2.0 * std::numbers::pi;

// The sweep of an arc given by its two angles: end - start, a negative
// difference brought into [0, 2 pi), never more than one full turn.
inline double normalized_sweep(double start, double end) {
  double sweep = end - start;
  if (sweep < 0.0) {
    sweep = std::fmod(sweep, kTwoPi);
    if (sweep < 0.0) sweep += kTwoPi;
  }
  if (sweep > kTwoPi) sweep = kTwoPi;
  return sweep;
}

// angle brought into [start, start + 2 pi).
inline double angle_from(double angle, double start) {
  double a = std::fmod(angle - start, kTwoPi);
  if (a < 0.0) a += kTwoPi;
  return start + a;
}

// The parameter of an arc [start, start + sweep] for a point at `angle`:
// the angle itself when the point lies on the arc, else whichever of its
// turns lies nearer to the arc, so a point a hair before the start is not
// taken for one near the end.
inline double arc_param(double angle, double start, double sweep) {
  const double t = angle_from(angle, start);
  if (t > start + sweep && t - (start + sweep) > start + kTwoPi - t) return t - kTwoPi;
  return t;
}

template <class Point, class Vector>
Point conic_point(const Point& c, const Vector& m, const Vector& n, double t) {
  return c + m * std::cos(t) + n * std::sin(t);
}

// Derivative k >= 1 of the conic at t: the derivatives cycle through
// -sin M + cos N, -cos M - sin N, sin M - cos N, cos M + sin N.
template <class Vector>
Vector conic_derivative(const Vector& m, const Vector& n, double t, int k) {
  const double c = std::cos(t);
  const double s = std::sin(t);
  switch (k % 4) {
    case 1: return m * -s + n * c;
    case 2: return m * -c - n * s;
    case 3: return m * s - n * c;
    default: return m * c + n * s;
  }
}

// Twice the signed area between the conic from t0 to t1 and its chord,
// divided by the cross product M x N: Delta - sin Delta with Delta = t1 - t0.
// Written with a series for small Delta, where the difference cancels.
inline double segment_area_factor(double t0, double t1) {
  const double d = t1 - t0;
  if (std::fabs(d) < 1e-3) {
    const double d3 = d * d * d;
    return d3 / 6.0 - d3 * d * d / 120.0 + d3 * d3 * d / 5040.0;
  }
  return d - std::sin(d);
}

// Widens [lo, hi] along coordinate k by the conic over [t0, t0 + sweep]:
// the coordinate is C_k + A cos(t - phi), extreme at phi and phi + pi.
template <class Point, class Vector>
void conic_extent(const Point& c, const Vector& m, const Vector& n, double t0, double sweep, unsigned k,
                  double& lo, double& hi) {
  auto include = [&](double t) {
    const double v = c[k] + m[k] * std::cos(t) + n[k] * std::sin(t);
    if (v < lo) lo = v;
    if (v > hi) hi = v;
  };
  include(t0);
  include(t0 + sweep);
  const double phi = std::atan2(n[k], m[k]);
  for (double extreme : {phi, phi + std::numbers::pi}) {
    const double t = angle_from(extreme, t0);
    if (t <= t0 + sweep) include(t);
  }
}

}  // namespace standin::internal
