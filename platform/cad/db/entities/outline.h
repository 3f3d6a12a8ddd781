// standin::EntityOutline: what an entity shows, in world coordinates, as
// paths that a pick can measure against (the stand-in's counterpart of the
// host's display list).
#pragma once

#include <vector>

#include "cad/ge/point3d.h"
#include "cad/ge/vector3d.h"

namespace standin {

struct EntityOutline {
  struct Path {
    std::vector<AcGePoint3d> points;
    // The last point joins the first.
    bool closed = false;
    // A pick anywhere inside the closed path hits (text boxes, images,
    // hatches); otherwise only a pick near the path does. The filled
    // paths of one outline make one area by the even-odd rule, so that an
    // island of a hatch is a hole.
    bool filled = false;
    // Rays and construction lines: a ray runs on from its second point
    // without end, a line beyond both of its two points. Such paths have
    // no extents (a box around what shows ignores them, as the host's
    // extents do).
    enum class Reach : unsigned char { kBounded, kRay, kLine };
    Reach reach = Reach::kBounded;
    bool isBounded() const { return reach == Reach::kBounded; }
  };
  std::vector<Path> paths;

  void addSegment(const AcGePoint3d& from, const AcGePoint3d& to) { paths.push_back({{from, to}, false, false, Path::Reach::kBounded}); }
  void addPath(std::vector<AcGePoint3d> points, bool closed, bool filled = false) {
    paths.push_back({std::move(points), closed, filled, Path::Reach::kBounded});
  }
  void addUnbounded(const AcGePoint3d& base, const AcGeVector3d& direction, Path::Reach reach) {
    paths.push_back({{base, base + direction}, false, false, reach});
  }
};

}  // namespace standin
