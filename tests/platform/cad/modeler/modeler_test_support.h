// Shared helpers of the modeller tests: loops from literal vertices and
// point comparisons that print both sides.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>

#include "cad/ge/point3d.h"
#include "cad/modeler/profile.h"

namespace modeler_test {

inline standin::modeler::ProfileLoop Loop(std::initializer_list<AcGePoint2d> points) {
  standin::modeler::ProfileLoop loop;
  for (const AcGePoint2d& p : points) loop.push_back({p, 0.0});
  return loop;
}

inline testing::AssertionResult Near(const AcGePoint3d& a, const AcGePoint3d& b, double tol) {
  if (a.distanceTo(b) <= tol) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y
                                     << ", " << b.z << ")";
}

inline testing::AssertionResult Near(const AcGePoint2d& a, const AcGePoint2d& b, double tol) {
  return Near(AcGePoint3d(a.x, a.y, 0), AcGePoint3d(b.x, b.y, 0), tol);
}

}  // namespace modeler_test
