// standin::EntityOutline: what an entity shows, in world coordinates, as
// paths that a pick can measure against (the stand-in's counterpart of the
// host's display list).
#pragma once

#include <vector>

#include "cad/ge/point3d.h"

namespace standin {

struct EntityOutline {
  struct Path {
    std::vector<AcGePoint3d> points;
    // The last point joins the first.
    bool closed = false;
    // A pick anywhere inside the closed path hits (text boxes, images,
    // hatches); otherwise only a pick near the path does.
    bool filled = false;
  };
  std::vector<Path> paths;

  void addSegment(const AcGePoint3d& from, const AcGePoint3d& to) { paths.push_back({{from, to}, false, false}); }
  void addPath(std::vector<AcGePoint3d> points, bool closed, bool filled = false) {
    paths.push_back({std::move(points), closed, filled});
  }
};

}  // namespace standin
