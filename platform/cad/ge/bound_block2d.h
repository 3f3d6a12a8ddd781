// AcGeBoundBlock2d, an axis-aligned box around plane geometry.
#pragma once

#include "cad/ge/point2d.h"

class AcGeBoundBlock2d {
 public:
  // An empty box: extending it by a point makes the box of that point.
  AcGeBoundBlock2d() = default;
  AcGeBoundBlock2d(const AcGePoint2d& point1, const AcGePoint2d& point2) { set(point1, point2); }

  // The box spanned by the two corners, in any order.
  AcGeBoundBlock2d& set(const AcGePoint2d& point1, const AcGePoint2d& point2);
  AcGeBoundBlock2d& extend(const AcGePoint2d& point);
  void getMinMaxPoints(AcGePoint2d& minPoint, AcGePoint2d& maxPoint) const {
    minPoint = m_min;
    maxPoint = m_max;
  }
  bool isEmpty() const { return m_empty; }
  bool contains(const AcGePoint2d& point) const;

 private:
  AcGePoint2d m_min;
  AcGePoint2d m_max;
  bool m_empty = true;
};

inline AcGeBoundBlock2d& AcGeBoundBlock2d::set(const AcGePoint2d& a, const AcGePoint2d& b) {
  m_min.set(a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y);
  m_max.set(a.x < b.x ? b.x : a.x, a.y < b.y ? b.y : a.y);
  m_empty = false;
  return *this;
}

inline AcGeBoundBlock2d& AcGeBoundBlock2d::extend(const AcGePoint2d& p) {
  if (m_empty) return set(p, p);
  if (p.x < m_min.x) m_min.x = p.x;
  if (p.y < m_min.y) m_min.y = p.y;
  if (p.x > m_max.x) m_max.x = p.x;
  if (p.y > m_max.y) m_max.y = p.y;
  return *this;
}

inline bool AcGeBoundBlock2d::contains(const AcGePoint2d& p) const {
  return !m_empty && p.x >= m_min.x && p.x <= m_max.x && p.y >= m_min.y && p.y <= m_max.y;
}
