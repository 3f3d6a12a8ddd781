// AcGeCircArc3d, a circular arc of space. Its parameter is the angle from
// the reference vector, counter-clockwise about the normal, over
// [startAng, endAng]:
//   P(t) = center + radius (cos t ref + sin t (normal x ref)).
#pragma once

#include <numbers>

#include "cad/ge/curve3d.h"

class AcGeCircArc3d : public AcGeCurve3d {
 public:
  // The unit circle about the origin in the XY plane.
  AcGeCircArc3d();
  // A full circle whose reference vector follows the arbitrary-axis rule
  // (AcGeVector3d::perpVector of the normal), so parameter 0 lies on the X
  // axis of the normal's object coordinate system, as for a drawing's circle.
  AcGeCircArc3d(const AcGePoint3d& center, const AcGeVector3d& normal, double radius);
  // refVec is projected into the plane of the normal; endAngle below
  // startAngle is taken one turn later; a sweep is at most one full turn.
  AcGeCircArc3d(const AcGePoint3d& center, const AcGeVector3d& normal, const AcGeVector3d& refVec, double radius,
                double startAngle, double endAngle);
  // The arc from startPoint through secondPoint to endPoint. Collinear
  // points give no arc: the radius is NaN.
  AcGeCircArc3d(const AcGePoint3d& startPoint, const AcGePoint3d& secondPoint, const AcGePoint3d& endPoint);

  AcGe::EntityId type() const override { return AcGe::kCircArc3d; }
  bool isKindOf(AcGe::EntityId entityType) const override {
    return entityType == AcGe::kCircArc3d || AcGeCurve3d::isKindOf(entityType);
  }
  AcGeEntity3d* copy() const override { return new AcGeCircArc3d(*this); }
  // A rigid motion, reflection or uniform scaling; any other transformation
  // has no circle for an image and leaves the radius NaN.
  AcGeEntity3d& transformBy(const AcGeMatrix3d& matrix) override;

  AcGeCircArc3d& set(const AcGePoint3d& center, const AcGeVector3d& normal, double radius);
  AcGeCircArc3d& set(const AcGePoint3d& center, const AcGeVector3d& normal, const AcGeVector3d& refVec,
                     double radius, double startAngle, double endAngle);
  AcGeCircArc3d& setCenter(const AcGePoint3d& center);
  AcGeCircArc3d& setRadius(double radius);
  AcGeCircArc3d& setAngles(double startAngle, double endAngle);
  AcGeCircArc3d& setAxes(const AcGeVector3d& normal, const AcGeVector3d& refVec);

  AcGePoint3d center() const { return m_center; }
  AcGeVector3d normal() const { return m_normal; }
  AcGeVector3d refVec() const { return m_ref; }
  double radius() const { return m_radius; }
  double startAng() const { return m_start; }
  double endAng() const { return m_start + m_sweep; }
  AcGePoint3d startPoint() const { return evalPoint(m_start); }
  AcGePoint3d endPoint() const { return evalPoint(m_start + m_sweep); }

  using AcGeCurve3d::getInterval;
  void getInterval(AcGeInterval& interval) const override;
  AcGePoint3d evalPoint(double param) const override;
  AcGePoint3d evalPoint(double param, int numDeriv, AcGeVector3dArray& derivArray) const override;
  double length(double fromParam, double toParam, double tol = AcGeContext::gTol.equalPoint()) const override;
  double paramAtLength(double datumParam, double length, Adesk::Boolean posParamDir = Adesk::kTrue,
                       double tol = AcGeContext::gTol.equalPoint()) const override;
  // r^2 / 2 (D - sin D) for D = endParam - startParam, about the arc's
  // own normal.
  Adesk::Boolean area(double startParam, double endParam, double& value,
                      const AcGeTol& tol = AcGeContext::gTol) const override;
  Adesk::Boolean isClosed(const AcGeTol& tol = AcGeContext::gTol) const override;
  Adesk::Boolean isPeriodic(double& period) const override;
  // The plane through the centre with the arc's normal.
  Adesk::Boolean isPlanar(AcGePlane& plane, const AcGeTol& tol = AcGeContext::gTol) const override;
  Adesk::Boolean isLinear(const AcGeTol& tol = AcGeContext::gTol) const override;
  // The angle of the point's projection about the centre: inside the arc's
  // range for a point over the arc, else the angle nearer to the arc.
  double paramOf(const AcGePoint3d& point, const AcGeTol& tol = AcGeContext::gTol) const override;
  AcGePoint3d closestPointTo(const AcGePoint3d& point, const AcGeTol& tol = AcGeContext::gTol) const override;
  // Runs the other way with the normal reversed; the reference vector
  // points at the old end and the angles become [0, sweep].
  AcGeCurve3d& reverseParam() override;
  AcGeBoundBlock3d orthoBoundBlock() const override;

 private:
  AcGeVector3d sideVec() const { return m_normal.crossProduct(m_ref); }

  AcGePoint3d m_center;
  AcGeVector3d m_normal = AcGeVector3d::kZAxis;  // unit
  AcGeVector3d m_ref = AcGeVector3d::kXAxis;     // unit, perpendicular to the normal
  double m_radius = 1.0;
  double m_start = 0.0;
  double m_sweep = 2.0 * std::numbers::pi;
};
