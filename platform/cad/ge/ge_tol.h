// AcGeTol, the pair of tolerances every geometric comparison takes: one for
// points (a distance) and one for vectors.
#pragma once

class AcGeTol {
 public:
  constexpr AcGeTol() = default;
  constexpr AcGeTol(double equalPoint, double equalVector)
      : m_equalPoint(equalPoint), m_equalVector(equalVector) {}

  // Two points are equal when their distance is at most equalPoint().
  constexpr double equalPoint() const { return m_equalPoint; }
  // Two vectors are equal when the length of their difference is at most
  // equalVector(); a vector is zero when its length is at most equalVector().
  constexpr double equalVector() const { return m_equalVector; }
  void setEqualPoint(double value) { m_equalPoint = value; }
  void setEqualVector(double value) { m_equalVector = value; }

 private:
  double m_equalPoint = 1e-10;
  double m_equalVector = 1e-10;
};
