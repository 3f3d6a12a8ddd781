// AcGeLineSeg2d, a straight segment of the plane with parameter 0 at its
// start and 1 at its end.
#pragma once

#include "cad/ge/curve2d.h"

class AcGeLineSeg2d : public AcGeCurve2d {
 public:
  // The segment from the origin to (1, 0).
  AcGeLineSeg2d();
  AcGeLineSeg2d(const AcGePoint2d& startPoint, const AcGePoint2d& endPoint);

  AcGe::EntityId type() const override { return AcGe::kLineSeg2d; }
  bool isKindOf(AcGe::EntityId entityType) const override {
    return entityType == AcGe::kLineSeg2d || AcGeCurve2d::isKindOf(entityType);
  }
  AcGeEntity2d* copy() const override { return new AcGeLineSeg2d(*this); }
  AcGeEntity2d& transformBy(const AcGeMatrix2d& matrix) override;

  AcGeLineSeg2d& set(const AcGePoint2d& startPoint, const AcGePoint2d& endPoint);
  AcGePoint2d startPoint() const { return m_start; }
  AcGePoint2d endPoint() const { return m_end; }
  AcGePoint2d midPoint() const;
  // End minus start (not normalised).
  AcGeVector2d direction() const { return m_end - m_start; }

  using AcGeCurve2d::getInterval;
  void getInterval(AcGeInterval& interval) const override;
  AcGePoint2d evalPoint(double param) const override;
  AcGePoint2d evalPoint(double param, int numDeriv, AcGeVector2dArray& derivArray) const override;
  double length(double fromParam, double toParam, double tol = AcGeContext::gTol.equalPoint()) const override;
  double paramAtLength(double datumParam, double length, Adesk::Boolean posParamDir = Adesk::kTrue,
                       double tol = AcGeContext::gTol.equalPoint()) const override;
  // Always 0: the chord is the segment itself.
  Adesk::Boolean area(double startParam, double endParam, double& value,
                      const AcGeTol& tol = AcGeContext::gTol) const override;
  // The parameter of the foot of the perpendicular (outside [0, 1] for a
  // point beyond an end).
  double paramOf(const AcGePoint2d& point, const AcGeTol& tol = AcGeContext::gTol) const override;
  AcGePoint2d closestPointTo(const AcGePoint2d& point, const AcGeTol& tol = AcGeContext::gTol) const override;
  AcGeCurve2d& reverseParam() override;
  AcGeBoundBlock2d orthoBoundBlock() const override { return AcGeBoundBlock2d(m_start, m_end); }

 private:
  AcGePoint2d m_start;
  AcGePoint2d m_end;
};
