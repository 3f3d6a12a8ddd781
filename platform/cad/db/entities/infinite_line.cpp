// InfiniteLine: parameters, nearest points and DXF groups of XLINE and RAY.
#include "cad/db/entities/infinite_line.h"

#include <cmath>

#include "cad/db/dxf_filer.h"
#include "cad/db/internal/ocs.h"

namespace standin::internal {

namespace {
// Slack for rounding at a ray's base point: a parameter of -1e-11 still counts as on the ray,
// -1e-9 does not.
constexpr double kParamTol = 1e-10;

constexpr DxfField<InfiniteLine> kFields[] = {
    dxf::point<&InfiniteLine::base>(10),
    // A zero direction is refused.
    dxf::vector<&InfiniteLine::direction>(11),
};
}  // namespace

bool InfiniteLine::holds(double param) const {
  if (!std::isfinite(param)) return false;
  return kind == Kind::kXline || param >= -kParamTol;
}

Acad::ErrorStatus InfiniteLine::pointAt(double param, AcGePoint3d& point) const {
  if (!holds(param)) return Acad::eInvalidInput;
  point = base + direction * param;
  return Acad::eOk;
}

// The direction has unit length, so the dot product is the distance from the base point. For a ray
// from the origin along X, the point (-3, 4, 0) gives t = -3, which is clamped to 0 and yields the
// base point; an xline yields (-3, 0, 0).
AcGePoint3d InfiniteLine::closest(const AcGePoint3d& point, double& param) const {
  double t = (point - base).dotProduct(direction);
  if (kind == Kind::kRay && t < 0.0) t = 0.0;
  param = t;
  return base + direction * t;
}

AcGePlane InfiniteLine::plane() const { return AcGePlane(base, direction.perpVector().normal()); }

// Works on copies, so a refused matrix leaves the line as it was. The direction is made unit
// length again to keep parameters equal to distances: under a uniform scale of 2, the point at
// parameter 5 ends up at parameter 10.
bool InfiniteLine::transformBy(const AcGeMatrix3d& xform) {
  AcGeVector3d moved = direction;
  moved.transformBy(xform);
  AcGePoint3d movedBase = base;
  movedBase.transformBy(xform);
  if (moved.isZeroLength() || !std::isfinite(moved.length()) || !std::isfinite(movedBase.x) ||
      !std::isfinite(movedBase.y) || !std::isfinite(movedBase.z))
    return false;
  base = movedBase;
  direction = moved.normal();
  return true;
}

void InfiniteLine::dxfOut(AcDbDxfFiler& filer) const { dxfOutTable(*this, filer, kFields); }

Acad::ErrorStatus InfiniteLine::dxfIn(AcDbDxfFiler& filer) {
  // Groups are read into a copy that replaces this line only after the last one, so an error part
  // way changes nothing.
  InfiniteLine read = *this;
  resbuf rb;
  while (filer.readResBuf(&rb) == Acad::eOk) {
    Acad::ErrorStatus es = Acad::eOk;
    if (dxfInTable(read, rb, kFields, es) && es != Acad::eOk) return es;
  }
  *this = read;
  return Acad::eOk;
}

}  // namespace standin::internal
