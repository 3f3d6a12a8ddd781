// The evaluable body of a region entity: the modeller's region with the
// profile and the orthonormal frame it was made in (kept for the outline
// a pick measures against), and the modeller-data groups of regions and
// solids.
#pragma once

#include <string>

#include "cad/db/entities/outline.h"
#include "cad/ge/matrix3d.h"
#include "cad/modeler/profile.h"
#include "cad/modeler/region.h"

class AcDbDxfFiler;

namespace standin::internal {

struct RegionBody {
  modeler::Region region;
  modeler::Profile profile;  // as given, in frame coordinates
  AcGePoint3d origin;
  AcGeVector3d xAxis = AcGeVector3d::kXAxis;  // unit, perpendicular to yAxis
  AcGeVector3d yAxis = AcGeVector3d::kYAxis;

  // Makes the region of loops in the frame. Failure: the modeller's code,
  // the body unchanged.
  Acad::ErrorStatus make(const modeler::Profile& loops, const AcGePoint3d& frameOrigin, const AcGeVector3d& frameX,
                         const AcGeVector3d& frameY);
  // A similarity; anything else fails with the modeller's code, the body
  // unchanged.
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform);
  AcGePoint3d toWorld(const AcGePoint2d& p) const;
  // Every loop as a closed path, arcs as chords.
  void addOutline(standin::EntityOutline& outline) const;
};

// The AcDbModelerGeometry level: marker, version 70, and the body's text
// as groups 1 (one per line) and 3 (continuations).
void write_modeler_data(AcDbDxfFiler* filer, const std::string& data);
Acad::ErrorStatus read_modeler_data(AcDbDxfFiler* filer, std::string& data);

}  // namespace standin::internal
