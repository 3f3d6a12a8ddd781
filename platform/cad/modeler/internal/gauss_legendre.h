// Gauss-Legendre nodes and weights on [-1, 1], computed once by Newton's
// method on the Legendre polynomial (exact for polynomials of degree
// 2n - 1).
#pragma once

#include <array>
#include <cmath>
#include <numbers>

namespace standin::modeler::internal {

template <int N>
struct GaussLegendre {
  std::array<double, N> nodes{};
  std::array<double, N> weights{};

  GaussLegendre() {
    for (int i = 0; i < N; ++i) {
      double x = std::cos(std::numbers::pi * (i + 0.75) / (N + 0.5));
      double derivative = 1.0;
      for (int iteration = 0; iteration < 100; ++iteration) {
        double p0 = 1.0;
        double p1 = x;
        for (int k = 2; k <= N; ++k) {
          const double p2 = ((2.0 * k - 1.0) * x * p1 - (k - 1.0) * p0) / k;
          p0 = p1;
          p1 = p2;
        }
        derivative = N * (x * p1 - p0) / (x * x - 1.0);
        const double step = p1 / derivative;
        x -= step;
        if (std::fabs(step) < 1e-17) break;
      }
      nodes[static_cast<size_t>(i)] = x;
      weights[static_cast<size_t>(i)] = 2.0 / ((1.0 - x * x) * derivative * derivative);
    }
  }

  // The rule for [a, b] applied to f.
  template <class F>
  double integrate(const F& f, double a, double b) const {
    const double centre = 0.5 * (a + b);
    const double half = 0.5 * (b - a);
    double sum = 0.0;
    for (int i = 0; i < N; ++i) sum += weights[static_cast<size_t>(i)] * f(centre + half * nodes[static_cast<size_t>(i)]);
    return sum * half;
  }
};

template <int N>
const GaussLegendre<N>& gauss_legendre() {
  static const GaussLegendre<N> rule;
  return rule;
}

}  // namespace standin::modeler::internal
