// Knot sequences of splines.
#include "cad/ge/knot_vector.h"

#include <cmath>

// Fills and queries a knot sequence, one tolerance deciding when two knots count as the same.
AcGeKnotVector::AcGeKnotVector(int size, const double* knots, double tol) : m_tol(tol) {
  for (int i = 0; knots != nullptr && i < size; ++i) m_knots.append(knots[i]);
}

AcGeKnotVector::AcGeKnotVector(const AcGeDoubleArray& knots, double tol) : m_knots(knots), m_tol(tol) {}

AcGeKnotVector& AcGeKnotVector::setTolerance(double tol) {
  m_tol = tol;
  return *this;
}

int AcGeKnotVector::multiplicityAt(int index) const {
  const double k = m_knots[index];
  int count = 0;
  for (double other : m_knots)
    if (std::fabs(other - k) <= m_tol) ++count;
  return count;
}

// Fewer than two knots pass; a NaN next to another knot fails, because its comparison is false.
bool AcGeKnotVector::isNonDecreasing() const {
  for (int i = 1; i < m_knots.length(); ++i)
    if (!(m_knots[i] >= m_knots[i - 1])) return false;
  return true;
}

AcGeKnotVector& AcGeKnotVector::append(double knot) {
  m_knots.append(knot);
  return *this;
}

void AcGeKnotVector::getDistinctKnots(AcGeDoubleArray& knots) const {
  knots.removeAll();
  // Compares with the last knot kept, not the neighbour: with tolerance 0.1, the knots 0, 0.08,
  // 0.16 give 0 and 0.16.
  for (double k : m_knots)
    if (knots.isEmpty() || std::fabs(k - knots.last()) > m_tol) knots.append(k);
}
