// standin::internal::InfiniteLine: the geometry AcDbXline and AcDbRay share,
// a base point and a unit direction; a ray starts at its base point, an
// xline runs both ways.
#pragma once

#include "cad/base/error_status.h"
#include "cad/ge/matrix3d.h"
#include "cad/ge/plane.h"
#include "cad/ge/point3d.h"
#include "cad/ge/vector3d.h"

class AcDbDxfFiler;

namespace standin::internal {

struct InfiniteLine {
  enum class Kind { kXline, kRay };

  explicit InfiniteLine(Kind lineKind) : kind(lineKind) {}

  Kind kind;
  AcGePoint3d base;
  AcGeVector3d direction = AcGeVector3d::kXAxis;

  // Parameters are distances from the base point along the direction; a
  // ray has none below 0.
  bool holds(double param) const;
  // Failure: eInvalidInput for a parameter the line does not have.
  Acad::ErrorStatus pointAt(double param, AcGePoint3d& point) const;
  // The nearest point of the line (a ray's base point for points behind
  // it) and its parameter.
  AcGePoint3d closest(const AcGePoint3d& point, double& param) const;
  // A plane containing the line.
  AcGePlane plane() const;
  // False (nothing changed) when the matrix takes the direction to zero.
  bool transformBy(const AcGeMatrix3d& xform);
  // The groups after the class marker: 10 base point, 11 direction.
  void dxfOut(AcDbDxfFiler& filer) const;
  // Failure: eInvalidInput for a zero direction (line untouched).
  Acad::ErrorStatus dxfIn(AcDbDxfFiler& filer);
};

}  // namespace standin::internal
