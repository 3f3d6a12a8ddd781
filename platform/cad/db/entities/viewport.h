// AcDbViewport: a paper-space viewport, a window onto model space with its
// own view (centre, height, direction) and states.
#pragma once

#include "cad/db/entities/entity.h"
#include "cad/ge/point2d.h"

class AcDbViewport : public AcDbEntity {
 public:
  ACRX_DECLARE_MEMBERS(AcDbViewport);
  AcDbViewport();
  ~AcDbViewport() override;

  // The viewport's size and centre in paper space.
  double height() const { return m_height; }
  // Failure: eInvalidInput for a size that is not positive.
  Acad::ErrorStatus setHeight(double height);
  double width() const { return m_width; }
  Acad::ErrorStatus setWidth(double width);
  AcGePoint3d centerPoint() const { return m_center; }
  Acad::ErrorStatus setCenterPoint(const AcGePoint3d& point);
  // The model-space view: its centre in display coordinates and its height
  // in model units (the scale is height() / viewHeight()).
  AcGePoint2d viewCenter() const { return m_viewCenter; }
  Acad::ErrorStatus setViewCenter(const AcGePoint2d& point);
  double viewHeight() const { return m_viewHeight; }
  Acad::ErrorStatus setViewHeight(double height);
  AcGeVector3d viewDirection() const { return m_viewDirection; }
  Acad::ErrorStatus setViewDirection(const AcGeVector3d& direction);
  AcGePoint3d viewTarget() const { return m_viewTarget; }
  Acad::ErrorStatus setViewTarget(const AcGePoint3d& target);
  double twistAngle() const { return m_twist; }
  Acad::ErrorStatus setTwistAngle(double angle);
  double lensLength() const { return m_lens; }
  Acad::ErrorStatus setLensLength(double length);

  // DXF 90 status bits: 1 perspective, 16384 locked, 131072 off; hidden
  // lines removed at plot: the hide-plot bit 2048.
  bool isPerspectiveOn() const { return (m_status & 1) != 0; }
  Acad::ErrorStatus setPerspectiveOn();
  Acad::ErrorStatus setPerspectiveOff();
  bool isLocked() const { return (m_status & 16384) != 0; }
  Acad::ErrorStatus setLocked();
  Acad::ErrorStatus setUnlocked();
  bool hiddenLinesRemoved() const { return (m_status & 2048) != 0; }
  Acad::ErrorStatus showHiddenLines();
  Acad::ErrorStatus removeHiddenLines();
  bool isOn() const { return (m_status & 131072) == 0 && m_on; }
  Acad::ErrorStatus setOn();
  Acad::ErrorStatus setOff();
  // The viewport's number while the layout is active: 1 is the paper-space
  // viewport itself, -1 when it is not active (DXF 69).
  int number() const { return m_number; }
  void standinSetNumber(int number) { m_number = number; }
  // Platform internal: the DXF 90 and 68 values as read.
  Adesk::Int32 standinStatus() const { return m_status; }
  void standinSetStatus(Adesk::Int32 status) { m_status = status; }

  Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override;
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  void standinOutline(standin::EntityOutline& outline) const override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;

 private:
  friend struct ViewportFields;
  AcGePoint3d m_center;
  double m_width = 0.0;
  double m_height = 0.0;
  AcGePoint2d m_viewCenter;
  double m_viewHeight = 1.0;
  AcGeVector3d m_viewDirection = AcGeVector3d::kZAxis;
  AcGePoint3d m_viewTarget;
  double m_twist = 0.0;
  double m_lens = 50.0;
  Adesk::Int32 m_status = 32768;
  bool m_on = true;
  int m_number = -1;
};
