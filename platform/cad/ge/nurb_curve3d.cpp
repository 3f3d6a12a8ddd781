// Space NURBS curves over the shared de Boor evaluator. Length, area of
// planar splines (exact for polynomial ones) and nearest points use the
// numeric fallbacks, split at the knots.
#include "cad/ge/nurb_curve3d.h"

#include "cad/ge/internal/nurbs.h"
#include "cad/ge/matrix3d.h"
#include "cad/ge/planarity.h"
#include "cad/ge/plane.h"

// Keeps a space spline as one form object of weighted control points (x*w, y*w, z*w, w) plus
// knots, and builds, moves, evaluates and classifies the curve through it. Constructors hand the
// definition to build_form, and a refused one leaves a form without points, which the planarity
// and linearity tests check for first. Those tests work on the Cartesian control points rather
// than on samples of the curve. Copies own separate forms, so changes to one curve do not reach
// another.
struct AcGeNurbCurve3d::Form : standin::internal::NurbsForm<3> {};

namespace {

using Form3 = standin::internal::NurbsForm<3>;

// The form receives the weights apart from the points and gets an empty vector when there are
// none, so callers have to match the two counts beforehand.
void build_form(Form3& form, int degree, const AcGeKnotVector& knots, const AcGePoint3dArray& controlPoints,
                const AcGeDoubleArray* weights, bool periodic) {
  std::vector<double> k(knots.getDoubleArray().begin(), knots.getDoubleArray().end());
  std::vector<Form3::Cartesian> points;
  for (const AcGePoint3d& p : controlPoints) points.push_back({p.x, p.y, p.z});
  std::vector<double> w;
  if (weights != nullptr) w.assign(weights->begin(), weights->end());
  form.build(degree, k, points, w, periodic);
}

}  // namespace

AcGeNurbCurve3d::AcGeNurbCurve3d() : m_form(std::make_unique<Form>()) {}

AcGeNurbCurve3d::AcGeNurbCurve3d(int degree, const AcGeKnotVector& knots, const AcGePoint3dArray& controlPoints,
                                 Adesk::Boolean isPeriodic)
    : m_form(std::make_unique<Form>()) {
  build_form(*m_form, degree, knots, controlPoints, nullptr, isPeriodic);
}

AcGeNurbCurve3d::AcGeNurbCurve3d(int degree, const AcGeKnotVector& knots, const AcGePoint3dArray& controlPoints,
                                 const AcGeDoubleArray& weights, Adesk::Boolean isPeriodic)
    : m_form(std::make_unique<Form>()) {
  // With 4 points and 3 weights nothing is built, and numControlPoints() returning 0 is how the
  // caller finds out.
  if (weights.length() != controlPoints.length()) return;  // stays empty
  build_form(*m_form, degree, knots, controlPoints, &weights, isPeriodic);
}

AcGeNurbCurve3d::AcGeNurbCurve3d(const AcGeNurbCurve3d& other)
    : AcGeCurve3d(other), m_form(std::make_unique<Form>(*other.m_form)) {}

AcGeNurbCurve3d& AcGeNurbCurve3d::operator=(const AcGeNurbCurve3d& other) {
  // The existing Form is overwritten in place, so m_form keeps its address; self-assignment is
  // skipped.
  if (this != &other) *m_form = *other.m_form;
  return *this;
}

AcGeNurbCurve3d::~AcGeNurbCurve3d() = default;

AcGeEntity3d& AcGeNurbCurve3d::transformBy(const AcGeMatrix3d& matrix) {
  for (auto& h : m_form->points) {
    // Division by the weight recovers the real position, which the matrix needs for its
    // translation to have the right size. The weights in h[3] stay as they are, so a rational
    // curve keeps its shape under an affine map.
    AcGePoint3d p(h[0] / h[3], h[1] / h[3], h[2] / h[3]);
    p.transformBy(matrix);
    h[0] = p.x * h[3];
    h[1] = p.y * h[3];
    h[2] = p.z * h[3];
  }
  return *this;
}

int AcGeNurbCurve3d::degree() const { return m_form->degree; }

int AcGeNurbCurve3d::numKnots() const { return static_cast<int>(m_form->knots.size()); }

double AcGeNurbCurve3d::knotAt(int index) const { return m_form->knots.at(static_cast<size_t>(index)); }

AcGeKnotVector AcGeNurbCurve3d::knots() const {
  return AcGeKnotVector(static_cast<int>(m_form->knots.size()), m_form->knots.data());
}

// Counts stored points, which can exceed those passed in. A periodic cubic given 5 points and 6
// knots is unwrapped to 8 points, the last 3 repeating the first 3.
int AcGeNurbCurve3d::numControlPoints() const { return static_cast<int>(m_form->points.size()); }

AcGePoint3d AcGeNurbCurve3d::controlPointAt(int index) const {
  const auto& h = m_form->points.at(static_cast<size_t>(index));
  return {h[0] / h[3], h[1] / h[3], h[2] / h[3]};
}

// Replaces whatever the array held; an empty curve therefore hands back an empty array.
void AcGeNurbCurve3d::getControlPoints(AcGePoint3dArray& controlPoints) const {
  controlPoints.removeAll();
  for (int i = 0; i < numControlPoints(); ++i) controlPoints.append(controlPointAt(i));
}

Adesk::Boolean AcGeNurbCurve3d::isRational() const { return m_form->rational; }

double AcGeNurbCurve3d::weightAt(int index) const { return m_form->points.at(static_cast<size_t>(index))[3]; }

void AcGeNurbCurve3d::getWeights(AcGeDoubleArray& weights) const {
  weights.removeAll();
  for (const auto& h : m_form->points) weights.append(h[3]);
}

void AcGeNurbCurve3d::getInterval(AcGeInterval& interval) const { interval.set(m_form->lo(), m_form->hi()); }

AcGePoint3d AcGeNurbCurve3d::evalPoint(double param) const {
  std::vector<Form3::Cartesian> out;
  m_form->eval(param, 0, out);
  return {out[0][0], out[0][1], out[0][2]};
}

AcGePoint3d AcGeNurbCurve3d::evalPoint(double param, int numDeriv, AcGeVector3dArray& derivArray) const {
  std::vector<Form3::Cartesian> out;
  m_form->eval(param, numDeriv, out);
  // The array must have its length before the loop indexes it. With numDeriv 2, slot 0 receives
  // the first derivative and slot 1 the second, while the point is only returned.
  derivArray.setLogicalLength(numDeriv > 0 ? numDeriv : 0);
  for (int k = 1; k <= numDeriv; ++k) {
    const auto& d = out[static_cast<size_t>(k)];
    derivArray[k - 1].set(d[0], d[1], d[2]);
  }
  return {out[0][0], out[0][1], out[0][2]};
}

Adesk::Boolean AcGeNurbCurve3d::isPeriodic(double& period) const {
  // The stored flag alone is not enough, as the ends must also meet. For a parameter range from 2
  // to 7 the period is 5.
  if (!m_form->periodic || m_form->isEmpty() || !isClosed()) return Adesk::kFalse;
  period = m_form->hi() - m_form->lo();
  return Adesk::kTrue;
}

Adesk::Boolean AcGeNurbCurve3d::isPlanar(AcGePlane& plane, const AcGeTol& tol) const {
  if (m_form->isEmpty()) return Adesk::kFalse;
  AcGePoint3dArray points;
  getControlPoints(points);
  // With positive weights each curve point is a weighted average of control points, so a plane
  // holding them all holds the curve. Points on one line classify as kLinear and give false here,
  // since a line does not fix a single plane.
  return standin::ge::classifyPoints(points, plane, tol) == standin::ge::Planarity::kPlanar;
}

Adesk::Boolean AcGeNurbCurve3d::isLinear(const AcGeTol& tol) const {
  if (m_form->isEmpty()) return Adesk::kFalse;
  AcGePoint3dArray points;
  getControlPoints(points);
  // Scratch argument that classifyPoints requires; its value is not used.
  AcGePlane plane;
  return standin::ge::classifyPoints(points, plane, tol) == standin::ge::Planarity::kLinear;
}

AcGeCurve3d& AcGeNurbCurve3d::reverseParam() {
  // Reverses the stored form in place, so knots and control points read by index afterwards are
  // those of the reversed curve.
  m_form->reverse();
  return *this;
}

std::vector<double> AcGeNurbCurve3d::smoothBreaks() const { return m_form->interiorKnots(); }
