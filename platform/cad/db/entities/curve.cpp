// AcDbCurve: the parameter, distance and area protocol over the curve's
// geometry pieces.
#include "cad/db/entities/curve.h"

#include <cmath>

#include "cad/db/internal/curve_geometry.h"
#include "cad/ge/planarity.h"

ACRX_NO_CONS_DEFINE_MEMBERS(AcDbCurve, AcDbEntity)

using standin::internal::CurveGeometry;

AcDbCurve::~AcDbCurve() = default;

namespace {
constexpr double kParamTol = 1e-10;
}

bool AcDbCurve::isClosed() const {
  CurveGeometry g;
  if (!buildGeometry(g) || g.empty()) return false;
  return g.pointAt(g.start()).isEqualTo(g.pointAt(g.end()));
}

bool AcDbCurve::isPeriodic() const { return false; }

Acad::ErrorStatus AcDbCurve::getStartParam(double& param) const {
  CurveGeometry g;
  if (!buildGeometry(g) || g.empty()) return Acad::eDegenerateGeometry;
  param = g.start();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbCurve::getEndParam(double& param) const {
  CurveGeometry g;
  if (!buildGeometry(g) || g.empty()) return Acad::eDegenerateGeometry;
  param = g.end();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbCurve::getStartPoint(AcGePoint3d& point) const {
  double param = 0.0;
  if (Acad::ErrorStatus es = getStartParam(param); es != Acad::eOk) return es;
  return getPointAtParam(param, point);
}

Acad::ErrorStatus AcDbCurve::getEndPoint(AcGePoint3d& point) const {
  double param = 0.0;
  if (Acad::ErrorStatus es = getEndParam(param); es != Acad::eOk) return es;
  return getPointAtParam(param, point);
}

Acad::ErrorStatus AcDbCurve::getPointAtParam(double param, AcGePoint3d& point) const {
  CurveGeometry g;
  if (!buildGeometry(g) || g.empty()) return Acad::eDegenerateGeometry;
  if (g.find(param) < 0) return Acad::eInvalidInput;
  point = g.pointAt(param);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbCurve::getParamAtPoint(const AcGePoint3d& point, double& param) const {
  CurveGeometry g;
  if (!buildGeometry(g) || g.empty()) return Acad::eDegenerateGeometry;
  double found = 0.0;
  const AcGePoint3d on = g.closest(point, found);
  if (on.distanceTo(point) > 1e-6) return Acad::eInvalidInput;
  param = found;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbCurve::getDistAtParam(double param, double& dist) const {
  CurveGeometry g;
  if (!buildGeometry(g) || g.empty()) return Acad::eDegenerateGeometry;
  if (g.find(param) < 0) return Acad::eInvalidInput;
  dist = g.distAt(param);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbCurve::getParamAtDist(double dist, double& param) const {
  CurveGeometry g;
  if (!buildGeometry(g) || g.empty()) return Acad::eDegenerateGeometry;
  const double length = g.length();
  if (dist < -kParamTol || dist > length + kParamTol) return Acad::eInvalidInput;
  param = g.paramAtDist(std::fmin(std::fmax(dist, 0.0), length));
  return Acad::eOk;
}

Acad::ErrorStatus AcDbCurve::getDistAtPoint(const AcGePoint3d& point, double& dist) const {
  double param = 0.0;
  if (Acad::ErrorStatus es = getParamAtPoint(point, param); es != Acad::eOk) return es;
  return getDistAtParam(param, dist);
}

Acad::ErrorStatus AcDbCurve::getPointAtDist(double dist, AcGePoint3d& point) const {
  double param = 0.0;
  if (Acad::ErrorStatus es = getParamAtDist(dist, param); es != Acad::eOk) return es;
  return getPointAtParam(param, point);
}

Acad::ErrorStatus AcDbCurve::getFirstDeriv(double param, AcGeVector3d& firstDeriv) const {
  CurveGeometry g;
  if (!buildGeometry(g) || g.empty()) return Acad::eDegenerateGeometry;
  if (g.find(param) < 0) return Acad::eInvalidInput;
  firstDeriv = g.derivAt(param);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbCurve::getClosestPointTo(const AcGePoint3d& givenPoint, AcGePoint3d& pointOnCurve,
                                               bool) const {
  CurveGeometry g;
  if (!buildGeometry(g) || g.empty()) return Acad::eDegenerateGeometry;
  double param = 0.0;
  pointOnCurve = g.closest(givenPoint, param);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbCurve::getArea(double& area) const {
  CurveGeometry g;
  if (!buildGeometry(g) || g.empty()) return Acad::eDegenerateGeometry;
  AcGePlane plane;
  AcDb::Planarity planarity = AcDb::kNonPlanar;
  if (getPlane(plane, planarity) != Acad::eOk || planarity == AcDb::kNonPlanar) return Acad::eNonPlanarEntity;
  area = planarity == AcDb::kLinear ? 0.0 : std::fabs(standin::internal::signed_area(g, plane.normal()));
  return Acad::eOk;
}

Acad::ErrorStatus AcDbCurve::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const {
  CurveGeometry g;
  if (!buildGeometry(g) || g.empty()) return Acad::eDegenerateGeometry;
  AcGePoint3dArray points;
  for (const AcGePoint3d& p : g.samples()) points.append(p);
  AcGePlane found;
  switch (standin::ge::classifyPoints(points, found)) {
    case standin::ge::Planarity::kPlanar:
      planarity = AcDb::kPlanar;
      break;
    case standin::ge::Planarity::kLinear:
      planarity = AcDb::kLinear;
      break;
    case standin::ge::Planarity::kNonPlanar:
      planarity = AcDb::kNonPlanar;
      return Acad::eOk;
  }
  plane = found;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbCurve::getGeomExtents(AcDbExtents& extents) const {
  CurveGeometry g;
  if (!buildGeometry(g) || g.empty()) return Acad::eInvalidExtents;
  AcDbExtents box;
  for (const auto& piece : g.pieces) {
    AcGePoint3d lo, hi;
    piece.curve->orthoBoundBlock().getMinMaxPoints(lo, hi);
    box.addPoint(lo);
    box.addPoint(hi);
  }
  extents = box;
  return Acad::eOk;
}

namespace {

// Subdivides [t0, t1] until the chord lies within tolerance of the curve at
// its middle (and, at the first levels, at its quarters, so that an S-bend
// whose middle sits on the chord is not missed).
void refine(const CurveGeometry& g, double t0, const AcGePoint3d& p0, double t1, const AcGePoint3d& p1,
            double tolerance, int depth, std::vector<AcGePoint3d>& out) {
  const double tm = (t0 + t1) / 2.0;
  const AcGePoint3d pm = g.pointAt(tm);
  const AcGePoint3d chordMid((p0.x + p1.x) / 2, (p0.y + p1.y) / 2, (p0.z + p1.z) / 2);
  bool flat = pm.distanceTo(chordMid) <= tolerance;
  if (flat && depth < 3) {
    const AcGePoint3d q = g.pointAt((t0 + tm) / 2.0);
    const AcGePoint3d chordQ((3 * p0.x + p1.x) / 4, (3 * p0.y + p1.y) / 4, (3 * p0.z + p1.z) / 4);
    flat = q.distanceTo(chordQ) <= tolerance;
  }
  if (flat || depth >= 16) {
    out.push_back(p1);
    return;
  }
  refine(g, t0, p0, tm, pm, tolerance, depth + 1, out);
  refine(g, tm, pm, t1, p1, tolerance, depth + 1, out);
}

}  // namespace

std::vector<AcGePoint3d> AcDbCurve::standinDisplayPoints(double tolerance) const {
  std::vector<AcGePoint3d> points;
  CurveGeometry g;
  if (!buildGeometry(g) || g.empty()) return points;
  if (!(tolerance > 0.0)) tolerance = 1e-9;
  for (const CurveGeometry::Piece& piece : g.pieces) {
    // Four spans a piece to start with: a full circle is never taken for
    // its chord.
    constexpr int kSpans = 4;
    AcGePoint3d previous = g.pointAt(piece.dbStart);
    if (points.empty()) points.push_back(previous);
    for (int i = 1; i <= kSpans; ++i) {
      const double t0 = piece.dbStart + (piece.dbEnd - piece.dbStart) * (i - 1) / kSpans;
      const double t1 = piece.dbStart + (piece.dbEnd - piece.dbStart) * i / kSpans;
      // The piece's end comes from the piece itself, not from the next one.
      const AcGePoint3d end = i == kSpans ? piece.curve->evalPoint(piece.geEnd) : g.pointAt(t1);
      refine(g, t0, previous, t1, end, tolerance, 0, points);
      previous = end;
    }
  }
  return points;
}

void AcDbCurve::standinOutline(standin::EntityOutline& outline) const {
  CurveGeometry g;
  if (!buildGeometry(g) || g.empty()) return;
  outline.addPath(g.samples(), false);
}
