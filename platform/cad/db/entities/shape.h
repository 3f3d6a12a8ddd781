// AcDbShape: the SHAPE entity, one shape of a shape file (a text style
// flagged as shapes) placed at a point with a size and rotation.
#pragma once

#include <string>

#include "cad/db/entities/entity.h"

class AcDbShape : public AcDbEntity {
 public:
  ACRX_DECLARE_MEMBERS(AcDbShape);
  AcDbShape();
  ~AcDbShape() override;

  // World coordinates.
  AcGePoint3d position() const { return m_position; }
  double size() const { return m_size; }
  // The shape's name as a heap copy the caller frees with acutDelString.
  ACHAR* name() const;
  // Radians.
  double rotation() const { return m_rotation; }
  double widthFactor() const { return m_widthFactor; }
  double oblique() const { return m_oblique; }
  double thickness() const { return m_thickness; }
  AcGeVector3d normal() const { return m_normal; }

  Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override;
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  // Without the shape file's strokes: the filled square of the shape's
  // size (times its width factor) from its insertion point, turned by its
  // rotation.
  void standinOutline(standin::EntityOutline& outline) const override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
  // Failure: eInvalidInput for a zero normal.
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;

 private:
  friend struct ShapeFields;
  AcGePoint3d m_position;
  double m_size = 1.0;
  std::string m_name;
  double m_rotation = 0.0;
  double m_widthFactor = 1.0;
  double m_oblique = 0.0;
  double m_thickness = 0.0;
  AcGeVector3d m_normal = AcGeVector3d::kZAxis;
};
