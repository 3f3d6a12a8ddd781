// Square-matrix arithmetic shared by the 2D (3x3) and 3D (4x4) matrices.
#pragma once

#include <cmath>

namespace standin::internal {

// r = a * b for N x N arrays; r may not alias a or b.
template <int N>
void multiply_square(const double (&a)[N][N], const double (&b)[N][N], double (&r)[N][N]) {
  for (int i = 0; i < N; ++i) {
    for (int j = 0; j < N; ++j) {
      double sum = 0.0;
      for (int k = 0; k < N; ++k) sum += a[i][k] * b[k][j];
      r[i][j] = sum;
    }
  }
}

// Every entry within tolerance of the other's (NaN entries never are).
template <int N>
bool entries_equal(const double (&a)[N][N], const double (&b)[N][N], double tolerance) {
  for (int i = 0; i < N; ++i)
    for (int j = 0; j < N; ++j)
      if (!(std::fabs(a[i][j] - b[i][j]) <= tolerance)) return false;
  return true;
}

}  // namespace standin::internal
