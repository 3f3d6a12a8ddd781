// AcGeKnotVector, the non-decreasing knot sequence of a spline.
#pragma once

#include "cad/ge/ge_arrays.h"

class AcGeKnotVector {
 public:
  explicit AcGeKnotVector(double tol = 1e-9) : m_tol(tol) {}
  AcGeKnotVector(int size, const double* knots, double tol = 1e-9);
  explicit AcGeKnotVector(const AcGeDoubleArray& knots, double tol = 1e-9);

  double operator[](int i) const { return m_knots[i]; }
  double& operator[](int i) { return m_knots[i]; }
  int length() const { return m_knots.length(); }
  bool isEmpty() const { return m_knots.isEmpty(); }
  double startParam() const { return m_knots.isEmpty() ? 0.0 : m_knots.first(); }
  double endParam() const { return m_knots.isEmpty() ? 0.0 : m_knots.last(); }
  // Knots closer than the tolerance count as one (a multiple knot).
  double tolerance() const { return m_tol; }
  AcGeKnotVector& setTolerance(double tol);
  // How many knots lie within the tolerance of knots[index], index included.
  int multiplicityAt(int index) const;
  bool isNonDecreasing() const;
  AcGeKnotVector& append(double knot);
  const AcGeDoubleArray& getDoubleArray() const { return m_knots; }
  void getDistinctKnots(AcGeDoubleArray& knots) const;

 private:
  AcGeDoubleArray m_knots;
  double m_tol;
};
