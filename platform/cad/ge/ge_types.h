// The AcGe namespace: kinds of geometric entity, for AcGeEntity2d/3d::type()
// and isKindOf().
#pragma once

namespace AcGe {

enum EntityId {
  kEntity2d,
  kEntity3d,
  kCurve2d,
  kCurve3d,
  kLineSeg2d,
  kLineSeg3d,
  kCircArc2d,
  kCircArc3d,
  kEllipArc2d,
  kEllipArc3d,
  kNurbCurve2d,
  kNurbCurve3d,
  kCompositeCrv2d,
  kPlanarEnt,
  kPlane,
};

}  // namespace AcGe
