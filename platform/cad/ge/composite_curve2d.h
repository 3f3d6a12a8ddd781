// AcGeCompositeCurve2d, plane curves joined end to end into one. Its
// parameter runs from 0 over the pieces in turn, each piece taking as much
// of it as its own interval is long: piece i covers [s_i, s_i + len_i] with
// local parameter lower_i + (t - s_i).
//
//   AcGeVoidPointerArray edges;            // AcGeCurve2d* each
//   AcGeCompositeCurve2d loop(edges);      // copies them; the caller still
//                                          // deletes its own curves
//   AcGeInterval range(1e-12);
//   loop.getInterval(range);
//   double area = 0.0;
//   loop.area(range.lowerBound(), range.upperBound(), area);
#pragma once

#include <memory>
#include <vector>

#include "cad/ge/curve2d.h"
#include "cad/ge/ge_arrays.h"

class AcGeCompositeCurve2d : public AcGeCurve2d {
 public:
  // An empty composite: no pieces, interval [0, 0], NaN points, and area()
  // fails.
  AcGeCompositeCurve2d();
  // Copies every curve of curveList (each an AcGeCurve2d*; null entries are
  // skipped). The composite owns its copies; the caller keeps and deletes
  // the originals.
  explicit AcGeCompositeCurve2d(const AcGeVoidPointerArray& curveList);
  AcGeCompositeCurve2d(const AcGeCompositeCurve2d& other);
  AcGeCompositeCurve2d& operator=(const AcGeCompositeCurve2d& other);
  ~AcGeCompositeCurve2d() override;

  AcGe::EntityId type() const override { return AcGe::kCompositeCrv2d; }
  bool isKindOf(AcGe::EntityId entityType) const override {
    return entityType == AcGe::kCompositeCrv2d || AcGeCurve2d::isKindOf(entityType);
  }
  AcGeEntity2d* copy() const override { return new AcGeCompositeCurve2d(*this); }
  AcGeEntity2d& transformBy(const AcGeMatrix2d& matrix) override;

  // The pieces, owned by the composite: valid until it changes or dies;
  // never delete them.
  void getCurveList(AcGeVoidPointerArray& curveList) const;
  // Replaces the pieces by copies of curveList, as the constructor does.
  AcGeCompositeCurve2d& setCurveList(const AcGeVoidPointerArray& curveList);
  int numCurves() const { return static_cast<int>(m_pieces.size()); }

  // The piece holding a composite parameter and the piece's own parameter
  // there (a joint belongs to the later piece, the end to the last).
  double globalToLocalParam(double param, int& segNum) const;
  double localToGlobalParam(double param, int segNum) const;

  using AcGeCurve2d::getInterval;
  void getInterval(AcGeInterval& interval) const override;
  AcGePoint2d evalPoint(double param) const override;
  AcGePoint2d evalPoint(double param, int numDeriv, AcGeVector2dArray& derivArray) const override;
  // The sum of the pieces' lengths.
  double length(double fromParam, double toParam, double tol = AcGeContext::gTol.equalPoint()) const override;
  double paramAtLength(double datumParam, double length, Adesk::Boolean posParamDir = Adesk::kTrue,
                       double tol = AcGeContext::gTol.equalPoint()) const override;
  // The pieces' areas (each against its own chord) plus the polygon of their
  // end points, so that the result is the area of the path through the
  // pieces closed by the chord from its end to its start. A gap between
  // pieces counts as a straight line across it. Fails when a piece fails.
  Adesk::Boolean area(double startParam, double endParam, double& value,
                      const AcGeTol& tol = AcGeContext::gTol) const override;
  double paramOf(const AcGePoint2d& point, const AcGeTol& tol = AcGeContext::gTol) const override;
  AcGePoint2d closestPointTo(const AcGePoint2d& point, const AcGeTol& tol = AcGeContext::gTol) const override;
  // Reverses the order of the pieces and each piece.
  AcGeCurve2d& reverseParam() override;
  AcGeBoundBlock2d orthoBoundBlock() const override;

 protected:
  std::vector<double> smoothBreaks() const override;

 private:
  struct Piece {
    std::unique_ptr<AcGeCurve2d> curve;
    double lower;  // the piece's own interval
    double upper;
    double offset;  // composite parameter of its start
  };
  void rebuildOffsets();
  size_t pieceAt(double param) const;

  std::vector<Piece> m_pieces;
};
