// AcGeInterval, a range of curve parameters, bounded or not at either end,
// with its own tolerance for containment tests.
#pragma once

class AcGeInterval {
 public:
  // An interval unbounded at both ends.
  explicit AcGeInterval(double tol = 1e-12);
  // [lower, upper]; the bounds are swapped when lower > upper.
  AcGeInterval(double lower, double upper, double tol = 1e-12);
  // Bounded at one end only: [bound, +inf) when boundedBelow, else
  // (-inf, bound].
  AcGeInterval(bool boundedBelow, double bound, double tol = 1e-12);

  // The bounds; meaningful only on a bounded end (0 otherwise).
  double lowerBound() const { return m_lower; }
  double upperBound() const { return m_upper; }
  // The midpoint of a bounded interval, the bound of a half-bounded one,
  // 0 for an unbounded one.
  double element() const;
  void getBounds(double& lower, double& upper) const;
  // upper - lower; -1 when an end is unbounded.
  double length() const;
  double tolerance() const { return m_tol; }

  AcGeInterval& set(double lower, double upper);
  AcGeInterval& set(bool boundedBelow, double bound);
  AcGeInterval& set();
  AcGeInterval& setUpper(double upper);
  AcGeInterval& setLower(double lower);
  AcGeInterval& setTolerance(double tol);

  bool isBounded() const { return m_boundedBelow && m_boundedAbove; }
  bool isBoundedAbove() const { return m_boundedAbove; }
  bool isBoundedBelow() const { return m_boundedBelow; }
  bool isUnBounded() const { return !m_boundedBelow && !m_boundedAbove; }
  // Bounded with a length within the tolerance.
  bool isSingleton() const;
  // value lies in the interval, widened by the tolerance at bounded ends.
  bool contains(double value) const;
  // Same bounded ends, bounds within the tolerance.
  bool isEqualTo(const AcGeInterval& other) const;
  bool operator==(const AcGeInterval& other) const { return isEqualTo(other); }
  bool operator!=(const AcGeInterval& other) const { return !isEqualTo(other); }

 private:
  double m_lower = 0.0;
  double m_upper = 0.0;
  double m_tol = 1e-12;
  bool m_boundedBelow = false;
  bool m_boundedAbove = false;
};
