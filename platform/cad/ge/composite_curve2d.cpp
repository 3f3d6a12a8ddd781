// Composite plane curves: pieces end to end on one parameter.
#include "cad/ge/composite_curve2d.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// An empty composite has no points.
const AcGePoint2d kNoPoint(std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN());
}  // namespace

// Keeps an ordered list of owned curves and presents them as one curve by translating between a
// shared parameter and each piece's own. Each piece caches its interval and its starting offset,
// and these must be rebuilt after the pieces, their order or their intervals change. Evaluation
// finds the piece under a parameter and delegates to it; length and area clip the requested range
// against every piece and add up the parts; projection tries every piece and keeps the nearest
// result.
AcGeCompositeCurve2d::AcGeCompositeCurve2d() = default;

AcGeCompositeCurve2d::AcGeCompositeCurve2d(const AcGeVoidPointerArray& curveList) { setCurveList(curveList); }

AcGeCompositeCurve2d::AcGeCompositeCurve2d(const AcGeCompositeCurve2d& other) : AcGeCurve2d(other) {
  *this = other;
}

AcGeCompositeCurve2d& AcGeCompositeCurve2d::operator=(const AcGeCompositeCurve2d& other) {
  if (this == &other) return *this;
  // The copies are collected aside and moved in at the end, so an exception while copying leaves
  // the old pieces intact. The cached intervals and offsets stay valid for copies and are taken
  // over as they are.
  std::vector<Piece> pieces;
  for (const Piece& p : other.m_pieces) {
    pieces.push_back({std::unique_ptr<AcGeCurve2d>(static_cast<AcGeCurve2d*>(p.curve->copy())), p.lower, p.upper,
                      p.offset});
  }
  m_pieces = std::move(pieces);
  return *this;
}

AcGeCompositeCurve2d::~AcGeCompositeCurve2d() = default;

AcGeEntity2d& AcGeCompositeCurve2d::transformBy(const AcGeMatrix2d& matrix) {
  for (Piece& p : m_pieces) p.curve->transformBy(matrix);
  // A piece may have a different interval after the transformation, which would shift every later
  // piece.
  rebuildOffsets();
  return *this;
}

void AcGeCompositeCurve2d::getCurveList(AcGeVoidPointerArray& curveList) const {
  curveList.removeAll();
  for (const Piece& p : m_pieces) curveList.append(p.curve.get());
}

AcGeCompositeCurve2d& AcGeCompositeCurve2d::setCurveList(const AcGeVoidPointerArray& curveList) {
  std::vector<Piece> pieces;
  for (void* entry : curveList) {
    if (entry == nullptr) continue;
    // The cast from void* is unchecked, so an entry must have been stored as an AcGeCurve2d
    // pointer.
    const auto* curve = static_cast<const AcGeCurve2d*>(entry);
    pieces.push_back({std::unique_ptr<AcGeCurve2d>(static_cast<AcGeCurve2d*>(curve->copy())), 0.0, 0.0, 0.0});
  }
  // The old pieces are destroyed only here, after copying, so a list obtained from this object's
  // own getCurveList can be passed in. The zero bounds are filled in by the rebuild that follows.
  m_pieces = std::move(pieces);
  rebuildOffsets();
  return *this;
}

// Lays the intervals end to end from 0. Pieces with intervals [0, 2] and [5, 8] get offsets 0 and
// 2, and the composite runs over [0, 5].
void AcGeCompositeCurve2d::rebuildOffsets() {
  double offset = 0.0;
  for (Piece& p : m_pieces) {
    AcGeInterval range;
    p.curve->getInterval(range);
    p.lower = range.lowerBound();
    p.upper = range.upperBound();
    p.offset = offset;
    offset += p.upper - p.lower;
  }
}

// Needs at least one piece, since the search begins at the second. Beginning there makes a
// parameter below 0 fall to the first piece. With offsets 0 and 2, parameter 1.9 gives piece 0 and
// parameter 2 gives piece 1.
size_t AcGeCompositeCurve2d::pieceAt(double param) const {
  // The last piece that starts at or before param.
  const auto after = std::upper_bound(m_pieces.begin() + 1, m_pieces.end(), param,
                                      [](double t, const Piece& p) { return t < p.offset; });
  return static_cast<size_t>(after - m_pieces.begin()) - 1;
}

double AcGeCompositeCurve2d::globalToLocalParam(double param, int& segNum) const {
  if (m_pieces.empty()) {
    segNum = 0;
    return param;
  }
  const size_t i = pieceAt(param);
  segNum = static_cast<int>(i);
  const Piece& p = m_pieces[i];
  // For intervals [0, 2] and [5, 8], parameter 3 becomes 5 + (3 - 2) = 6 in piece 1. The clamp
  // absorbs rounding and holds parameters outside the composite at its first or last point.
  return std::clamp(p.lower + (param - p.offset), p.lower, p.upper);
}

double AcGeCompositeCurve2d::localToGlobalParam(double param, int segNum) const {
  // An index that names no piece returns the parameter unchanged. A valid one is mapped without
  // clamping, unlike the opposite direction.
  if (segNum < 0 || static_cast<size_t>(segNum) >= m_pieces.size()) return param;
  const Piece& p = m_pieces[static_cast<size_t>(segNum)];
  return p.offset + (param - p.lower);
}

void AcGeCompositeCurve2d::getInterval(AcGeInterval& interval) const {
  if (m_pieces.empty()) {
    interval.set(0.0, 0.0);
    return;
  }
  const Piece& last = m_pieces.back();
  interval.set(0.0, last.offset + (last.upper - last.lower));
}

AcGePoint2d AcGeCompositeCurve2d::evalPoint(double param) const {
  if (m_pieces.empty()) return kNoPoint;
  int seg = 0;
  const double local = globalToLocalParam(param, seg);
  return m_pieces[static_cast<size_t>(seg)].curve->evalPoint(local);
}

AcGePoint2d AcGeCompositeCurve2d::evalPoint(double param, int numDeriv, AcGeVector2dArray& derivArray) const {
  if (m_pieces.empty()) {
    derivArray.setLogicalLength(numDeriv > 0 ? numDeriv : 0);
    return kNoPoint;
  }
  int seg = 0;
  const double local = globalToLocalParam(param, seg);
  return m_pieces[static_cast<size_t>(seg)].curve->evalPoint(local, numDeriv, derivArray);
}

double AcGeCompositeCurve2d::length(double fromParam, double toParam, double tol) const {
  // Ordering the bounds makes the length the same in either direction.
  if (fromParam > toParam) std::swap(fromParam, toParam);
  double total = 0.0;
  for (const Piece& p : m_pieces) {
    const double a = std::max(fromParam, p.offset);
    const double b = std::min(toParam, p.offset + (p.upper - p.lower));
    if (b <= a) continue;
    // Each piece gets an equal share of the tolerance, so errors within those shares add up to no
    // more than tol.
    total += p.curve->length(p.lower + (a - p.offset), p.lower + (b - p.offset), tol / m_pieces.size());
  }
  return total;
}

double AcGeCompositeCurve2d::paramAtLength(double datumParam, double length, Adesk::Boolean posParamDir,
                                           double tol) const {
  if (m_pieces.empty()) return datumParam;
  if (length < 0.0) {
    // A negative length is walked as a positive one in the other direction, so the loop only ever
    // subtracts.
    length = -length;
    posParamDir = !posParamDir;
  }
  int seg = 0;
  double local = globalToLocalParam(datumParam, seg);
  double remaining = length;
  while (true) {
    const Piece& p = m_pieces[static_cast<size_t>(seg)];
    const double available = posParamDir ? p.curve->length(local, p.upper, tol) : p.curve->length(p.lower, local, tol);
    const bool lastPiece = posParamDir ? static_cast<size_t>(seg) + 1 == m_pieces.size() : seg == 0;
    // The end piece in the walking direction takes whatever remains, which keeps seg in range; its
    // own paramAtLength decides what happens to any excess. With unit-speed pieces over [0, 2] and
    // [5, 8], datum 1 and length 2 use up 1 in the first piece, then reach local 6, composite 3.
    if (remaining <= available || lastPiece) {
      return localToGlobalParam(p.curve->paramAtLength(local, remaining, posParamDir, tol), seg);
    }
    remaining -= available;
    seg += posParamDir ? 1 : -1;
    const Piece& next = m_pieces[static_cast<size_t>(seg)];
    local = posParamDir ? next.lower : next.upper;
  }
}

Adesk::Boolean AcGeCompositeCurve2d::area(double startParam, double endParam, double& value,
                                          const AcGeTol& tol) const {
  if (m_pieces.empty() || !isInInterval(startParam) || !isInInterval(endParam)) return Adesk::kFalse;
  if (startParam > endParam) {
    double reversed = 0.0;
    // The swapped call has its bounds in order, so this recurses just once.
    if (!area(endParam, startParam, reversed, tol)) return Adesk::kFalse;
    value = -reversed;
    return Adesk::kTrue;
  }
  // Green's theorem over the path: each piece against its chord, plus the
  // fan of triangles from the start point over the chords and the gaps.
  double twice = 0.0;
  bool started = false;
  AcGePoint2d origin;
  AcGePoint2d previousEnd;
  for (const Piece& p : m_pieces) {
    const double pieceEnd = p.offset + (p.upper - p.lower);
    const double a = std::max(startParam, p.offset);
    const double b = std::min(endParam, pieceEnd);
    // Before anything has been added, a piece touched at a single point is accepted, so an empty
    // range still gets an origin and yields area 0. Later single-point touches add nothing and are
    // skipped.
    if (b < a || (b == a && started)) continue;
    const double la = std::clamp(p.lower + (a - p.offset), p.lower, p.upper);
    const double lb = std::clamp(p.lower + (b - p.offset), p.lower, p.upper);
    double pieceArea = 0.0;
    if (!p.curve->area(la, lb, pieceArea, tol)) return Adesk::kFalse;
    const AcGePoint2d s = p.curve->evalPoint(la);
    const AcGePoint2d e = p.curve->evalPoint(lb);
    if (!started) {
      origin = s;
      started = true;
    } else {
      // The triangle over the gap is zero when this piece starts exactly where the previous one
      // ended.
      twice += (previousEnd - origin).crossProduct(s - origin);
    }
    // Sums stay doubled until the end because a cross product is twice a triangle's area. Four
    // unit lines around a square from (0,0) add 0, 1, 1 and 0, so the area is 1. The closing chord
    // passes through the origin of the fan and needs no term.
    twice += 2.0 * pieceArea + (s - origin).crossProduct(e - origin);
    previousEnd = e;
  }
  // NaN coordinates or areas from a piece are reported as failure instead of being handed out in
  // value.
  if (std::isnan(twice)) return Adesk::kFalse;
  value = 0.5 * twice;
  return Adesk::kTrue;
}

double AcGeCompositeCurve2d::paramOf(const AcGePoint2d& point, const AcGeTol& tol) const {
  double best = 0.0;
  double bestDistance = -1.0;
  for (size_t i = 0; i < m_pieces.size(); ++i) {
    const Piece& p = m_pieces[i];
    const AcGePoint2d c = p.curve->closestPointTo(point, tol);
    const double d = c.distanceTo(point);
    // A negative distance means no candidate yet. The strict comparison keeps the earlier piece on
    // a tie, so the shared start and end of a closed loop gives parameter 0, not the upper end.
    if (bestDistance < 0.0 || d < bestDistance) {
      bestDistance = d;
      const double local = std::clamp(p.curve->paramOf(c, tol), p.lower, p.upper);
      best = localToGlobalParam(local, static_cast<int>(i));
    }
  }
  return best;
}

AcGePoint2d AcGeCompositeCurve2d::closestPointTo(const AcGePoint2d& point, const AcGeTol& tol) const {
  AcGePoint2d best;
  double bestDistance = -1.0;
  for (const Piece& p : m_pieces) {
    const AcGePoint2d c = p.curve->closestPointTo(point, tol);
    const double d = c.distanceTo(point);
    if (bestDistance < 0.0 || d < bestDistance) {
      bestDistance = d;
      best = c;
    }
  }
  return best;
}

AcGeCurve2d& AcGeCompositeCurve2d::reverseParam() {
  std::reverse(m_pieces.begin(), m_pieces.end());
  for (Piece& p : m_pieces) p.curve->reverseParam();
  // Offsets depend on the order: pieces of parameter length 2 and 3 start at 0 and 2 before, and
  // at 0 and 3 after.
  rebuildOffsets();
  return *this;
}

AcGeBoundBlock2d AcGeCompositeCurve2d::orthoBoundBlock() const {
  AcGeBoundBlock2d box;
  for (const Piece& p : m_pieces) {
    AcGePoint2d lo;
    AcGePoint2d hi;
    p.curve->orthoBoundBlock().getMinMaxPoints(lo, hi);
    // Two opposite corners are enough because the boxes are aligned with the axes.
    box.extend(lo);
    box.extend(hi);
  }
  return box;
}

std::vector<double> AcGeCompositeCurve2d::smoothBreaks() const {
  std::vector<double> joints;
  // Only interior joints are listed, where direction or speed may jump; the start at 0 and the end
  // are left out, so a single piece yields none.
  for (size_t i = 1; i < m_pieces.size(); ++i) joints.push_back(m_pieces[i].offset);
  return joints;
}
