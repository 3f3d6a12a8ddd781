// AcDbMText: paragraph text with inline format codes (\P paragraph breaks,
// \f font changes, braces).
#pragma once

#include <string>

#include "cad/db/entities/entity.h"

class AcDbMText : public AcDbEntity {
 public:
  ACRX_DECLARE_MEMBERS(AcDbMText);
  AcDbMText();
  ~AcDbMText() override;

  enum AttachmentPoint {
    kTopLeft = 1, kTopCenter, kTopRight, kMiddleLeft, kMiddleCenter, kMiddleRight,
    kBottomLeft, kBottomCenter, kBottomRight,
  };
  enum FlowDirection { kLtoR = 1, kRtoL = 2, kTtoB = 3, kBtoT = 4, kByStyle = 5 };

  AcGePoint3d location() const { return m_location; }
  Acad::ErrorStatus setLocation(const AcGePoint3d& point);
  AcGeVector3d normal() const { return m_normal; }
  Acad::ErrorStatus setNormal(const AcGeVector3d& normal);
  // The unit X direction of the text in world coordinates.
  AcGeVector3d direction() const { return m_direction; }
  Acad::ErrorStatus setDirection(const AcGeVector3d& direction);
  // The angle of direction() in the OCS of the normal, radians.
  double rotation() const;
  Acad::ErrorStatus setRotation(double angle);
  // The reference (wrapping) width; 0 means no wrapping.
  double width() const { return m_width; }
  Acad::ErrorStatus setWidth(double width);
  double textHeight() const { return m_height; }
  Acad::ErrorStatus setTextHeight(double height);
  AttachmentPoint attachment() const { return m_attachment; }
  Acad::ErrorStatus setAttachment(AttachmentPoint attachment);
  FlowDirection flowDirection() const { return m_flow; }
  Acad::ErrorStatus setFlowDirection(FlowDirection flow);
  double lineSpacingFactor() const { return m_lineSpacing; }
  Acad::ErrorStatus setLineSpacingFactor(double factor);
  AcDbObjectId textStyle() const { return m_style; }
  Acad::ErrorStatus setTextStyle(AcDbObjectId style);
  // The contents with their format codes, as a heap copy the caller frees
  // with acutDelString (as on the host).
  ACHAR* contents() const;
  Acad::ErrorStatus setContents(const ACHAR* text);
  // The stand-in's measure of the laid-out text: lines split at \P, each
  // character 0.6 x height wide; the width is the reference width when set.
  double actualHeight() const;
  double actualWidth() const;

  Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override;
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  void standinOutline(standin::EntityOutline& outline) const override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  void standinAddedToDatabase() override;

 private:
  friend struct MTextFields;
  void boxCorners(AcGePoint3d corners[4]) const;
  AcGePoint3d m_location;
  AcGeVector3d m_normal = AcGeVector3d::kZAxis;
  AcGeVector3d m_direction = AcGeVector3d::kXAxis;
  double m_width = 0.0;
  double m_height = 0.2;
  AttachmentPoint m_attachment = kTopLeft;
  FlowDirection m_flow = kLtoR;
  double m_lineSpacing = 1.0;
  std::string m_contents;
  AcDbObjectId m_style;
};
