// Building, checking and normalising planar profiles.
#include "cad/modeler/profile.h"

#include "cad/modeler/internal/area_moments.h"
#include "cad/modeler/internal/edge.h"

#include "cad/ge/circ_arc2d.h"
#include "cad/ge/composite_curve2d.h"
#include "cad/ge/line_seg2d.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace standin::modeler {
namespace {

using internal::Edge;

bool is_finite(const ProfileLoop& loop) {
  for (const ProfileVertex& v : loop)
    if (!std::isfinite(v.point.x) || !std::isfinite(v.point.y) || !std::isfinite(v.bulge)) return false;
  return true;
}

// The distance below which two points of the profile are one: 1e-10, or a
// relative 1e-12 of the largest coordinate, so rounding in far-off drawings
// does not split a vertex.
double profile_tolerance(const Profile& profile) {
  double magnitude = 0.0;
  auto visit = [&](const ProfileLoop& loop) {
    for (const ProfileVertex& v : loop) magnitude = std::max({magnitude, std::fabs(v.point.x), std::fabs(v.point.y)});
  };
  visit(profile.outer);
  for (const ProfileLoop& hole : profile.holes) visit(hole);
  return std::max(1e-10, 1e-12 * magnitude);
}

ProfileLoop without_zero_edges(const ProfileLoop& loop, double eps) {
  ProfileLoop result;
  const size_t n = loop.size();
  for (size_t i = 0; i < n; ++i) {
    if (n > 1 && loop[i].point.distanceTo(loop[(i + 1) % n].point) <= eps) continue;
    result.push_back(loop[i]);
  }
  return result;
}

ProfileLoop reversed(const ProfileLoop& loop) {
  // Vertex k of the reversed loop is vertex (n - k) mod n, and its edge is
  // the old edge into that vertex run backwards.
  const size_t n = loop.size();
  ProfileLoop result(n);
  for (size_t k = 0; k < n; ++k) {
    result[k].point = loop[(n - k) % n].point;
    result[k].bulge = -loop[(2 * n - k - 1) % n].bulge;
  }
  return result;
}

// Every vertex, and the middle of every arc, within a few tolerances of the
// line through the vertex farthest from the first: a loop that encloses
// nothing because it has no width, not because its lobes cancel.
bool is_flat(const ProfileLoop& loop, double eps) {
  std::vector<AcGePoint2d> points;
  for (const Edge& e : internal::loop_edges(loop, eps)) {
    points.push_back(e.start);
    if (e.isArc) {
      const double mid = e.startAngle + 0.5 * e.sweep;
      points.push_back(e.center + AcGeVector2d(std::cos(mid), std::sin(mid)) * e.radius);
    }
  }
  AcGePoint2d far = points.front();
  for (const AcGePoint2d& p : points)
    if (p.distanceTo(points.front()) > far.distanceTo(points.front())) far = p;
  const AcGeVector2d d = far - points.front();
  const double len = d.length();
  if (!(len > 0.0)) return true;
  for (const AcGePoint2d& p : points)
    if (std::fabs(d.crossProduct(p - points.front())) / len > 8.0 * eps) return false;
  return true;
}

double signed_area(const ProfileLoop& loop) {
  return internal::loop_moments(loop, loop.front().point).a;
}

// A point on the loop that lies on no chord line of the other loop's edges,
// where the winding number could not tell the sides apart.
AcGePoint2d probe_point(const std::vector<Edge>& loop, const std::vector<Edge>& other, double eps) {
  std::vector<AcGePoint2d> candidates;
  for (const Edge& e : loop) {
    candidates.push_back(e.start);
    if (e.isArc) {
      const double mid = e.startAngle + 0.5 * e.sweep;
      candidates.push_back(e.center + AcGeVector2d(std::cos(mid), std::sin(mid)) * e.radius);
    } else {
      candidates.push_back(e.start + (e.end - e.start) * 0.5);
    }
  }
  for (const AcGePoint2d& p : candidates) {
    bool onChord = false;
    for (const Edge& e : other) {
      const AcGeVector2d d = e.end - e.start;
      const double len = d.length();
      if (!(len > 0.0)) continue;
      const double t = (p - e.start).dotProduct(d) / (len * len);
      if (t >= -1e-9 && t <= 1.0 + 1e-9 && std::fabs(d.crossProduct(p - e.start)) / len <= 4.0 * eps) {
        onChord = true;
        break;
      }
    }
    if (!onChord) return p;
  }
  return candidates.front();
}

void append_curve(const AcGeCurve2d* curve, std::vector<const AcGeCurve2d*>& flat, bool& ok) {
  if (curve == nullptr) {
    ok = false;
    return;
  }
  if (curve->isKindOf(AcGe::kCompositeCrv2d)) {
    AcGeVoidPointerArray pieces;
    static_cast<const AcGeCompositeCurve2d*>(curve)->getCurveList(pieces);
    for (void* piece : pieces) append_curve(static_cast<const AcGeCurve2d*>(piece), flat, ok);
    return;
  }
  flat.push_back(curve);
}

}  // namespace

ProfileLoop circleLoop(const AcGePoint2d& center, double radius) {
  return {{center + AcGeVector2d(radius, 0.0), 1.0}, {center - AcGeVector2d(radius, 0.0), 1.0}};
}

Acad::ErrorStatus loopFromCurves(const std::vector<const AcGeCurve2d*>& curves, ProfileLoop& loop) {
  std::vector<const AcGeCurve2d*> flat;
  bool ok = true;
  for (const AcGeCurve2d* curve : curves) append_curve(curve, flat, ok);
  if (!ok || flat.empty()) return Acad::eInvalidInput;

  ProfileLoop result;
  std::vector<AcGePoint2d> starts;
  std::vector<AcGePoint2d> ends;
  double magnitude = 0.0;
  for (const AcGeCurve2d* curve : flat) {
    AcGePoint2d start;
    AcGePoint2d end;
    if (curve->isKindOf(AcGe::kLineSeg2d)) {
      const auto* line = static_cast<const AcGeLineSeg2d*>(curve);
      start = line->startPoint();
      end = line->endPoint();
      result.push_back({start, 0.0});
    } else if (curve->isKindOf(AcGe::kCircArc2d)) {
      const auto* arc = static_cast<const AcGeCircArc2d*>(curve);
      if (!(arc->radius() > 0.0) || !std::isfinite(arc->radius())) return Acad::eInvalidInput;
      const double sweep = arc->endAng() - arc->startAng();
      const double sense = arc->isClockWise() ? -1.0 : 1.0;
      start = arc->startPoint();
      end = arc->endPoint();
      if (sweep >= 2.0 * std::numbers::pi * (1.0 - 1e-12)) {
        // A whole circle is two half arcs.
        result.push_back({start, sense});
        result.push_back({arc->evalPoint(arc->startAng() + std::numbers::pi), sense});
        end = start;
      } else {
        result.push_back({start, sense * std::tan(sweep / 4.0)});
      }
    } else {
      return Acad::eInvalidInput;
    }
    for (const AcGePoint2d& p : {start, end}) {
      if (!std::isfinite(p.x) || !std::isfinite(p.y)) return Acad::eInvalidInput;
      magnitude = std::max({magnitude, std::fabs(p.x), std::fabs(p.y)});
    }
    starts.push_back(start);
    ends.push_back(end);
  }
  double size = 0.0;
  for (const AcGePoint2d& p : starts) size = std::max(size, p.distanceTo(starts.front()));
  const double tol = std::max({AcGeContext::gTol.equalPoint(), 1e-9 * size, 1e-12 * magnitude});
  for (size_t i = 0; i < flat.size(); ++i) {
    if (ends[i].distanceTo(starts[(i + 1) % flat.size()]) > tol) return Acad::eInvalidInput;  // open
  }
  loop = std::move(result);
  return Acad::eOk;
}

Acad::ErrorStatus loopFromCurves(const AcGeVoidPointerArray& curves, ProfileLoop& loop) {
  std::vector<const AcGeCurve2d*> list;
  for (void* entry : curves) list.push_back(static_cast<const AcGeCurve2d*>(entry));
  return loopFromCurves(list, loop);
}

Acad::ErrorStatus normalizeProfile(const Profile& profile, Profile& result) {
  if (!is_finite(profile.outer)) return Acad::eInvalidInput;
  for (const ProfileLoop& hole : profile.holes)
    if (!is_finite(hole)) return Acad::eInvalidInput;
  const double eps = profile_tolerance(profile);

  std::vector<ProfileLoop> loops;
  loops.push_back(without_zero_edges(profile.outer, eps));
  for (const ProfileLoop& hole : profile.holes) loops.push_back(without_zero_edges(hole, eps));
  for (const ProfileLoop& loop : loops) {
    if (loop.size() < 2) return Acad::eDegenerateGeometry;
    // A loop thinner than the tolerance on average encloses nothing; unless
    // it is flat too, its parts cancel because it crosses itself.
    if (!(std::fabs(signed_area(loop)) > eps * internal::loop_perimeter(loop)))
      return is_flat(loop, eps) ? Acad::eDegenerateGeometry : Acad::eInvalidInput;
  }

  // No edge may meet another except where adjacent edges share a vertex.
  std::vector<std::vector<Edge>> edges;
  for (const ProfileLoop& loop : loops) edges.push_back(internal::loop_edges(loop, eps));
  for (size_t la = 0; la < edges.size(); ++la) {
    for (size_t lb = la; lb < edges.size(); ++lb) {
      for (size_t i = 0; i < edges[la].size(); ++i) {
        for (size_t j = (la == lb ? i + 1 : 0); j < edges[lb].size(); ++j) {
          std::vector<AcGePoint2d> shared;
          if (la == lb) {
            const size_t n = edges[la].size();
            if (j == i + 1) shared.push_back(edges[la][j].start);
            if (i == 0 && j == n - 1) shared.push_back(edges[la][i].start);
          }
          if (internal::edges_intersect(edges[la][i], edges[lb][j], shared, eps)) return Acad::eInvalidInput;
        }
      }
    }
  }

  // Outer counter-clockwise, holes clockwise.
  if (signed_area(loops[0]) < 0.0) {
    loops[0] = reversed(loops[0]);
    edges[0] = internal::loop_edges(loops[0], eps);
  }
  for (size_t h = 1; h < loops.size(); ++h) {
    if (signed_area(loops[h]) > 0.0) {
      loops[h] = reversed(loops[h]);
      edges[h] = internal::loop_edges(loops[h], eps);
    }
  }
  // With no crossings, one point of a loop decides which side of another
  // the whole loop lies on.
  for (size_t h = 1; h < loops.size(); ++h) {
    if (internal::winding_number(edges[0], probe_point(edges[h], edges[0], eps)) == 0) return Acad::eInvalidInput;
    for (size_t k = 1; k < loops.size(); ++k) {
      if (k == h) continue;
      if (internal::winding_number(edges[k], probe_point(edges[h], edges[k], eps)) != 0) return Acad::eInvalidInput;
    }
  }

  Profile normalized;
  normalized.outer = std::move(loops[0]);
  for (size_t h = 1; h < loops.size(); ++h) normalized.holes.push_back(std::move(loops[h]));
  result = std::move(normalized);
  return Acad::eOk;
}

}  // namespace standin::modeler
