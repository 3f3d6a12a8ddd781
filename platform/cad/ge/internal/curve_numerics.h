// Numeric fallbacks shared by the plane and space curve classes: length,
// parameter at a length, closest point and axis extents of any curve that
// can evaluate its first two derivatives. Curves with closed forms (lines,
// arcs) override these.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "cad/ge/internal/quadrature.h"

namespace standin::internal {

// lo, the breaks strictly inside (lo, hi), and hi, sorted.
inline std::vector<double> span_cuts(double lo, double hi, std::vector<double> breaks) {
  std::sort(breaks.begin(), breaks.end());
  std::vector<double> cuts{lo};
  for (double t : breaks)
    if (t > cuts.back() && t < hi) cuts.push_back(t);
  if (hi > cuts.back()) cuts.push_back(hi);
  return cuts;
}

template <class VectorArray, class Curve>
double curve_speed(const Curve& curve, double t) {
  VectorArray d;
  curve.evalPoint(t, 1, d);
  return d[0].length();
}

template <class VectorArray, class Curve>
double numeric_length(const Curve& curve, double from, double to, const std::vector<double>& breaks, double tol) {
  auto speed = [&](double t) { return curve_speed<VectorArray>(curve, t); };
  return std::fabs(integrate_piecewise(speed, from, to, breaks, tol));
}

// The parameter at arc length `length` from datum, forwards or backwards,
// inside [lo, hi]; the end of the range when the curve is shorter.
template <class VectorArray, class Curve>
double numeric_param_at_length(const Curve& curve, double datum, double length, bool forward, double lo,
                               double hi, const std::vector<double>& breaks, double tol) {
  if (length < 0.0) {
    length = -length;
    forward = !forward;
  }
  if (length == 0.0) return datum;
  auto arc = [&](double a, double b) { return numeric_length<VectorArray>(curve, a, b, breaks, 0.1 * tol); };
  auto speed = [&](double t) { return curve_speed<VectorArray>(curve, t); };
  if (forward) {
    if (datum >= hi || arc(datum, hi) <= length) return hi;
    auto g = [&](double t) { return arc(datum, t) - length; };
    return solve_increasing(g, speed, datum, hi, tol);
  }
  if (datum <= lo || arc(lo, datum) <= length) return lo;
  // In u = -t the backward length grows with u.
  auto g = [&](double u) { return arc(-u, datum) - length; };
  auto dg = [&](double u) { return speed(-u); };
  return -solve_increasing(g, dg, -datum, -lo, tol);
}

// The parameter in [lo, hi] of the curve point nearest to point: every
// local minimum of a sampling of each smooth span, polished by Newton steps
// on (C(t) - p) . C'(t) = 0 between its neighbouring samples, and the best
// of those. Polishing only the best sample is not enough: on a flat curve
// (a thin ellipse) the far side can lie nearer a sample than the near side.
template <class VectorArray, class Curve, class Point>
double numeric_closest_param(const Curve& curve, const Point& point, double lo, double hi,
                             const std::vector<double>& breaks) {
  const std::vector<double> cuts = span_cuts(lo, hi, breaks);
  constexpr int kSamples = 16;
  std::vector<double> params{lo};
  for (size_t s = 0; s + 1 < cuts.size(); ++s)
    for (int i = 1; i <= kSamples; ++i) params.push_back(cuts[s] + (cuts[s + 1] - cuts[s]) * i / kSamples);
  std::vector<double> distances;
  distances.reserve(params.size());
  for (double t : params) distances.push_back(curve.evalPoint(t).distanceTo(point));
  // Newton from sample i, kept between its neighbours.
  auto polish = [&](size_t i) {
    const double a = params[i > 0 ? i - 1 : 0];
    const double b = params[std::min(i + 1, params.size() - 1)];
    double t = params[i];
    double distance = distances[i];
    for (int step = 0; step < 50; ++step) {
      VectorArray d;
      const Point c = curve.evalPoint(t, 2, d);
      const auto offset = c - point;
      const double f = offset.dotProduct(d[0]);
      const double df = d[0].dotProduct(d[0]) + offset.dotProduct(d[1]);
      if (!(df > 0.0)) break;
      // A step that overshoots (far from the minimum Newton's model is
      // poor) is halved until it gets nearer.
      double next = std::clamp(t - f / df, a, b);
      double nextDistance = curve.evalPoint(next).distanceTo(point);
      for (int halving = 0; nextDistance > distance && halving < 40; ++halving) {
        next = 0.5 * (t + next);
        nextDistance = curve.evalPoint(next).distanceTo(point);
      }
      if (nextDistance > distance) break;
      const bool settled = std::fabs(next - t) <= 1e-15 * (1.0 + std::fabs(t));
      t = next;
      distance = nextDistance;
      if (settled) break;
    }
    return std::pair{t, distance};
  };
  double best = lo;
  double bestDistance = std::numeric_limits<double>::infinity();
  for (size_t i = 0; i < params.size(); ++i) {
    const bool notAbove = (i == 0 || distances[i] <= distances[i - 1]) &&
                          (i + 1 == params.size() || distances[i] <= distances[i + 1]);
    if (!notAbove) continue;
    const auto [t, distance] = polish(i);
    if (distance < bestDistance) {
      best = t;
      bestDistance = distance;
    }
  }
  return best;
}

// Widens [minimum, maximum] (per coordinate, dims of them) by the curve over
// [lo, hi]: the ends, every break, and each interior extremum of a
// coordinate, found where the sampled derivative changes sign and then
// bisected.
template <class VectorArray, class Curve, class Point>
void numeric_extents(const Curve& curve, double lo, double hi, const std::vector<double>& breaks, unsigned dims,
                     Point& minimum, Point& maximum) {
  auto include = [&](const Point& p) {
    for (unsigned k = 0; k < dims; ++k) {
      minimum[k] = std::min(minimum[k], p[k]);
      maximum[k] = std::max(maximum[k], p[k]);
    }
  };
  auto derivative = [&](double t, unsigned k) {
    VectorArray d;
    curve.evalPoint(t, 1, d);
    return d[0][k];
  };
  const std::vector<double> cuts = span_cuts(lo, hi, breaks);
  for (double t : cuts) include(curve.evalPoint(t));
  constexpr int kSamples = 32;
  for (size_t s = 0; s + 1 < cuts.size(); ++s) {
    for (unsigned k = 0; k < dims; ++k) {
      double t0 = cuts[s];
      double d0 = derivative(t0, k);
      for (int i = 1; i <= kSamples; ++i) {
        const double t1 = cuts[s] + (cuts[s + 1] - cuts[s]) * i / kSamples;
        const double d1 = derivative(t1, k);
        if (d1 == 0.0) include(curve.evalPoint(t1));  // an extremum right on a sample
        if ((d0 < 0.0 && d1 > 0.0) || (d0 > 0.0 && d1 < 0.0)) {
          double a = t0;
          double b = t1;
          double da = d0;
          for (int j = 0; j < 100 && b - a > 1e-15 * (1.0 + std::fabs(a)); ++j) {
            const double m = 0.5 * (a + b);
            const double dm = derivative(m, k);
            if ((dm < 0.0) == (da < 0.0)) {
              a = m;
              da = dm;
            } else {
              b = m;
            }
          }
          include(curve.evalPoint(0.5 * (a + b)));
        }
        t0 = t1;
        d0 = d1;
      }
    }
  }
}

// numSample points evenly spaced in parameter over [lo, hi], the last one
// exactly at hi; one sample is the start point.
template <class Curve, class PointArray>
void even_samples(const Curve& curve, double lo, double hi, int numSample, PointArray& points) {
  points.removeAll();
  if (numSample <= 0) return;
  if (numSample == 1) {
    points.append(curve.startPoint());
    return;
  }
  for (int i = 0; i < numSample; ++i) {
    const double t = lo + (hi - lo) * i / (numSample - 1);
    points.append(curve.evalPoint(i == numSample - 1 ? hi : t));
  }
}

// Whether param lies in [lo, hi], with a slack of rounding size.
inline bool param_in_range(double param, double lo, double hi) {
  if (std::isnan(param)) return false;
  const double slack = 1e-12 * (1.0 + std::fabs(lo) + std::fabs(hi));
  return param >= lo - slack && param <= hi + slack;
}

}  // namespace standin::internal
