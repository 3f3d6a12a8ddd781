// AcDbExtents: an axis-aligned box in world coordinates, the result of
// getGeomExtents and of the mass-properties call.
#pragma once

#include "cad/base/error_status.h"
#include "cad/ge/matrix3d.h"
#include "cad/ge/point3d.h"

class AcDbExtents {
 public:
  // An empty box: minPoint (1e20, 1e20, 1e20), maxPoint (-1e20, -1e20,
  // -1e20), as the host's empty-drawing extents.
  AcDbExtents();
  AcDbExtents(const AcGePoint3d& min, const AcGePoint3d& max);

  AcGePoint3d minPoint() const { return m_min; }
  AcGePoint3d maxPoint() const { return m_max; }
  // Sets both corners. Failure: eInvalidExtents when a
  // coordinate of min exceeds that of max; the box unchanged.
  Acad::ErrorStatus set(const AcGePoint3d& min, const AcGePoint3d& max);
  void addPoint(const AcGePoint3d& point);
  void addExt(const AcDbExtents& other);
  // Grows the box by the vector at the minimum and maximum corner.
  Acad::ErrorStatus expandBy(const AcGeVector3d& vec);
  // The box of the eight transformed corners.
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& mat);
  bool isEmpty() const { return m_min.x > m_max.x; }

 private:
  AcGePoint3d m_min;
  AcGePoint3d m_max;
};
