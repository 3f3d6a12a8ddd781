// Bounds and containment of parameter intervals.
#include "cad/ge/interval.h"

#include <cmath>
#include <utility>

// Keeps a parameter range as two ends, each with a flag telling whether it is bounded, plus a
// tolerance. Constructors that take bounds go through the set overloads, which write both ends and
// both flags together. The tolerance never alters the stored ends; it only loosens the singleton,
// containment and equality tests.
AcGeInterval::AcGeInterval(double tol) : m_tol(tol) {}

AcGeInterval::AcGeInterval(double lower, double upper, double tol) : m_tol(tol) { set(lower, upper); }

AcGeInterval::AcGeInterval(bool boundedBelow, double bound, double tol) : m_tol(tol) { set(boundedBelow, bound); }

double AcGeInterval::element() const {
  if (isBounded()) return 0.5 * (m_lower + m_upper);
  if (m_boundedBelow) return m_lower;
  if (m_boundedAbove) return m_upper;
  return 0.0;
}

// An end cleared by set() reads as 0.0, so only the flags tell it from a real bound at zero.
void AcGeInterval::getBounds(double& lower, double& upper) const {
  lower = m_lower;
  upper = m_upper;
}

// Bounded ends are kept in order, so a negative result can only mean an unbounded interval.
double AcGeInterval::length() const { return isBounded() ? m_upper - m_lower : -1.0; }

AcGeInterval& AcGeInterval::set(double lower, double upper) {
  if (lower > upper) std::swap(lower, upper);
  m_lower = lower;
  m_upper = upper;
  m_boundedBelow = true;
  m_boundedAbove = true;
  return *this;
}

AcGeInterval& AcGeInterval::set(bool boundedBelow, double bound) {
  m_lower = boundedBelow ? bound : 0.0;
  m_upper = boundedBelow ? 0.0 : bound;
  m_boundedBelow = boundedBelow;
  m_boundedAbove = !boundedBelow;
  return *this;
}

AcGeInterval& AcGeInterval::set() {
  m_lower = 0.0;
  m_upper = 0.0;
  m_boundedBelow = false;
  m_boundedAbove = false;
  return *this;
}

AcGeInterval& AcGeInterval::setUpper(double upper) {
  m_upper = upper;
  m_boundedAbove = true;
  // A value below the lower bound becomes the new lower bound: [2, 5] with setUpper(1) gives [1,
  // 2].
  if (m_boundedBelow && m_lower > m_upper) std::swap(m_lower, m_upper);
  return *this;
}

AcGeInterval& AcGeInterval::setLower(double lower) {
  m_lower = lower;
  m_boundedBelow = true;
  if (m_boundedAbove && m_lower > m_upper) std::swap(m_lower, m_upper);
  return *this;
}

AcGeInterval& AcGeInterval::setTolerance(double tol) {
  m_tol = tol;
  return *this;
}

bool AcGeInterval::isSingleton() const { return isBounded() && m_upper - m_lower <= m_tol; }

bool AcGeInterval::contains(double value) const {
  // NaN fails both comparisons below and would otherwise count as contained.
  if (std::isnan(value)) return false;
  if (m_boundedBelow && value < m_lower - m_tol) return false;
  if (m_boundedAbove && value > m_upper + m_tol) return false;
  return true;
}

// Only this interval's tolerance applies, so swapping the operands can change the answer.
bool AcGeInterval::isEqualTo(const AcGeInterval& other) const {
  if (m_boundedBelow != other.m_boundedBelow || m_boundedAbove != other.m_boundedAbove) return false;
  if (m_boundedBelow && std::fabs(m_lower - other.m_lower) > m_tol) return false;
  if (m_boundedAbove && std::fabs(m_upper - other.m_upper) > m_tol) return false;
  return true;
}
