// AcGeLineSeg3d, a straight segment of space with parameter 0 at its start
// and 1 at its end.
#pragma once

#include "cad/ge/curve3d.h"

class AcGeLineSeg3d : public AcGeCurve3d {
 public:
  // The segment from the origin to (1, 0, 0).
  AcGeLineSeg3d();
  AcGeLineSeg3d(const AcGePoint3d& startPoint, const AcGePoint3d& endPoint);

  AcGe::EntityId type() const override { return AcGe::kLineSeg3d; }
  bool isKindOf(AcGe::EntityId entityType) const override {
    return entityType == AcGe::kLineSeg3d || AcGeCurve3d::isKindOf(entityType);
  }
  AcGeEntity3d* copy() const override { return new AcGeLineSeg3d(*this); }
  AcGeEntity3d& transformBy(const AcGeMatrix3d& matrix) override;

  AcGeLineSeg3d& set(const AcGePoint3d& startPoint, const AcGePoint3d& endPoint);
  AcGePoint3d startPoint() const { return m_start; }
  AcGePoint3d endPoint() const { return m_end; }
  AcGePoint3d midPoint() const;
  // End minus start (not normalised).
  AcGeVector3d direction() const { return m_end - m_start; }

  using AcGeCurve3d::getInterval;
  void getInterval(AcGeInterval& interval) const override;
  AcGePoint3d evalPoint(double param) const override;
  AcGePoint3d evalPoint(double param, int numDeriv, AcGeVector3dArray& derivArray) const override;
  double length(double fromParam, double toParam, double tol = AcGeContext::gTol.equalPoint()) const override;
  double paramAtLength(double datumParam, double length, Adesk::Boolean posParamDir = Adesk::kTrue,
                       double tol = AcGeContext::gTol.equalPoint()) const override;
  // Never planar: a segment lies in many planes.
  Adesk::Boolean isPlanar(AcGePlane& plane, const AcGeTol& tol = AcGeContext::gTol) const override;
  Adesk::Boolean isLinear(const AcGeTol& tol = AcGeContext::gTol) const override { return Adesk::kTrue; }
  // The parameter of the foot of the perpendicular (outside [0, 1] beyond an
  // end).
  double paramOf(const AcGePoint3d& point, const AcGeTol& tol = AcGeContext::gTol) const override;
  AcGePoint3d closestPointTo(const AcGePoint3d& point, const AcGeTol& tol = AcGeContext::gTol) const override;
  AcGeCurve3d& reverseParam() override;
  AcGeBoundBlock3d orthoBoundBlock() const override { return AcGeBoundBlock3d(m_start, m_end); }

 private:
  AcGePoint3d m_start;
  AcGePoint3d m_end;
};
