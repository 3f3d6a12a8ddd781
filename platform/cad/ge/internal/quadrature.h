// Adaptive Gauss-Kronrod (7/15) integration for curve lengths and areas,
// and the root finder for parameters at a length.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace standin::internal {

// Nodes and weights of the 15-point Kronrod rule and its embedded 7-point
// Gauss rule on [-1, 1] (node 7 is the centre; odd nodes are Gauss nodes).
inline constexpr double kKronrodNodes[8] = {
    0.991455371120812639206854697526329, 0.949107912342758524526189684047851,
    0.864864423359769072789712788640926, 0.741531185599394439863864773280788,
    0.586087235467691130294144845693013, 0.405845151377397166906606412076961,
    0.207784955007898467600689403773245, 0.0};
inline constexpr double kKronrodWeights[8] = {
    0.022935322010529224963732008058970, 0.063092092629978553290700663189204,
    0.104790010322250183839876322541518, 0.140653259715525918745189590510238,
    0.169004726639267902826583426598550, 0.190350578064785409913256402421014,
    0.204432940075298892414161999234649, 0.209482141084727828012999174891714};
inline constexpr double kGaussWeights[4] = {
    0.129484966168869693270611432679082, 0.279705391489276667901467771423780,
    0.381830050505118944950369775488975, 0.417959183673469387755102040816327};

struct KronrodEstimate {
  double value;     // the 15-point result
  double error;     // |Kronrod - Gauss|
  double absValue;  // the integral of |f|, for the relative test
};

template <class F>
KronrodEstimate kronrod15(const F& f, double a, double b) {
  const double centre = 0.5 * (a + b);
  const double half = 0.5 * (b - a);
  const double fc = f(centre);
  double kronrod = fc * kKronrodWeights[7];
  double gauss = fc * kGaussWeights[3];
  double absValue = std::fabs(fc) * kKronrodWeights[7];
  for (int i = 0; i < 7; ++i) {
    const double dx = half * kKronrodNodes[i];
    const double f1 = f(centre - dx);
    const double f2 = f(centre + dx);
    kronrod += (f1 + f2) * kKronrodWeights[i];
    absValue += (std::fabs(f1) + std::fabs(f2)) * kKronrodWeights[i];
    if (i % 2 == 1) gauss += (f1 + f2) * kGaussWeights[i / 2];
  }
  return {kronrod * half, std::fabs((kronrod - gauss) * half), absValue * std::fabs(half)};
}

// The integral of f over [a, b] to within absTol (or a relative 1e-13 of
// the integral of |f|, the floor that rounding allows). Polynomials of
// degree up to 13 are exact in one step. NaN when f gives NaN or the
// subdivision budget runs out before the tolerance is met.
template <class F>
double integrate(const F& f, double a, double b, double absTol) {
  constexpr double kRelTol = 1e-13;
  constexpr int kMaxIntervals = 4000;
  if (a == b) return 0.0;
  struct Piece {
    double a, b, tol;
  };
  std::vector<Piece> stack{{a, b, absTol}};
  double total = 0.0;
  int intervals = 0;
  while (!stack.empty()) {
    const Piece piece = stack.back();
    stack.pop_back();
    const KronrodEstimate e = kronrod15(f, piece.a, piece.b);
    if (std::isnan(e.value)) return std::numeric_limits<double>::quiet_NaN();
    const double mid = 0.5 * (piece.a + piece.b);
    const bool atResolution = mid == piece.a || mid == piece.b;
    if (e.error <= piece.tol || e.error <= kRelTol * e.absValue || atResolution) {
      total += e.value;
      continue;
    }
    if (++intervals > kMaxIntervals) return std::numeric_limits<double>::quiet_NaN();
    stack.push_back({piece.a, mid, 0.5 * piece.tol});
    stack.push_back({mid, piece.b, 0.5 * piece.tol});
  }
  return total;
}

// Integrates over [a, b] split at the given break parameters (knots, joints),
// where the integrand may lose smoothness. breaks need not be sorted or
// inside [a, b]; a > b gives the negated integral.
template <class F>
double integrate_piecewise(const F& f, double a, double b, std::vector<double> breaks, double absTol) {
  double sign = 1.0;
  if (a > b) {
    std::swap(a, b);
    sign = -1.0;
  }
  std::vector<double> cuts{a};
  std::sort(breaks.begin(), breaks.end());
  for (double t : breaks)
    if (t > cuts.back() && t < b) cuts.push_back(t);
  cuts.push_back(b);
  const double pieces = static_cast<double>(cuts.size() - 1);
  double total = 0.0;
  for (size_t i = 0; i + 1 < cuts.size(); ++i) total += integrate(f, cuts[i], cuts[i + 1], absTol / pieces);
  return sign * total;
}

// The t in [lo, hi] with g(t) = 0 for an increasing g with g(lo) <= 0 <=
// g(hi) and derivative dg (Newton steps, kept inside a shrinking bracket).
template <class G, class DG>
double solve_increasing(const G& g, const DG& dg, double lo, double hi, double tol) {
  double t = 0.5 * (lo + hi);
  for (int i = 0; i < 100; ++i) {
    const double value = g(t);
    if (std::fabs(value) <= tol) return t;
    if (value < 0.0) lo = t; else hi = t;
    const double slope = dg(t);
    double next = slope > 0.0 ? t - value / slope : 0.5 * (lo + hi);
    if (!(next > lo && next < hi)) next = 0.5 * (lo + hi);
    if (next == t || hi - lo <= std::numeric_limits<double>::epsilon() * std::fabs(t)) return next;
    t = next;
  }
  return t;
}

}  // namespace standin::internal
