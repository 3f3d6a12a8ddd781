// AcGeCircArc2d, a circular arc of the plane. Its parameter is the angle
// from the reference vector, measured counter-clockwise (clockwise for a
// clockwise arc), over [startAng, endAng]:
//   P(t) = center + radius (cos t ref + sin t side), side = +-perp(ref).
//
//   AcGeCircArc2d quarter(AcGePoint2d(0, 0), 2.0, 0.0, pi / 2);
//   AcGeCircArc2d bulged(AcGePoint2d(0, 0), AcGePoint2d(2, 0), 1.0);  // half circle
#pragma once

#include <numbers>

#include "cad/ge/curve2d.h"

class AcGeCircArc2d : public AcGeCurve2d {
 public:
  // The unit circle about the origin.
  AcGeCircArc2d();
  // A full circle, counter-clockwise from the X axis.
  AcGeCircArc2d(const AcGePoint2d& center, double radius);
  // endAngle below startAngle is taken one turn later (350 to 10 degrees
  // sweeps 20 degrees); a sweep is at most one full turn.
  AcGeCircArc2d(const AcGePoint2d& center, double radius, double startAngle, double endAngle,
                const AcGeVector2d& refVec = AcGeVector2d::kXAxis, Adesk::Boolean isClockWise = Adesk::kFalse);
  // The arc from startPoint through point to endPoint. Collinear points
  // give no arc: the radius is NaN.
  AcGeCircArc2d(const AcGePoint2d& startPoint, const AcGePoint2d& point, const AcGePoint2d& endPoint);
  // The arc from startPoint to endPoint with the given bulge: the tangent of
  // a quarter of the included angle when bulgeFlag is true, else the signed
  // height of the arc over its chord; positive is counter-clockwise. A zero
  // bulge or coincident points give no arc: the radius is NaN.
  AcGeCircArc2d(const AcGePoint2d& startPoint, const AcGePoint2d& endPoint, double bulge,
                Adesk::Boolean bulgeFlag = Adesk::kTrue);

  AcGe::EntityId type() const override { return AcGe::kCircArc2d; }
  bool isKindOf(AcGe::EntityId entityType) const override {
    return entityType == AcGe::kCircArc2d || AcGeCurve2d::isKindOf(entityType);
  }
  AcGeEntity2d* copy() const override { return new AcGeCircArc2d(*this); }
  // A rotation, reflection, translation or uniform scaling; any other
  // transformation has no circle for an image and leaves the radius NaN.
  AcGeEntity2d& transformBy(const AcGeMatrix2d& matrix) override;

  AcGeCircArc2d& set(const AcGePoint2d& center, double radius);
  AcGeCircArc2d& set(const AcGePoint2d& center, double radius, double startAngle, double endAngle,
                     const AcGeVector2d& refVec = AcGeVector2d::kXAxis, Adesk::Boolean isClockWise = Adesk::kFalse);
  AcGeCircArc2d& setCenter(const AcGePoint2d& center);
  AcGeCircArc2d& setRadius(double radius);
  AcGeCircArc2d& setAngles(double startAngle, double endAngle);
  AcGeCircArc2d& setRefVec(const AcGeVector2d& refVec);

  AcGePoint2d center() const { return m_center; }
  double radius() const { return m_radius; }
  double startAng() const { return m_start; }
  double endAng() const { return m_start + m_sweep; }
  AcGeVector2d refVec() const { return m_ref; }
  Adesk::Boolean isClockWise() const { return m_clockwise; }
  AcGePoint2d startPoint() const { return evalPoint(m_start); }
  AcGePoint2d endPoint() const { return evalPoint(m_start + m_sweep); }
  // Strictly inside the circle.
  Adesk::Boolean isInside(const AcGePoint2d& point, const AcGeTol& tol = AcGeContext::gTol) const;

  using AcGeCurve2d::getInterval;
  void getInterval(AcGeInterval& interval) const override;
  AcGePoint2d evalPoint(double param) const override;
  AcGePoint2d evalPoint(double param, int numDeriv, AcGeVector2dArray& derivArray) const override;
  double length(double fromParam, double toParam, double tol = AcGeContext::gTol.equalPoint()) const override;
  double paramAtLength(double datumParam, double length, Adesk::Boolean posParamDir = Adesk::kTrue,
                       double tol = AcGeContext::gTol.equalPoint()) const override;
  // r^2 / 2 (D - sin D) for D = endParam - startParam, negated for a
  // clockwise arc.
  Adesk::Boolean area(double startParam, double endParam, double& value,
                      const AcGeTol& tol = AcGeContext::gTol) const override;
  Adesk::Boolean isClosed(const AcGeTol& tol = AcGeContext::gTol) const override;
  Adesk::Boolean isPeriodic(double& period) const override;
  // The angle of point about the centre: inside [startAng, endAng] for a
  // point on the arc, otherwise the angle nearer to the arc (just before its
  // start or just after its end).
  double paramOf(const AcGePoint2d& point, const AcGeTol& tol = AcGeContext::gTol) const override;
  AcGePoint2d closestPointTo(const AcGePoint2d& point, const AcGeTol& tol = AcGeContext::gTol) const override;
  // Runs the other way from the old end; the new reference vector points at
  // the old end and the angles become [0, sweep].
  AcGeCurve2d& reverseParam() override;
  AcGeBoundBlock2d orthoBoundBlock() const override;

 private:
  AcGeVector2d sideVec() const { return m_clockwise ? -m_ref.perpVector() : m_ref.perpVector(); }
  bool hasShape() const { return m_radius == m_radius; }

  AcGePoint2d m_center;
  double m_radius = 1.0;
  AcGeVector2d m_ref = AcGeVector2d::kXAxis;  // unit
  double m_start = 0.0;
  double m_sweep = 2.0 * std::numbers::pi;
  bool m_clockwise = false;
};
