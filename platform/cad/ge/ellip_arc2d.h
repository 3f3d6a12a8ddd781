// AcGeEllipArc2d, an elliptical arc of the plane. Its parameter t is the
// eccentric angle, measured from the major axis towards the minor axis,
// over [startAng, endAng]:
//   P(t) = center + majorRadius cos t majorAxis + minorRadius sin t minorAxis.
// The arc runs counter-clockwise when the minor axis lies counter-clockwise
// of the major axis, clockwise otherwise.
#pragma once

#include <numbers>

#include "cad/ge/curve2d.h"

class AcGeCircArc2d;

class AcGeEllipArc2d : public AcGeCurve2d {
 public:
  // The unit circle about the origin.
  AcGeEllipArc2d();
  // The same arc as an ellipse with equal radii.
  explicit AcGeEllipArc2d(const AcGeCircArc2d& arc);
  // A full ellipse. The axes are normalised; a minor axis that is not
  // perpendicular to the major one is replaced by the perpendicular on its
  // side (counter-clockwise when it is parallel).
  AcGeEllipArc2d(const AcGePoint2d& center, const AcGeVector2d& majorAxis, const AcGeVector2d& minorAxis,
                 double majorRadius, double minorRadius);
  // endAngle below startAngle is taken one turn later; a sweep is at most
  // one full turn.
  AcGeEllipArc2d(const AcGePoint2d& center, const AcGeVector2d& majorAxis, const AcGeVector2d& minorAxis,
                 double majorRadius, double minorRadius, double startAngle, double endAngle);

  AcGe::EntityId type() const override { return AcGe::kEllipArc2d; }
  bool isKindOf(AcGe::EntityId entityType) const override {
    return entityType == AcGe::kEllipArc2d || AcGeCurve2d::isKindOf(entityType);
  }
  AcGeEntity2d* copy() const override { return new AcGeEllipArc2d(*this); }
  // Any non-singular affine map takes an ellipse to an ellipse: the image
  // is re-expressed on its own principal axes, with the parameters shifted
  // so that every point keeps its parameter's place along the arc.
  AcGeEntity2d& transformBy(const AcGeMatrix2d& matrix) override;

  AcGeEllipArc2d& set(const AcGePoint2d& center, const AcGeVector2d& majorAxis, const AcGeVector2d& minorAxis,
                      double majorRadius, double minorRadius, double startAngle = 0.0,
                      double endAngle = 2.0 * std::numbers::pi);
  AcGeEllipArc2d& setAngles(double startAngle, double endAngle);

  AcGePoint2d center() const { return m_center; }
  AcGeVector2d majorAxis() const { return m_major; }
  AcGeVector2d minorAxis() const { return m_minor; }
  double majorRadius() const { return m_majorRadius; }
  double minorRadius() const { return m_minorRadius; }
  double startAng() const { return m_start; }
  double endAng() const { return m_start + m_sweep; }
  Adesk::Boolean isClockWise() const { return m_major.crossProduct(m_minor) < 0.0; }
  Adesk::Boolean isCircular(const AcGeTol& tol = AcGeContext::gTol) const;
  AcGePoint2d startPoint() const { return evalPoint(m_start); }
  AcGePoint2d endPoint() const { return evalPoint(m_start + m_sweep); }

  using AcGeCurve2d::getInterval;
  void getInterval(AcGeInterval& interval) const override;
  AcGePoint2d evalPoint(double param) const override;
  AcGePoint2d evalPoint(double param, int numDeriv, AcGeVector2dArray& derivArray) const override;
  // a b / 2 (D - sin D) for D = endParam - startParam, negated for a
  // clockwise arc.
  Adesk::Boolean area(double startParam, double endParam, double& value,
                      const AcGeTol& tol = AcGeContext::gTol) const override;
  Adesk::Boolean isClosed(const AcGeTol& tol = AcGeContext::gTol) const override;
  Adesk::Boolean isPeriodic(double& period) const override;
  AcGeCurve2d& reverseParam() override;
  AcGeBoundBlock2d orthoBoundBlock() const override;

 private:
  AcGeVector2d scaledMajor() const { return m_major * m_majorRadius; }
  AcGeVector2d scaledMinor() const { return m_minor * m_minorRadius; }

  AcGePoint2d m_center;
  AcGeVector2d m_major = AcGeVector2d::kXAxis;
  AcGeVector2d m_minor = AcGeVector2d::kYAxis;
  double m_majorRadius = 1.0;
  double m_minorRadius = 1.0;
  double m_start = 0.0;
  double m_sweep = 2.0 * std::numbers::pi;
};
