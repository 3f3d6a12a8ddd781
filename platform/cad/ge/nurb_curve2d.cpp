// Plane NURBS curves over the shared de Boor evaluator. Length, area
// (exact for polynomial splines, whose area integrand is a polynomial on
// each span) and nearest points use the numeric fallbacks, split at the
// knots.
#include "cad/ge/nurb_curve2d.h"

#include "cad/ge/internal/nurbs.h"
#include "cad/ge/matrix2d.h"

// Turns spline definitions into a stored form object and answers the curve's queries from it. Each
// constructor allocates that form, and since copy operations are declared and no move is, m_form
// is not left null, so the methods dereference it unchecked. Control points are held weighted, as
// (x*w, y*w, w): code that reads points directly has to divide by the last component, while
// evaluation already returns Cartesian values.
struct AcGeNurbCurve2d::Form : standin::internal::NurbsForm<2> {};

namespace {

using Form2 = standin::internal::NurbsForm<2>;

// Unpacks the array classes into plain vectors for the form. A null weights pointer leaves w
// empty, which is how the constructor without weights asks for a polynomial spline.
void build_form(Form2& form, int degree, const AcGeKnotVector& knots, const AcGePoint2dArray& controlPoints,
                const AcGeDoubleArray* weights, bool periodic) {
  std::vector<double> k(knots.getDoubleArray().begin(), knots.getDoubleArray().end());
  std::vector<Form2::Cartesian> points;
  for (const AcGePoint2d& p : controlPoints) points.push_back({p.x, p.y});
  std::vector<double> w;
  if (weights != nullptr) w.assign(weights->begin(), weights->end());
  form.build(degree, k, points, w, periodic);
}

}  // namespace

AcGeNurbCurve2d::AcGeNurbCurve2d() : m_form(std::make_unique<Form>()) {}

AcGeNurbCurve2d::AcGeNurbCurve2d(int degree, const AcGeKnotVector& knots, const AcGePoint2dArray& controlPoints,
                                 Adesk::Boolean isPeriodic)
    : m_form(std::make_unique<Form>()) {
  build_form(*m_form, degree, knots, controlPoints, nullptr, isPeriodic);
}

AcGeNurbCurve2d::AcGeNurbCurve2d(int degree, const AcGeKnotVector& knots, const AcGePoint2dArray& controlPoints,
                                 const AcGeDoubleArray& weights, Adesk::Boolean isPeriodic)
    : m_form(std::make_unique<Form>()) {
  // Must come before build_form: an empty weights array given with control points would otherwise
  // reach build looking just like a polynomial spline.
  if (weights.length() != controlPoints.length()) return;  // stays empty
  build_form(*m_form, degree, knots, controlPoints, &weights, isPeriodic);
}

// Copies the form itself, not the pointer, so transforming or reversing one curve leaves the other
// alone.
AcGeNurbCurve2d::AcGeNurbCurve2d(const AcGeNurbCurve2d& other)
    : AcGeCurve2d(other), m_form(std::make_unique<Form>(*other.m_form)) {}

AcGeNurbCurve2d& AcGeNurbCurve2d::operator=(const AcGeNurbCurve2d& other) {
  if (this != &other) *m_form = *other.m_form;
  return *this;
}

// Defaulted here rather than in the header because unique_ptr needs the complete Form to delete
// it.
AcGeNurbCurve2d::~AcGeNurbCurve2d() = default;

AcGeEntity2d& AcGeNurbCurve2d::transformBy(const AcGeMatrix2d& matrix) {
  for (auto& h : m_form->points) {
    // The translation must act on the Cartesian point, so the weight is divided out and multiplied
    // back in. Stored (4, 6, 2) is the point (2, 3); moved by (1, 0) it becomes (3, 3) and is
    // stored as (6, 6, 2). Adding the offset to the weighted values would give (2.5, 3).
    AcGePoint2d p(h[0] / h[2], h[1] / h[2]);
    p.transformBy(matrix);
    h[0] = p.x * h[2];
    h[1] = p.y * h[2];
  }
  return *this;
}

int AcGeNurbCurve2d::degree() const { return m_form->degree; }

int AcGeNurbCurve2d::numKnots() const { return static_cast<int>(m_form->knots.size()); }

// A negative index becomes a huge size_t, so at() throws for it just as for one past the end.
double AcGeNurbCurve2d::knotAt(int index) const { return m_form->knots.at(static_cast<size_t>(index)); }

AcGeKnotVector AcGeNurbCurve2d::knots() const {
  return AcGeKnotVector(static_cast<int>(m_form->knots.size()), m_form->knots.data());
}

int AcGeNurbCurve2d::numControlPoints() const { return static_cast<int>(m_form->points.size()); }

AcGePoint2d AcGeNurbCurve2d::controlPointAt(int index) const {
  const auto& h = m_form->points.at(static_cast<size_t>(index));
  return {h[0] / h[2], h[1] / h[2]};
}

void AcGeNurbCurve2d::getControlPoints(AcGePoint2dArray& controlPoints) const {
  controlPoints.removeAll();
  for (int i = 0; i < numControlPoints(); ++i) controlPoints.append(controlPointAt(i));
}

Adesk::Boolean AcGeNurbCurve2d::isRational() const { return m_form->rational; }

double AcGeNurbCurve2d::weightAt(int index) const { return m_form->points.at(static_cast<size_t>(index))[2]; }

void AcGeNurbCurve2d::getWeights(AcGeDoubleArray& weights) const {
  weights.removeAll();
  for (const auto& h : m_form->points) weights.append(h[2]);
}

void AcGeNurbCurve2d::getInterval(AcGeInterval& interval) const { interval.set(m_form->lo(), m_form->hi()); }

AcGePoint2d AcGeNurbCurve2d::evalPoint(double param) const {
  std::vector<Form2::Cartesian> out;
  m_form->eval(param, 0, out);
  return {out[0][0], out[0][1]};
}

AcGePoint2d AcGeNurbCurve2d::evalPoint(double param, int numDeriv, AcGeVector2dArray& derivArray) const {
  std::vector<Form2::Cartesian> out;
  m_form->eval(param, numDeriv, out);
  // Sized before the indexed writes below. The k-th derivative goes to slot k - 1, because out[0]
  // is the point itself; a numDeriv of zero or less leaves the array empty.
  derivArray.setLogicalLength(numDeriv > 0 ? numDeriv : 0);
  for (int k = 1; k <= numDeriv; ++k) derivArray[k - 1].set(out[static_cast<size_t>(k)][0], out[static_cast<size_t>(k)][1]);
  return {out[0][0], out[0][1]};
}

Adesk::Boolean AcGeNurbCurve2d::isPeriodic(double& period) const {
  // The period argument is written only on success, so callers must test the result before using
  // it.
  if (!m_form->periodic || m_form->isEmpty() || !isClosed()) return Adesk::kFalse;
  period = m_form->hi() - m_form->lo();
  return Adesk::kTrue;
}

AcGeCurve2d& AcGeNurbCurve2d::reverseParam() {
  m_form->reverse();
  return *this;
}

// Between neighbouring knots the curve is a single polynomial or rational piece; at a knot its
// derivatives may jump, so numeric work has to be split there.
std::vector<double> AcGeNurbCurve2d::smoothBreaks() const { return m_form->interiorKnots(); }
