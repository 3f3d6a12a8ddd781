// Intersections of straight and circular profile edges, and winding numbers.
#include "cad/modeler/internal/edge.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace standin::modeler::internal {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

double normalized_angle(double a) {
  a = std::fmod(a, kTwoPi);
  return a < 0.0 ? a + kTwoPi : a;
}

// The arc as a counter-clockwise angular interval [from, from + length].
void ccw_interval(const Edge& e, double& from, double& length) {
  if (e.sweep >= 0.0) {
    from = normalized_angle(e.startAngle);
    length = e.sweep;
  } else {
    from = normalized_angle(e.startAngle + e.sweep);
    length = -e.sweep;
  }
}

// Whether the point on the edge's circle at `angle` lies on the arc, with an
// angular slack of eps / radius.
bool angle_on_arc(const Edge& e, double angle, double eps) {
  double from = 0.0;
  double length = 0.0;
  ccw_interval(e, from, length);
  const double slack = eps / e.radius;
  const double offset = normalized_angle(angle - from + slack);
  return offset <= length + 2.0 * slack;
}

bool point_on_edge(const Edge& e, const AcGePoint2d& p, double eps) {
  if (!e.isArc) {
    const AcGeVector2d d = e.end - e.start;
    const double len2 = d.lengthSqrd();
    const double t = len2 > 0.0 ? (p - e.start).dotProduct(d) / len2 : 0.0;
    const AcGePoint2d foot = e.start + d * std::clamp(t, 0.0, 1.0);
    return foot.distanceTo(p) <= eps;
  }
  if (std::fabs(p.distanceTo(e.center) - e.radius) > eps) return false;
  const AcGeVector2d v = p - e.center;
  return angle_on_arc(e, std::atan2(v.y, v.x), eps);
}

bool is_shared(const AcGePoint2d& p, const std::vector<AcGePoint2d>& shared, double eps) {
  for (const AcGePoint2d& s : shared)
    if (p.distanceTo(s) <= eps) return true;
  return false;
}

// A meeting point that is not a shared vertex is a crossing or a touch.
bool reject_point(const AcGePoint2d& p, const std::vector<AcGePoint2d>& shared, double eps) {
  return !is_shared(p, shared, eps);
}

bool lines_intersect(const Edge& a, const Edge& b, const std::vector<AcGePoint2d>& shared, double eps) {
  const AcGeVector2d d = a.end - a.start;
  const AcGeVector2d e = b.end - b.start;
  const AcGeVector2d w = b.start - a.start;
  const double dl = d.length();
  const double el = e.length();
  const double denom = d.crossProduct(e);
  // Parallel within the resolution of the two lengths.
  if (std::fabs(denom) <= eps * std::max(dl, el) * 1e-6 || std::fabs(denom) <= 1e-300) {
    if (std::fabs(w.crossProduct(d)) / dl > eps) return false;  // apart
    // Collinear: the overlap along a.
    const double t0 = w.dotProduct(d) / (dl * dl);
    const double t1 = (b.end - a.start).dotProduct(d) / (dl * dl);
    const double lo = std::max(0.0, std::min(t0, t1));
    const double hi = std::min(1.0, std::max(t0, t1));
    if ((hi - lo) * dl > eps) return true;
    if ((lo - hi) * dl > eps) return false;
    return reject_point(a.start + d * (0.5 * (lo + hi)), shared, eps);
  }
  const double t = w.crossProduct(e) / denom;
  const double u = w.crossProduct(d) / denom;
  if (t < -eps / dl || t > 1.0 + eps / dl || u < -eps / el || u > 1.0 + eps / el) return false;
  return reject_point(a.start + d * std::clamp(t, 0.0, 1.0), shared, eps);
}

bool line_arc_intersect(const Edge& line, const Edge& arc, const std::vector<AcGePoint2d>& shared, double eps) {
  const AcGeVector2d d = line.end - line.start;
  const double dl = d.length();
  const AcGeVector2d u = d / dl;
  // The foot of the perpendicular from the centre, and the half chord.
  const double tFoot = (arc.center - line.start).dotProduct(u);
  const AcGePoint2d foot = line.start + u * tFoot;
  const double h = foot.distanceTo(arc.center);
  if (h > arc.radius + eps) return false;
  const double half = h >= arc.radius ? 0.0 : std::sqrt((arc.radius - h) * (arc.radius + h));
  for (double s : {-half, half}) {
    const double t = tFoot + s;
    if (t < -eps || t > dl + eps) continue;
    const AcGePoint2d p = line.start + u * std::clamp(t, 0.0, dl);
    const AcGeVector2d v = p - arc.center;
    if (!angle_on_arc(arc, std::atan2(v.y, v.x), eps)) continue;
    if (reject_point(p, shared, eps)) return true;
  }
  return false;
}

bool arcs_intersect(const Edge& a, const Edge& b, const std::vector<AcGePoint2d>& shared, double eps) {
  const AcGeVector2d cc = b.center - a.center;
  const double d = cc.length();
  // One circle, within the rounding that centres of large arcs carry.
  const double sameCircle = std::max(eps, 1e-9 * std::max(a.radius, b.radius));
  if (d <= sameCircle && std::fabs(a.radius - b.radius) <= sameCircle) {
    // One circle: the arcs overlap when their angular intervals share more
    // than a point; otherwise they can only touch at their ends.
    double af = 0.0;
    double al = 0.0;
    double bf = 0.0;
    double bl = 0.0;
    ccw_interval(a, af, al);
    ccw_interval(b, bf, bl);
    double overlap = 0.0;
    for (double shift : {0.0, -kTwoPi, kTwoPi}) {
      const double lo = std::max(af, bf + shift);
      const double hi = std::min(af + al, bf + shift + bl);
      if (hi > lo) overlap += hi - lo;
    }
    if (overlap * a.radius > eps) return true;
    for (const AcGePoint2d& p : {b.start, b.end})
      if (point_on_edge(a, p, eps) && reject_point(p, shared, eps)) return true;
    for (const AcGePoint2d& p : {a.start, a.end})
      if (point_on_edge(b, p, eps) && reject_point(p, shared, eps)) return true;
    return false;
  }
  if (d > a.radius + b.radius + eps || d < std::fabs(a.radius - b.radius) - eps || d == 0.0) return false;
  const double along = (d * d + a.radius * a.radius - b.radius * b.radius) / (2.0 * d);
  const double h2 = a.radius * a.radius - along * along;
  const double h = h2 > 0.0 ? std::sqrt(h2) : 0.0;
  const AcGeVector2d u = cc / d;
  const AcGePoint2d mid = a.center + u * along;
  for (double s : {-h, h}) {
    const AcGePoint2d p = mid + u.perpVector() * s;
    const AcGeVector2d va = p - a.center;
    const AcGeVector2d vb = p - b.center;
    if (!angle_on_arc(a, std::atan2(va.y, va.x), eps) || !angle_on_arc(b, std::atan2(vb.y, vb.x), eps)) continue;
    if (reject_point(p, shared, eps)) return true;
  }
  return false;
}

// The box of the edge (an arc's whole circle), widened by eps.
void edge_box(const Edge& e, double eps, AcGePoint2d& lo, AcGePoint2d& hi) {
  if (e.isArc) {
    lo.set(e.center.x - e.radius - eps, e.center.y - e.radius - eps);
    hi.set(e.center.x + e.radius + eps, e.center.y + e.radius + eps);
    return;
  }
  lo.set(std::min(e.start.x, e.end.x) - eps, std::min(e.start.y, e.end.y) - eps);
  hi.set(std::max(e.start.x, e.end.x) + eps, std::max(e.start.y, e.end.y) + eps);
}

}  // namespace

Edge make_edge(const AcGePoint2d& a, const AcGePoint2d& b, double bulge, double eps) {
  Edge e;
  e.start = a;
  e.end = b;
  e.bulge = bulge;
  const AcGeVector2d chord = b - a;
  const double c = chord.length();
  // Sagitta = bulge * c / 2.
  if (bulge == 0.0 || std::fabs(bulge) * c * 0.5 <= eps) return e;
  e.isArc = true;
  const AcGeVector2d left = chord.perpVector() / c;
  e.center = a + chord * 0.5 + left * (c * (1.0 - bulge * bulge) / (4.0 * bulge));
  e.radius = c * (1.0 + bulge * bulge) / (4.0 * std::fabs(bulge));
  const AcGeVector2d v = a - e.center;
  e.startAngle = std::atan2(v.y, v.x);
  e.sweep = 4.0 * std::atan(bulge);
  return e;
}

std::vector<Edge> loop_edges(const ProfileLoop& loop, double eps) {
  std::vector<Edge> edges;
  for (size_t i = 0; i < loop.size(); ++i) {
    const ProfileVertex& v = loop[i];
    edges.push_back(make_edge(v.point, loop[(i + 1) % loop.size()].point, v.bulge, eps));
  }
  return edges;
}

bool edges_intersect(const Edge& e1, const Edge& e2, const std::vector<AcGePoint2d>& shared, double eps) {
  AcGePoint2d lo1, hi1, lo2, hi2;
  edge_box(e1, eps, lo1, hi1);
  edge_box(e2, eps, lo2, hi2);
  if (lo1.x > hi2.x || lo2.x > hi1.x || lo1.y > hi2.y || lo2.y > hi1.y) return false;
  if (!e1.isArc && !e2.isArc) return lines_intersect(e1, e2, shared, eps);
  if (!e1.isArc) return line_arc_intersect(e1, e2, shared, eps);
  if (!e2.isArc) return line_arc_intersect(e2, e1, shared, eps);
  return arcs_intersect(e1, e2, shared, eps);
}

int winding_number(const std::vector<Edge>& edges, const AcGePoint2d& p) {
  // The chord polygon's winding number, corrected by the circular segment
  // between each arc and its chord: a counter-clockwise arc adds its segment
  // to the loop, a clockwise one takes it away.
  int winding = 0;
  for (const Edge& e : edges) {
    const AcGePoint2d& a = e.start;
    const AcGePoint2d& b = e.end;
    const double side = (b - a).crossProduct(p - a);
    if (a.y <= p.y) {
      if (b.y > p.y && side > 0.0) ++winding;
    } else if (b.y <= p.y && side < 0.0) {
      --winding;
    }
    if (e.isArc && p.distanceTo(e.center) < e.radius) {
      // The segment lies on the side of the chord away from the centre for
      // a minor arc and towards it for a major one: on the arc's middle.
      const double mid = e.startAngle + 0.5 * e.sweep;
      const AcGePoint2d arcMid = e.center + AcGeVector2d(std::cos(mid), std::sin(mid)) * e.radius;
      const double midSide = (b - a).crossProduct(arcMid - a);
      if ((side > 0.0) == (midSide > 0.0) && side != 0.0) winding += e.sweep > 0.0 ? 1 : -1;
    }
  }
  return winding;
}

}  // namespace standin::modeler::internal
