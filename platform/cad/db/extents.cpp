// AcDbExtents.
#include "cad/db/extents.h"

#include <algorithm>

AcDbExtents::AcDbExtents() : m_min(1e20, 1e20, 1e20), m_max(-1e20, -1e20, -1e20) {}

AcDbExtents::AcDbExtents(const AcGePoint3d& min, const AcGePoint3d& max) : AcDbExtents() {
  addPoint(min);
  addPoint(max);
}

Acad::ErrorStatus AcDbExtents::set(const AcGePoint3d& min, const AcGePoint3d& max) {
  if (min.x > max.x || min.y > max.y || min.z > max.z) return Acad::eInvalidExtents;
  m_min = min;
  m_max = max;
  return Acad::eOk;
}

void AcDbExtents::addPoint(const AcGePoint3d& p) {
  m_min.set(std::min(m_min.x, p.x), std::min(m_min.y, p.y), std::min(m_min.z, p.z));
  m_max.set(std::max(m_max.x, p.x), std::max(m_max.y, p.y), std::max(m_max.z, p.z));
}

void AcDbExtents::addExt(const AcDbExtents& other) {
  if (other.isEmpty()) return;
  addPoint(other.m_min);
  addPoint(other.m_max);
}

Acad::ErrorStatus AcDbExtents::expandBy(const AcGeVector3d& vec) {
  if (isEmpty()) return Acad::eInvalidExtents;
  addPoint(m_min + vec);
  addPoint(m_max + vec);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbExtents::transformBy(const AcGeMatrix3d& mat) {
  if (isEmpty()) return Acad::eInvalidExtents;
  AcDbExtents result;
  for (int i = 0; i < 8; ++i) {
    AcGePoint3d corner((i & 1) ? m_max.x : m_min.x, (i & 2) ? m_max.y : m_min.y, (i & 4) ? m_max.z : m_min.z);
    result.addPoint(mat * corner);
  }
  *this = result;
  return Acad::eOk;
}
