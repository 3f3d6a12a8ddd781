// standin::internal::FilledQuad: the geometry AcDbSolid and AcDbTrace share,
// four corners of a filled quadrilateral in the plane of a normal, with a
// thickness along that normal.
#pragma once

#include "cad/base/ads_types.h"
#include "cad/base/error_status.h"
#include "cad/db/entities/outline.h"
#include "cad/db/extents.h"
#include "cad/ge/matrix3d.h"
#include "cad/ge/point3d.h"
#include "cad/ge/vector3d.h"

class AcDbDxfFiler;

namespace standin::internal {

struct FilledQuad {
  static constexpr unsigned kCornerCount = 4;

  // In world coordinates; DXF stores them in the OCS of the normal.
  AcGePoint3d corners[kCornerCount];
  double thickness = 0.0;
  AcGeVector3d normal = AcGeVector3d::kZAxis;

  // The corners and their extrusion by the thickness.
  AcDbExtents extents() const;
  // False (nothing changed) for a singular or not finite matrix.
  bool transformBy(const AcGeMatrix3d& xform);
  // The edges in the order DXF draws the fill: 0-1-3-2; a pick inside hits.
  void outline(standin::EntityOutline& outline) const;
  // The groups after the class marker.
  void dxfOut(AcDbDxfFiler& filer) const;
  // Reads the groups of the class level into a default quad; groups left
  // out keep the DXF defaults. Three corners given: the fourth is the
  // third. Failure: eInvalidInput for a zero normal (the quad is then
  // half-read; callers read into a copy).
  Acad::ErrorStatus dxfIn(AcDbDxfFiler& filer);
};

}  // namespace standin::internal
