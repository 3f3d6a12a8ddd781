// A database curve as pieces of the geometry library's curves, each piece
// spanning a range of the database curve's parameter (mapped linearly onto
// the piece's own interval).
#pragma once

#include <memory>
#include <vector>

#include "cad/ge/curve3d.h"

namespace standin::internal {

struct CurveGeometry {
  struct Piece {
    std::unique_ptr<AcGeCurve3d> curve;
    double dbStart = 0.0, dbEnd = 0.0;  // this curve's parameters
    double geStart = 0.0, geEnd = 0.0;  // the piece's own interval
  };
  std::vector<Piece> pieces;

  // Adds a piece over [dbStart, dbEnd]; takes the curve.
  void add(AcGeCurve3d* curve, double dbStart, double dbEnd);
  bool empty() const { return pieces.empty(); }
  double start() const { return pieces.front().dbStart; }
  double end() const { return pieces.back().dbEnd; }
  // The piece holding param (a joint belongs to the later piece, the end to
  // the last); -1 outside [start, end] beyond 1e-10.
  int find(double param) const;
  double toGe(int piece, double param) const;
  double toDb(int piece, double geParam) const;
  // d(ge parameter) / d(db parameter) on the piece.
  double rate(int piece) const;

  AcGePoint3d pointAt(double param) const;
  AcGeVector3d derivAt(double param) const;
  // Arc length from the start to param.
  double distAt(double param) const;
  // The parameter at arc length dist from the start (dist within the
  // length).
  double paramAtDist(double dist) const;
  double length() const { return distAt(end()); }
  // The nearest point and its parameter.
  AcGePoint3d closest(const AcGePoint3d& point, double& param) const;
  // Points along the curve: every piece's ends and n interior points.
  std::vector<AcGePoint3d> samples(int perPiece = 32) const;
};

// 1/2 of the integral of (p - o) x p' over the curve, dotted with the unit
// normal: the signed area of the curve closed by its chord, against that
// normal (Gauss-Legendre on subintervals of each piece).
double signed_area(const CurveGeometry& geometry, const AcGeVector3d& normal);

// A polyline segment: a line, or the arc of the bulge (tan of a quarter of
// the included angle, positive counter-clockwise about normal). New; the
// caller owns it.
AcGeCurve3d* bulge_segment(const AcGePoint3d& start, const AcGePoint3d& end, double bulge,
                           const AcGeVector3d& normal);

}  // namespace standin::internal
