// Measures of database curves over the geometry library's pieces.
#include "cad/db/internal/curve_geometry.h"

#include <cmath>
#include <limits>

#include "cad/ge/circ_arc3d.h"
#include "cad/ge/line_seg3d.h"

namespace standin::internal {

namespace {
constexpr double kParamTol = 1e-10;

// 10-point Gauss-Legendre nodes and weights on [-1, 1].
constexpr double kNodes[5] = {0.1488743389816312, 0.4333953941292472, 0.6794095682990244, 0.8650633666889845,
                              0.9739065285171717};
constexpr double kWeights[5] = {0.2955242247147529, 0.2692667193099963, 0.2190863625159820, 0.1494513491505806,
                                0.0666713443086881};

template <class F>
double gauss(F f, double a, double b, int subdivisions) {
  double total = 0.0;
  const double h = (b - a) / subdivisions;
  for (int s = 0; s < subdivisions; ++s) {
    const double lo = a + s * h;
    const double mid = lo + h / 2.0, half = h / 2.0;
    for (int i = 0; i < 5; ++i) {
      total += kWeights[i] * half * (f(mid - half * kNodes[i]) + f(mid + half * kNodes[i]));
    }
  }
  return total;
}
}  // namespace

void CurveGeometry::add(AcGeCurve3d* curve, double dbStart, double dbEnd) {
  Piece piece;
  piece.curve.reset(curve);
  AcGeInterval range;
  curve->getInterval(range);
  piece.geStart = range.lowerBound();
  piece.geEnd = range.upperBound();
  piece.dbStart = dbStart;
  piece.dbEnd = dbEnd;
  pieces.push_back(std::move(piece));
}

int CurveGeometry::find(double param) const {
  if (pieces.empty()) return -1;
  if (param < start() - kParamTol || param > end() + kParamTol) return -1;
  for (int i = 0; i < static_cast<int>(pieces.size()); ++i)
    if (param < pieces[static_cast<std::size_t>(i)].dbEnd) return i;
  return static_cast<int>(pieces.size()) - 1;
}

double CurveGeometry::rate(int i) const {
  const Piece& p = pieces[static_cast<std::size_t>(i)];
  const double span = p.dbEnd - p.dbStart;
  return span == 0.0 ? 0.0 : (p.geEnd - p.geStart) / span;
}

double CurveGeometry::toGe(int i, double param) const {
  const Piece& p = pieces[static_cast<std::size_t>(i)];
  double g = p.geStart + (param - p.dbStart) * rate(i);
  if (g < p.geStart) g = p.geStart;
  if (g > p.geEnd) g = p.geEnd;
  return g;
}

double CurveGeometry::toDb(int i, double geParam) const {
  const Piece& p = pieces[static_cast<std::size_t>(i)];
  const double r = rate(i);
  return r == 0.0 ? p.dbStart : p.dbStart + (geParam - p.geStart) / r;
}

AcGePoint3d CurveGeometry::pointAt(double param) const {
  const int i = find(param);
  return pieces[static_cast<std::size_t>(i)].curve->evalPoint(toGe(i, param));
}

AcGeVector3d CurveGeometry::derivAt(double param) const {
  const int i = find(param);
  AcGeVector3dArray derivs;
  pieces[static_cast<std::size_t>(i)].curve->evalPoint(toGe(i, param), 1, derivs);
  return derivs.isEmpty() ? AcGeVector3d() : derivs[0] * rate(i);
}

double CurveGeometry::distAt(double param) const {
  double total = 0.0;
  for (int i = 0; i < static_cast<int>(pieces.size()); ++i) {
    const Piece& p = pieces[static_cast<std::size_t>(i)];
    if (param >= p.dbEnd) {
      total += p.curve->length(p.geStart, p.geEnd);
      continue;
    }
    if (param > p.dbStart) total += p.curve->length(p.geStart, toGe(i, param));
    break;
  }
  return total;
}

double CurveGeometry::paramAtDist(double dist) const {
  double walked = 0.0;
  for (int i = 0; i < static_cast<int>(pieces.size()); ++i) {
    const Piece& p = pieces[static_cast<std::size_t>(i)];
    const double len = p.curve->length(p.geStart, p.geEnd);
    if (dist <= walked + len || i + 1 == static_cast<int>(pieces.size())) {
      const double g = p.curve->paramAtLength(p.geStart, dist - walked);
      return toDb(i, g);
    }
    walked += len;
  }
  return end();
}

AcGePoint3d CurveGeometry::closest(const AcGePoint3d& point, double& param) const {
  double best = std::numeric_limits<double>::infinity();
  AcGePoint3d bestPoint;
  for (int i = 0; i < static_cast<int>(pieces.size()); ++i) {
    const Piece& p = pieces[static_cast<std::size_t>(i)];
    const double g = p.curve->paramOf(point);
    const AcGePoint3d on = p.curve->evalPoint(g);
    const double d = on.distanceTo(point);
    if (d < best) {
      best = d;
      bestPoint = on;
      param = toDb(i, g);
    }
  }
  return bestPoint;
}

std::vector<AcGePoint3d> CurveGeometry::samples(int perPiece) const {
  std::vector<AcGePoint3d> points;
  for (const Piece& p : pieces) {
    const bool straight = p.curve->isLinear();
    const int n = straight ? 1 : perPiece;
    for (int k = 0; k < n; ++k) points.push_back(p.curve->evalPoint(p.geStart + (p.geEnd - p.geStart) * k / n));
  }
  if (!pieces.empty()) points.push_back(pieces.back().curve->evalPoint(pieces.back().geEnd));
  return points;
}

double signed_area(const CurveGeometry& geometry, const AcGeVector3d& normal) {
  if (geometry.empty()) return 0.0;
  const AcGePoint3d origin = geometry.pointAt(geometry.start());
  const AcGeVector3d n = normal.normal();
  double twice = 0.0;
  for (const auto& piece : geometry.pieces) {
    const AcGeCurve3d* curve = piece.curve.get();
    auto integrand = [&](double t) {
      AcGeVector3dArray derivs;
      const AcGePoint3d p = curve->evalPoint(t, 1, derivs);
      return (p - origin).crossProduct(derivs[0]).dotProduct(n);
    };
    if (piece.geEnd > piece.geStart) twice += gauss(integrand, piece.geStart, piece.geEnd, curve->isLinear() ? 1 : 16);
  }
  // The closing chord runs through the origin point: it adds nothing.
  return twice / 2.0;
}

AcGeCurve3d* bulge_segment(const AcGePoint3d& start, const AcGePoint3d& end, double bulge,
                           const AcGeVector3d& normal) {
  const double chord = start.distanceTo(end);
  if (bulge == 0.0 || chord == 0.0) return new AcGeLineSeg3d(start, end);
  // The arc through start and end whose included angle is 4 atan(bulge),
  // counter-clockwise about normal for a positive bulge.
  const double included = 4.0 * std::atan(bulge);
  const double radius = chord / (2.0 * std::sin(std::fabs(included) / 2.0));
  const AcGeVector3d n = normal.normal();
  const AcGePoint3d mid = start + (end - start) / 2.0;
  const AcGeVector3d along = (end - start) / chord;
  // The centre lies on the chord's perpendicular bisector, left of the
  // chord for a counter-clockwise arc of less than half a turn (the signed
  // cosine moves it to the other side for a larger arc).
  const AcGeVector3d left = n.crossProduct(along);
  const double offset = radius * std::cos(std::fabs(included) / 2.0);
  const AcGePoint3d center = mid + left * (bulge > 0.0 ? offset : -offset);
  const AcGeVector3d axis = bulge > 0.0 ? n : -n;
  const AcGeVector3d ref = start - center;
  return new AcGeCircArc3d(center, axis, ref, radius, 0.0, std::fabs(included));
}

}  // namespace standin::internal
