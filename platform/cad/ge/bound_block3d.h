// AcGeBoundBlock3d, an axis-aligned box around space geometry.
#pragma once

#include "cad/ge/point3d.h"

class AcGeBoundBlock3d {
 public:
  // An empty box: extending it by a point makes the box of that point.
  AcGeBoundBlock3d() = default;
  AcGeBoundBlock3d(const AcGePoint3d& point1, const AcGePoint3d& point2) { set(point1, point2); }

  // The box spanned by the two corners, in any order.
  AcGeBoundBlock3d& set(const AcGePoint3d& point1, const AcGePoint3d& point2);
  AcGeBoundBlock3d& extend(const AcGePoint3d& point);
  void getMinMaxPoints(AcGePoint3d& minPoint, AcGePoint3d& maxPoint) const {
    minPoint = m_min;
    maxPoint = m_max;
  }
  bool isEmpty() const { return m_empty; }
  bool contains(const AcGePoint3d& point) const;

 private:
  AcGePoint3d m_min;
  AcGePoint3d m_max;
  bool m_empty = true;
};

inline AcGeBoundBlock3d& AcGeBoundBlock3d::set(const AcGePoint3d& a, const AcGePoint3d& b) {
  for (unsigned i = 0; i < 3; ++i) {
    m_min[i] = a[i] < b[i] ? a[i] : b[i];
    m_max[i] = a[i] < b[i] ? b[i] : a[i];
  }
  m_empty = false;
  return *this;
}

inline AcGeBoundBlock3d& AcGeBoundBlock3d::extend(const AcGePoint3d& p) {
  if (m_empty) return set(p, p);
  for (unsigned i = 0; i < 3; ++i) {
    if (p[i] < m_min[i]) m_min[i] = p[i];
    if (p[i] > m_max[i]) m_max[i] = p[i];
  }
  return *this;
}

inline bool AcGeBoundBlock3d::contains(const AcGePoint3d& p) const {
  if (m_empty) return false;
  for (unsigned i = 0; i < 3; ++i)
    if (p[i] < m_min[i] || p[i] > m_max[i]) return false;
  return true;
}
