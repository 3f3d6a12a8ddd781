// Object coordinate systems: the shortcut for the world's own frame must
// give exactly what the frame's matrix gives, signed zeros included.
#include "cad/db/internal/ocs.h"

#include <gtest/gtest.h>

#include <cstring>

namespace standin::internal {
namespace {

bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(ObjectCoordinates, WorldFrameShortcutMatchesTheMatrix) {
  const AcGeMatrix3d world = AcGeMatrix3d::planeToWorld(AcGeVector3d::kZAxis);
  const AcGePoint3d points[] = {{1.5, -2.25, 3.0}, {-0.0, 0.0, -0.0}, {-0.0, -4.0, 5.0}, {0.0, -0.0, -7.5},
                                {1e300, -1e-300, 0.0}};
  for (const AcGePoint3d& p : points) {
    const AcGePoint3d quick = ocs_to_world(p, AcGeVector3d::kZAxis);
    const AcGePoint3d full = world * p;
    EXPECT_TRUE(same_bits(quick.x, full.x) && same_bits(quick.y, full.y) && same_bits(quick.z, full.z))
        << p.x << "," << p.y << "," << p.z;
  }
}

}  // namespace
}  // namespace standin::internal
