// Assertions on points and vectors for the geometry tests: each reports
// both values, and the failure points at the calling EXPECT.
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "cad/ge/point2d.h"
#include "cad/ge/point3d.h"
#include "cad/ge/vector2d.h"
#include "cad/ge/vector3d.h"

namespace ge_test {

// Compares the straight-line distance, not each coordinate. The bound is inclusive, so a tolerance
// of 0 accepts equal points, and a NaN coordinate fails because the comparison is then false.
inline testing::AssertionResult Near(const AcGePoint3d& a, const AcGePoint3d& b, double tol) {
  if (a.distanceTo(b) <= tol) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y
                                     << ", " << b.z << "), distance " << a.distanceTo(b);
}

// Adding each vector to the origin reuses the point overload, so a failure prints the components
// as a point.
inline testing::AssertionResult Near(const AcGeVector3d& a, const AcGeVector3d& b, double tol) {
  return Near(AcGePoint3d::kOrigin + a, AcGePoint3d::kOrigin + b, tol);
}

// The typed first argument selects the overload, which lets callers write the second as a brace
// list.
inline testing::AssertionResult Near(const AcGePoint2d& a, const AcGePoint2d& b, double tol) {
  if (a.distanceTo(b) <= tol) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "(" << a.x << ", " << a.y << ") vs (" << b.x << ", " << b.y
                                     << "), distance " << a.distanceTo(b);
}

inline testing::AssertionResult Near(const AcGeVector2d& a, const AcGeVector2d& b, double tol) {
  return Near(AcGePoint2d::kOrigin + a, AcGePoint2d::kOrigin + b, tol);
}

}  // namespace ge_test
