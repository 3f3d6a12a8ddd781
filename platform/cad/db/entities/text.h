// AcDbText: single-line text. Its strings are kept inside the object:
// textString() points into it (valid while the object is open and
// unchanged); the caller does not free it.
#pragma once

#include <string>

#include "cad/db/entities/entity.h"

class AcDbText : public AcDbEntity {
 public:
  ACRX_DECLARE_MEMBERS(AcDbText);
  AcDbText();
  AcDbText(const AcGePoint3d& position, const ACHAR* text, AcDbObjectId style = AcDbObjectId::kNull,
           double height = 0.0, double rotation = 0.0);
  ~AcDbText() override;

  // The insertion point (first alignment point) in world coordinates.
  AcGePoint3d position() const { return m_position; }
  Acad::ErrorStatus setPosition(const AcGePoint3d& position);
  // The second alignment point, used when the justification is not left
  // and baseline.
  AcGePoint3d alignmentPoint() const { return m_alignment; }
  Acad::ErrorStatus setAlignmentPoint(const AcGePoint3d& point);
  bool isDefaultAlignment() const;
  AcGeVector3d normal() const { return m_normal; }
  Acad::ErrorStatus setNormal(const AcGeVector3d& normal);
  double thickness() const { return m_thickness; }
  Acad::ErrorStatus setThickness(double thickness);
  // Radians.
  double oblique() const { return m_oblique; }
  Acad::ErrorStatus setOblique(double angle);
  double rotation() const { return m_rotation; }
  Acad::ErrorStatus setRotation(double angle);
  double height() const { return m_height; }
  // Failure: eInvalidInput for a height that is not positive.
  Acad::ErrorStatus setHeight(double height);
  double widthFactor() const { return m_widthFactor; }
  Acad::ErrorStatus setWidthFactor(double factor);
  bool isMirroredInX() const { return (m_generation & 2) != 0; }
  Acad::ErrorStatus mirroredInX(bool mirror);
  bool isMirroredInY() const { return (m_generation & 4) != 0; }
  Acad::ErrorStatus mirroredInY(bool mirror);
  AcDb::TextHorzMode horizontalMode() const { return m_horizontal; }
  Acad::ErrorStatus setHorizontalMode(AcDb::TextHorzMode mode);
  AcDb::TextVertMode verticalMode() const { return m_vertical; }
  Acad::ErrorStatus setVerticalMode(AcDb::TextVertMode mode);

  // The text, owned by the object (see the top of the file).
  const ACHAR* textString() const { return m_text.c_str(); }
  // Failure: eNullPtr-like eInvalidInput for nullptr.
  Acad::ErrorStatus setTextString(const ACHAR* text);
  // The text style record; the null id until set or added to a database
  // (it then takes TEXTSTYLE).
  AcDbObjectId textStyle() const { return m_style; }
  Acad::ErrorStatus setTextStyle(AcDbObjectId style);

  Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override;
  // The box of the text as the stand-in lays it out: each character
  // 0.6 x height wide times the width factor, one height tall.
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  void standinOutline(standin::EntityOutline& outline) const override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  void standinAddedToDatabase() override;

 protected:
  // The four corners of the text box in world coordinates, for the text's
  // own characters or for another number of them.
  void boxCorners(AcGePoint3d corners[4]) const { boxCorners(corners, m_text.size()); }
  void boxCorners(AcGePoint3d corners[4], std::size_t characters) const;
  // The AcDbText groups; attribute classes write them under their markers.
  Acad::ErrorStatus outTextFields(AcDbDxfFiler* filer, bool verticalInSecondMarker) const;
  bool inTextField(const resbuf& rb, Acad::ErrorStatus& es);
  // Reads the AcDbText level (and its second marker) of a text class;
  // converts the points once the normal is known.
  Acad::ErrorStatus inTextLevel(AcDbDxfFiler* filer);
  // Group 74 of the attribute classes: the vertical mode.
  Acad::ErrorStatus setVerticalFromDxf(int value);

 private:
  friend struct TextFields;
  AcGePoint3d m_position;
  AcGePoint3d m_alignment;
  AcGeVector3d m_normal = AcGeVector3d::kZAxis;
  double m_thickness = 0.0;
  double m_oblique = 0.0;
  double m_rotation = 0.0;
  double m_height = 0.2;
  double m_widthFactor = 1.0;
  Adesk::Int16 m_generation = 0;
  AcDb::TextHorzMode m_horizontal = AcDb::kTextLeft;
  AcDb::TextVertMode m_vertical = AcDb::kTextBase;
  std::string m_text;
  AcDbObjectId m_style;
};
