// AcDbSpline.
#include "cad/db/entities/spline.h"

#include "cad/db/dxf_filer.h"
#include "cad/db/internal/curve_geometry.h"
#include "cad/db/internal/ocs.h"
#include "cad/ge/knot_vector.h"
#include "cad/ge/nurb_curve3d.h"

// Stores a NURBS curve as plain arrays and turns it into evaluable geometry on request. Control
// data enters through setNurbsData, which checks it before storing anything; the constructor and
// the DXF reader both use it. buildGeometry makes a curve from the stored control data, and the
// parameter queries are left to AcDbCurve. Fit points are kept beside the control points and do
// not shape the built curve.
ACRX_DXF_DEFINE_MEMBERS(AcDbSpline, AcDbCurve, "SPLINE", "")

AcDbSpline::AcDbSpline() = default;
AcDbSpline::AcDbSpline(int degree, bool rational, bool closed, bool periodic, const AcGePoint3dArray& controlPoints,
                       const AcGeDoubleArray& knots, const AcGeDoubleArray& weights, double controlPtTol,
                       double knotTol) {
  setNurbsData(degree, rational, closed, periodic, controlPoints, knots, weights, controlPtTol, knotTol);
}
AcDbSpline::~AcDbSpline() = default;

// All checks come before the first assignment, so refused data leaves the spline as it was.
Acad::ErrorStatus AcDbSpline::setNurbsData(int degree, bool rational, bool closed, bool periodic,
                                           const AcGePoint3dArray& controlPoints, const AcGeDoubleArray& knots,
                                           const AcGeDoubleArray& weights, double controlPtTol, double knotTol) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  const int n = controlPoints.length();
  // A curve of degree d needs at least d + 1 control points: a cubic needs 4.
  if (degree < 1 || degree > 11 || n < degree + 1) return Acad::eInvalidInput;
  // Two knot layouts are accepted. For 6 control points of degree 3 the full vector has 6 + 3 + 1
  // = 10 knots; a periodic spline may instead give one period, 7 knots. Either way the vector is
  // not empty, which the first() and last() calls below rely on.
  if (knots.length() != n + degree + 1 && !(periodic && knots.length() == n + 1)) return Acad::eInvalidInput;
  // Repeated knots are allowed, only a decrease is refused; the next check then rules out a vector
  // whose knots are all equal and so spans no range.
  for (int i = 1; i < knots.length(); ++i)
    if (knots[i] < knots[i - 1]) return Acad::eInvalidInput;
  if (knots.last() <= knots.first()) return Acad::eInvalidInput;
  if (rational) {
    if (weights.length() != n) return Acad::eInvalidInput;
    // Zero, negative and NaN weights are all refused, since the curve divides by a weighted sum.
    for (double w : weights)
      if (!(w > 0.0)) return Acad::eInvalidInput;
  }
  m_degree = degree;
  m_rational = rational;
  m_closed = closed;
  m_periodic = periodic;
  m_controlPoints = controlPoints;
  m_knots = knots;
  // Weights passed with a non-rational spline are dropped, so m_weights is either empty or as long
  // as the control points.
  m_weights = rational ? weights : AcGeDoubleArray();
  m_controlPtTol = controlPtTol;
  m_knotTol = knotTol;
  return Acad::eOk;
}

// Succeeds for an empty spline too, with empty arrays. Check rational before indexing weights,
// which come back empty otherwise.
Acad::ErrorStatus AcDbSpline::getNurbsData(int& degree, bool& rational, bool& closed, bool& periodic,
                                           AcGePoint3dArray& controlPoints, AcGeDoubleArray& knots,
                                           AcGeDoubleArray& weights, double& controlPtTol, double& knotTol) const {
  degree = m_degree;
  rational = m_rational;
  closed = m_closed;
  periodic = m_periodic;
  controlPoints = m_controlPoints;
  knots = m_knots;
  weights = m_weights;
  controlPtTol = m_controlPtTol;
  knotTol = m_knotTol;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::getControlPointAt(int index, AcGePoint3d& point) const {
  if (index < 0 || index >= m_controlPoints.length()) return Acad::eInvalidIndex;
  point = m_controlPoints[index];
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::getFitPointAt(int index, AcGePoint3d& point) const {
  if (index < 0 || index >= m_fitPoints.length()) return Acad::eInvalidIndex;
  point = m_fitPoints[index];
  return Acad::eOk;
}

// Replaces the fit data only; control points, knots and the stored degree stay as they are.
Acad::ErrorStatus AcDbSpline::setFitData(const AcGePoint3dArray& fitPoints, int degree, double fitTolerance,
                                         const AcGeVector3d& startTangent, const AcGeVector3d& endTangent) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (degree < 1 || degree > 11) return Acad::eInvalidInput;
  m_fitPoints = fitPoints;
  m_fitTol = fitTolerance;
  m_startTangent = startTangent;
  m_endTangent = endTangent;
  return Acad::eOk;
}

bool AcDbSpline::buildGeometry(standin::internal::CurveGeometry& geometry) const {
  // A spline holding only fit points has no control points and so yields no geometry.
  if (m_controlPoints.isEmpty()) return false;
  const AcGeKnotVector knots(m_knots);
  // Tells the curve which of setNurbsData's two knot layouts it gets. The periodic flag alone is
  // not enough, because a periodic spline may also carry the full vector.
  const bool onePeriod = m_periodic && m_knots.length() == m_controlPoints.length() + 1;
  AcGeNurbCurve3d* curve = m_rational ? new AcGeNurbCurve3d(m_degree, knots, m_controlPoints, m_weights, onePeriod)
                                      : new AcGeNurbCurve3d(m_degree, knots, m_controlPoints, onePeriod);
  // The parameter range is asked of the finished curve and not taken from the first and last
  // knots, which in a full unclamped vector lie outside the valid range.
  AcGeInterval range;
  curve->getInterval(range);
  geometry.add(curve, range.lowerBound(), range.upperBound());
  return true;
}

// This and the next three queries add no parameter mapping of their own and pass straight to
// AcDbCurve.
Acad::ErrorStatus AcDbSpline::getStartParam(double& param) const { return AcDbCurve::getStartParam(param); }
Acad::ErrorStatus AcDbSpline::getEndParam(double& param) const { return AcDbCurve::getEndParam(param); }
Acad::ErrorStatus AcDbSpline::getPointAtParam(double param, AcGePoint3d& point) const {
  return AcDbCurve::getPointAtParam(param, point);
}
Acad::ErrorStatus AcDbSpline::getFirstDeriv(double param, AcGeVector3d& firstDeriv) const {
  return AcDbCurve::getFirstDeriv(param, firstDeriv);
}

Acad::ErrorStatus AcDbSpline::transformBy(const AcGeMatrix3d& xform) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  // Moving the control points moves the whole curve under an affine map, so knots and weights need
  // no change.
  for (AcGePoint3d& p : m_controlPoints) p.transformBy(xform);
  for (AcGePoint3d& p : m_fitPoints) p.transformBy(xform);
  m_startTangent.transformBy(xform);
  m_endTangent.transformBy(xform);
  AcGeVector3d n = m_normal;
  n.transformBy(xform);
  // A matrix that flattens the normal to zero length leaves no direction to normalise, so the old
  // normal is kept.
  if (!n.isZeroLength()) m_normal = n.normal();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::dxfOutFields(AcDbDxfFiler* filer) const {
  AcDbCurve::dxfOutFields(filer);
  filer->writeSubclassMarker("AcDbSpline");
  AcGePlane plane;
  AcDb::Planarity planarity = AcDb::kNonPlanar;
  const bool planar = getPlane(plane, planarity) == Acad::eOk && planarity != AcDb::kNonPlanar;
  // A straight spline lies in many planes, so the stored normal is written for it; a truly planar
  // one gives the normal of its own plane.
  if (planar) filer->writeVector3d(210, planarity == AcDb::kPlanar ? plane.normal() : m_normal);
  // A closed, rational, planar spline gives 1 + 4 + 8 = 13. A straight one counts as planar as
  // well, so it carries both 8 and 16.
  const int flags = (m_closed ? 1 : 0) | (m_periodic ? 2 : 0) | (m_rational ? 4 : 0) | (planar ? 8 : 0) |
                    (planarity == AcDb::kLinear ? 16 : 0);
  filer->writeInt16(70, static_cast<Adesk::Int16>(flags));
  filer->writeInt16(71, static_cast<Adesk::Int16>(m_degree));
  filer->writeInt16(72, static_cast<Adesk::Int16>(m_knots.length()));
  filer->writeInt16(73, static_cast<Adesk::Int16>(m_controlPoints.length()));
  filer->writeInt16(74, static_cast<Adesk::Int16>(m_fitPoints.length()));
  // A tolerance that is zero or negative is written as 1e-10, so reading the drawing back gives
  // 1e-10 and not the stored value.
  filer->writeDouble(42, m_knotTol > 0.0 ? m_knotTol : 1e-10);
  filer->writeDouble(43, m_controlPtTol > 0.0 ? m_controlPtTol : 1e-10);
  filer->writeDouble(44, m_fitTol > 0.0 ? m_fitTol : 1e-10);
  for (double k : m_knots) filer->writeDouble(40, k);
  for (int i = 0; i < m_controlPoints.length(); ++i) {
    filer->writePoint3d(10, m_controlPoints[i]);
    // Each weight directly follows its point. The reader collects points and weights in separate
    // arrays, so only the order within each group code matters to it.
    if (m_rational) filer->writeDouble(41, m_weights[i]);
  }
  for (const AcGePoint3d& p : m_fitPoints) filer->writePoint3d(11, p);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::dxfInFields(AcDbDxfFiler* filer) {
  if (Acad::ErrorStatus es = AcDbCurve::dxfInFields(filer); es != Acad::eOk) return es;
  if (!filer->atSubclassData("AcDbSpline")) return Acad::eBadDxfSequence;
  // The degree stays 3 when group 71 is absent.
  int flags = 0, degree = 3;
  AcGePoint3dArray points, fit;
  AcGeDoubleArray knots, weights;
  resbuf rb;
  // Point, knot and weight lists grow as their groups arrive, so the counts in 72 to 74 fall to
  // the default case. Tolerances and the normal go straight into the members and stay changed even
  // if the data is refused later.
  while (filer->readResBuf(&rb) == Acad::eOk) {
    switch (rb.restype) {
      case 70: flags = rb.resval.rint; break;
      case 71: degree = rb.resval.rint; break;
      case 40: knots.append(rb.resval.rreal); break;
      case 41: weights.append(rb.resval.rreal); break;
      case 10: points.append(standin::internal::point_of(rb)); break;
      case 11: fit.append(standin::internal::point_of(rb)); break;
      case 42: m_knotTol = rb.resval.rreal; break;
      case 43: m_controlPtTol = rb.resval.rreal; break;
      case 44: m_fitTol = rb.resval.rreal; break;
      case 210: standin::internal::take_normal(rb, m_normal); break;
      default: break;
    }
  }
  m_fitPoints = fit;
  // Fit points alone are enough to succeed, and the control data is then left as it was; with
  // neither kind of point the input is refused.
  if (points.isEmpty()) return fit.isEmpty() ? Acad::eInvalidInput : Acad::eOk;
  // The rational flag counts only with one weight per point: 4 points with 3 weights are read as
  // non-rational, and the weights are dropped.
  const bool rational = (flags & 4) != 0 && weights.length() == points.length();
  return setNurbsData(degree, rational, (flags & 1) != 0, (flags & 2) != 0, points, knots, weights, m_controlPtTol,
                      m_knotTol);
}
