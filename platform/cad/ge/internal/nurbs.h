// The NURBS evaluator shared by the plane and space spline classes:
// validation of a definition, the unwrapping of a periodic one, span search
// and evaluation of points and derivatives by de Boor's algorithm on the
// homogeneous control points and their difference (hodograph) points.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace standin::internal {

template <int D>
struct NurbsForm {
  using Homogeneous = std::array<double, D + 1>;  // w x, w y, (w z,) w
  using Cartesian = std::array<double, D>;

  int degree = 0;
  std::vector<double> knots;   // points.size() + degree + 1 of them
  std::vector<Homogeneous> points;
  bool rational = false;
  bool periodic = false;

  bool isEmpty() const { return points.empty(); }
  double lo() const { return isEmpty() ? 0.0 : knots[static_cast<size_t>(degree)]; }
  double hi() const { return isEmpty() ? 0.0 : knots[points.size()]; }

  // Builds the form. Success: true. Failure (degree below 1, too few points
  // or knots for the degree, knots decreasing or spanning nothing, a weight
  // that is not positive, a value that is not finite): false and the form
  // left empty. A periodic definition may give n control points with n + 1
  // knots (one period); it is unwrapped into the standard form by repeating
  // the first `degree` points and extending the knots by the period.
  bool build(int deg, const std::vector<double>& knotValues, const std::vector<Cartesian>& cartesian,
             const std::vector<double>& weights, bool isPeriodic) {
    *this = NurbsForm();
    const size_t n = cartesian.size();
    if (deg < 1 || n < 2) return false;
    if (!weights.empty() && weights.size() != n) return false;
    for (double k : knotValues)
      if (!std::isfinite(k)) return false;
    for (size_t i = 1; i < knotValues.size(); ++i)
      if (knotValues[i] < knotValues[i - 1]) return false;
    for (const Cartesian& c : cartesian)
      for (double v : c)
        if (!std::isfinite(v)) return false;
    for (double w : weights)
      if (!(w > 0.0) || !std::isfinite(w)) return false;

    const size_t p = static_cast<size_t>(deg);
    std::vector<double> u;
    std::vector<size_t> order;  // control point index per unwrapped point
    if (knotValues.size() == n + p + 1 && n >= p + 1) {
      u = knotValues;
      for (size_t i = 0; i < n; ++i) order.push_back(i);
    } else if (isPeriodic && knotValues.size() == n + 1) {
      const double period = knotValues[n] - knotValues[0];
      if (!(period > 0.0)) return false;
      // u'[j] = u[(j - p) mod n] + floor((j - p) / n) period, j = 0 .. n + 2p.
      for (size_t j = 0; j <= n + 2 * p; ++j) {
        const long i = static_cast<long>(j) - static_cast<long>(p);
        const long ln = static_cast<long>(n);
        long q = i / ln;
        long r = i % ln;
        if (r < 0) {
          r += ln;
          --q;
        }
        u.push_back(knotValues[static_cast<size_t>(r)] + static_cast<double>(q) * period);
      }
      for (size_t i = 0; i < n + p; ++i) order.push_back(i % n);
    } else {
      return false;
    }
    if (!(u[p] < u[order.size()])) return false;

    degree = deg;
    knots = std::move(u);
    rational = !weights.empty();
    periodic = isPeriodic;
    for (size_t i : order) {
      const double w = weights.empty() ? 1.0 : weights[i];
      Homogeneous h{};
      for (int k = 0; k < D; ++k) h[static_cast<size_t>(k)] = cartesian[i][static_cast<size_t>(k)] * w;
      h[D] = w;
      points.push_back(h);
    }
    return true;
  }

  // The span s in [degree, n - 1] with knots[s] <= u < knots[s + 1] and a
  // non-empty span; the first or last such span outside the domain.
  size_t span(double u) const {
    const size_t p = static_cast<size_t>(degree);
    const size_t n = points.size();
    const auto first = knots.begin() + static_cast<long>(p);
    const auto last = knots.begin() + static_cast<long>(n) + 1;
    size_t s = static_cast<size_t>(std::upper_bound(first, last, u) - knots.begin());
    s = s == 0 ? 0 : s - 1;
    s = std::clamp(s, p, n - 1);
    while (s > p && !(knots[s] < knots[s + 1])) --s;
    while (s < n - 1 && !(knots[s] < knots[s + 1])) ++s;
    return s;
  }

  // The point (out[0]) and its derivatives up to order nd (out[1..nd]).
  void eval(double u, int nd, std::vector<Cartesian>& out) const {
    const size_t count = static_cast<size_t>(nd < 0 ? 0 : nd) + 1;
    out.assign(count, Cartesian{});
    if (isEmpty()) {
      for (Cartesian& c : out) c.fill(std::numeric_limits<double>::quiet_NaN());
      return;
    }
    const int p = degree;
    const size_t s = span(u);
    const size_t r = s - static_cast<size_t>(p);
    std::vector<Homogeneous> q(points.begin() + static_cast<long>(r),
                               points.begin() + static_cast<long>(r) + p + 1);
    std::vector<Homogeneous> a(count, Homogeneous{});
    for (int k = 0; k < static_cast<int>(count) && k <= p; ++k) {
      if (k > 0) {
        // Hodograph points of order k from those of order k - 1.
        for (int j = 0; j <= p - k; ++j) {
          const double du = knots[r + static_cast<size_t>(j + p + 1)] - knots[r + static_cast<size_t>(j + k)];
          const double f = (p - k + 1) / du;
          for (int c = 0; c <= D; ++c) {
            q[static_cast<size_t>(j)][static_cast<size_t>(c)] =
                f * (q[static_cast<size_t>(j + 1)][static_cast<size_t>(c)] - q[static_cast<size_t>(j)][static_cast<size_t>(c)]);
          }
        }
      }
      a[static_cast<size_t>(k)] = de_boor(p - k, q, s, u);
    }
    // Quotient rule: C(k) = (A(k) - sum_i binom(k, i) w(i) C(k - i)) / w.
    const double w = a[0][D];
    for (size_t k = 0; k < count; ++k) {
      Cartesian c{};
      for (int d = 0; d < D; ++d) c[static_cast<size_t>(d)] = a[k][static_cast<size_t>(d)];
      double binom = 1.0;
      for (size_t i = 1; i <= k; ++i) {
        binom = binom * static_cast<double>(k - i + 1) / static_cast<double>(i);
        for (int d = 0; d < D; ++d) c[static_cast<size_t>(d)] -= binom * a[i][D] * out[k - i][static_cast<size_t>(d)];
      }
      for (int d = 0; d < D; ++d) c[static_cast<size_t>(d)] /= w;
      out[k] = c;
    }
  }

  // The distinct knots strictly inside the domain.
  std::vector<double> interiorKnots() const {
    std::vector<double> result;
    if (isEmpty()) return result;
    for (size_t i = static_cast<size_t>(degree) + 1; i < points.size(); ++i)
      if (knots[i] > lo() && knots[i] < hi() && (result.empty() || knots[i] > result.back()))
        result.push_back(knots[i]);
    return result;
  }

  // The same curve run backwards over the same domain.
  void reverse() {
    if (isEmpty()) return;
    std::reverse(points.begin(), points.end());
    const double sum = lo() + hi();
    std::vector<double> reversed(knots.rbegin(), knots.rend());
    for (double& k : reversed) k = sum - k;
    knots = std::move(reversed);
  }

 private:
  // de Boor on the first d + 1 local points (for basis functions
  // s - d .. s of degree d).
  Homogeneous de_boor(int d, std::vector<Homogeneous> local, size_t s, double u) const {
    for (int level = 1; level <= d; ++level) {
      for (int j = d; j >= level; --j) {
        const size_t i = s - static_cast<size_t>(d) + static_cast<size_t>(j);
        const double alpha = (u - knots[i]) / (knots[i + static_cast<size_t>(d + 1 - level)] - knots[i]);
        for (int c = 0; c <= D; ++c) {
          local[static_cast<size_t>(j)][static_cast<size_t>(c)] =
              (1.0 - alpha) * local[static_cast<size_t>(j - 1)][static_cast<size_t>(c)] +
              alpha * local[static_cast<size_t>(j)][static_cast<size_t>(c)];
        }
      }
    }
    return local[static_cast<size_t>(d)];
  }
};

}  // namespace standin::internal
