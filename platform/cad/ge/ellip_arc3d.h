// AcGeEllipArc3d, an elliptical arc of space. Its parameter t is the
// eccentric angle, from the major axis towards the minor axis, over
// [startAng, endAng]:
//   P(t) = center + majorRadius cos t majorAxis + minorRadius sin t minorAxis,
// with normal = majorAxis x minorAxis.
#pragma once

#include <numbers>

#include "cad/ge/curve3d.h"

class AcGeCircArc3d;

class AcGeEllipArc3d : public AcGeCurve3d {
 public:
  // The unit circle about the origin in the XY plane.
  AcGeEllipArc3d();
  // The same arc as an ellipse with equal radii.
  explicit AcGeEllipArc3d(const AcGeCircArc3d& arc);
  // A full ellipse. The axes are normalised; the minor axis is replaced by
  // its part perpendicular to the major one.
  AcGeEllipArc3d(const AcGePoint3d& center, const AcGeVector3d& majorAxis, const AcGeVector3d& minorAxis,
                 double majorRadius, double minorRadius);
  // endAngle below startAngle is taken one turn later; a sweep is at most
  // one full turn.
  AcGeEllipArc3d(const AcGePoint3d& center, const AcGeVector3d& majorAxis, const AcGeVector3d& minorAxis,
                 double majorRadius, double minorRadius, double startAngle, double endAngle);

  AcGe::EntityId type() const override { return AcGe::kEllipArc3d; }
  bool isKindOf(AcGe::EntityId entityType) const override {
    return entityType == AcGe::kEllipArc3d || AcGeCurve3d::isKindOf(entityType);
  }
  AcGeEntity3d* copy() const override { return new AcGeEllipArc3d(*this); }
  // Any non-singular affine map takes an ellipse to an ellipse; the image is
  // put on its own principal axes with the parameters shifted to match.
  AcGeEntity3d& transformBy(const AcGeMatrix3d& matrix) override;

  AcGeEllipArc3d& set(const AcGePoint3d& center, const AcGeVector3d& majorAxis, const AcGeVector3d& minorAxis,
                      double majorRadius, double minorRadius, double startAngle = 0.0,
                      double endAngle = 2.0 * std::numbers::pi);
  AcGeEllipArc3d& setAngles(double startAngle, double endAngle);

  AcGePoint3d center() const { return m_center; }
  AcGeVector3d normal() const { return m_major.crossProduct(m_minor); }
  AcGeVector3d majorAxis() const { return m_major; }
  AcGeVector3d minorAxis() const { return m_minor; }
  double majorRadius() const { return m_majorRadius; }
  double minorRadius() const { return m_minorRadius; }
  double startAng() const { return m_start; }
  double endAng() const { return m_start + m_sweep; }
  Adesk::Boolean isCircular(const AcGeTol& tol = AcGeContext::gTol) const;
  AcGePoint3d startPoint() const { return evalPoint(m_start); }
  AcGePoint3d endPoint() const { return evalPoint(m_start + m_sweep); }

  using AcGeCurve3d::getInterval;
  void getInterval(AcGeInterval& interval) const override;
  AcGePoint3d evalPoint(double param) const override;
  AcGePoint3d evalPoint(double param, int numDeriv, AcGeVector3dArray& derivArray) const override;
  // a b / 2 (D - sin D) for D = endParam - startParam, about the normal.
  Adesk::Boolean area(double startParam, double endParam, double& value,
                      const AcGeTol& tol = AcGeContext::gTol) const override;
  Adesk::Boolean isClosed(const AcGeTol& tol = AcGeContext::gTol) const override;
  Adesk::Boolean isPeriodic(double& period) const override;
  Adesk::Boolean isPlanar(AcGePlane& plane, const AcGeTol& tol = AcGeContext::gTol) const override;
  Adesk::Boolean isLinear(const AcGeTol& tol = AcGeContext::gTol) const override;
  AcGeCurve3d& reverseParam() override;
  AcGeBoundBlock3d orthoBoundBlock() const override;

 private:
  AcGeVector3d scaledMajor() const { return m_major * m_majorRadius; }
  AcGeVector3d scaledMinor() const { return m_minor * m_minorRadius; }

  AcGePoint3d m_center;
  AcGeVector3d m_major = AcGeVector3d::kXAxis;
  AcGeVector3d m_minor = AcGeVector3d::kYAxis;
  double m_majorRadius = 1.0;
  double m_minorRadius = 1.0;
  double m_start = 0.0;
  double m_sweep = 2.0 * std::numbers::pi;
};
