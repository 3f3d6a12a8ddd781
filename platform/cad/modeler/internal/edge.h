// The edges of a profile loop as straight or circular pieces, their
// intersections, and the winding number of a point about a loop.
#pragma once

#include <vector>

#include "cad/ge/point2d.h"
#include "cad/ge/vector2d.h"
#include "cad/modeler/profile.h"

namespace standin::modeler::internal {

struct Edge {
  AcGePoint2d start;
  AcGePoint2d end;
  double bulge = 0.0;
  // Arc data, meaningful when isArc.
  bool isArc = false;
  AcGePoint2d center;
  double radius = 0.0;
  double startAngle = 0.0;
  double sweep = 0.0;  // signed: positive counter-clockwise
};

// The edge from a to b with the given bulge. An arc whose height over its
// chord is below eps is treated as straight for intersection tests (it
// still measures as an arc).
Edge make_edge(const AcGePoint2d& a, const AcGePoint2d& b, double bulge, double eps);

std::vector<Edge> loop_edges(const ProfileLoop& loop, double eps);

// True when the two edges meet anywhere except at the listed shared
// vertices (adjacent edges of one loop share one, the two edges of a
// two-edge loop share two), or overlap along more than eps.
bool edges_intersect(const Edge& e1, const Edge& e2, const std::vector<AcGePoint2d>& shared, double eps);

// The winding number of point about the loop (the point must not lie on
// it): +1 inside a counter-clockwise loop, -1 inside a clockwise one, 0
// outside.
int winding_number(const std::vector<Edge>& edges, const AcGePoint2d& point);

}  // namespace standin::modeler::internal
