// FilledQuad: corners, extrusion and DXF groups of SOLID and TRACE.
#include "cad/db/entities/filled_quad.h"

#include <cmath>
#include <vector>

#include "cad/db/dxf_filer.h"
#include "cad/db/internal/ocs.h"

namespace standin::internal {

namespace {
// A corner, written in the OCS of the normal; read as given (OCS until the
// normal is known).
template <unsigned I>
constexpr DxfField<FilledQuad> corner(short code) {
  return {code,
          [](const FilledQuad& q, AcDbDxfFiler& f, short c) { f.writePoint3d(c, world_to_ocs(q.corners[I], q.normal)); },
          [](FilledQuad& q, const resbuf& rb) {
            q.corners[I] = point_of(rb);
            return Acad::eOk;
          }};
}

constexpr DxfField<FilledQuad> kFields[] = {
    corner<0>(10),
    corner<1>(11),
    corner<2>(12),
    corner<3>(13),
    dxf::real<&FilledQuad::thickness, 0.0>(39),
    dxf::vector<&FilledQuad::normal>(210),
};
}  // namespace

AcDbExtents FilledQuad::extents() const {
  AcDbExtents box;
  const AcGeVector3d rise = normal * thickness;
  for (const AcGePoint3d& corner : corners) {
    box.addPoint(corner);
    if (thickness != 0.0) box.addPoint(corner + rise);
  }
  return box;
}

bool FilledQuad::transformBy(const AcGeMatrix3d& xform) {
  const double det = xform.det();
  if (det == 0.0 || !std::isfinite(det)) return false;
  // The normal of the moved plane is that of two moved in-plane axes, which
  // stays right under a non-uniform scale where moving the normal would not.
  const AcGeMatrix3d toWorld = AcGeMatrix3d::planeToWorld(normal);
  AcGeVector3d x = AcGeVector3d::kXAxis, y = AcGeVector3d::kYAxis, z = normal;
  x.transformBy(toWorld);
  y.transformBy(toWorld);
  x.transformBy(xform);
  y.transformBy(xform);
  z.transformBy(xform);
  AcGeVector3d moved = x.crossProduct(y);
  if (moved.isZeroLength()) return false;
  moved = moved.normal();
  // The thickness follows the extrusion direction's length along the new
  // normal; a mirror turns the normal and keeps the solid on its side.
  const double along = z.dotProduct(moved);
  for (AcGePoint3d& corner : corners) corner.transformBy(xform);
  thickness *= along;
  normal = moved;
  if (thickness < 0.0) {
    thickness = -thickness;
    normal = -normal;
  }
  return true;
}

void FilledQuad::outline(standin::EntityOutline& outline) const {
  std::vector<AcGePoint3d> path{corners[0], corners[1], corners[3]};
  // A three-corner solid repeats its third corner as the fourth.
  if (!corners[2].isEqualTo(corners[3])) path.push_back(corners[2]);
  outline.addPath(std::move(path), true, true);
}

void FilledQuad::dxfOut(AcDbDxfFiler& filer) const { dxfOutTable(*this, filer, kFields); }

Acad::ErrorStatus FilledQuad::dxfIn(AcDbDxfFiler& filer) {
  bool hasFourth = false;
  resbuf rb;
  while (filer.readResBuf(&rb) == Acad::eOk) {
    Acad::ErrorStatus es = Acad::eOk;
    if (dxfInTable(*this, rb, kFields, es) && es != Acad::eOk) return es;
    hasFourth = hasFourth || rb.restype == 13;
  }
  if (!hasFourth) corners[3] = corners[2];
  for (AcGePoint3d& corner : corners) corner = ocs_to_world(corner, normal);
  return Acad::eOk;
}

}  // namespace standin::internal
