// AcDbFcf: the TOLERANCE entity, a feature control frame (geometric
// tolerance symbols and values in boxes) drawn with a dimension style.
#pragma once

#include <string>

#include "cad/db/entities/entity.h"

class AcDbFcf : public AcDbEntity {
 public:
  ACRX_DECLARE_MEMBERS(AcDbFcf);
  AcDbFcf();
  ~AcDbFcf() override;

  // The frame's text with its control codes ("{\Fgdt;j}%%v0.1"), a heap
  // copy the caller frees with acutDelString.
  ACHAR* text() const;
  Acad::ErrorStatus setText(const ACHAR* text);
  AcGePoint3d location() const { return m_location; }
  AcGeVector3d normal() const { return m_normal; }
  AcGeVector3d direction() const { return m_direction; }
  AcDbObjectId dimensionStyle() const { return m_style; }
  Acad::ErrorStatus setDimensionStyle(AcDbObjectId style);

  Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override;
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  // The frame's box: rows of the style's text height (twice over, for the
  // box around it), as wide as the cells of the row with most of them.
  void standinOutline(standin::EntityOutline& outline) const override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
  // Failure: eInvalidInput for a zero normal or direction.
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;

 private:
  std::string m_text;
  AcGePoint3d m_location;
  AcGeVector3d m_normal = AcGeVector3d::kZAxis;
  AcGeVector3d m_direction = AcGeVector3d::kXAxis;
  AcDbObjectId m_style;
};
