// AcDbHatch: a hatched or filled area bounded by loops in the hatch's
// plane (2D coordinates in its OCS at its elevation). A loop is either a
// polyline loop (vertices with bulges) or an edge loop (lines, circular
// arcs, elliptical arcs, splines).
//
//   Adesk::Int32 type;
//   AcGeVoidPointerArray edges;  AcGeIntArray edgeTypes;
//   hatch->getLoopAt(0, type, edges, edgeTypes);     // new AcGeCurve2d objects
//   ... use them ...
//   for (void* e : edges) delete static_cast<AcGeCurve2d*>(e);   // the caller's
#pragma once

#include <string>
#include <vector>

#include "cad/db/entities/entity.h"
#include "cad/ge/ge_arrays.h"
#include "cad/ge/point2d.h"

class AcDbHatch : public AcDbEntity {
 public:
  ACRX_DECLARE_MEMBERS(AcDbHatch);
  AcDbHatch();
  ~AcDbHatch() override;

  // Bits of a loop's type (DXF 92).
  enum HatchLoopType {
    kDefault = 0, kExternal = 1, kPolyline = 2, kDerived = 4, kTextbox = 8, kOutermost = 0x10,
    kNotClosed = 0x20, kSelfIntersecting = 0x40, kTextIsland = 0x80, kDuplicate = 0x100,
  };
  enum HatchEdgeType { kLine = 1, kCirArc = 2, kEllArc = 3, kSpline = 4 };
  enum HatchPatternType { kUserDefined = 0, kPreDefined = 1, kCustomDefined = 2 };
  enum HatchStyle { kNormal = 0, kOuter = 1, kIgnore = 2 };

  // The pattern's name inside the object ("SOLID", "ANSI31", ...); the
  // caller does not free it.
  const ACHAR* patternName() const { return m_patternName.c_str(); }
  HatchPatternType patternType() const { return m_patternType; }
  // Failure: eInvalidInput for a null name; "SOLID" makes a solid fill.
  Acad::ErrorStatus setPattern(HatchPatternType patType, const ACHAR* patName);
  bool isSolidFill() const { return m_solid; }
  double patternAngle() const { return m_patternAngle; }
  Acad::ErrorStatus setPatternAngle(double angle);
  double patternScale() const { return m_patternScale; }
  Acad::ErrorStatus setPatternScale(double scale);
  double patternSpace() const { return m_patternSpace; }
  Acad::ErrorStatus setPatternSpace(double space);
  bool patternDouble() const { return m_patternDouble; }
  Acad::ErrorStatus setPatternDouble(bool isDouble);
  HatchStyle hatchStyle() const { return m_style; }
  Acad::ErrorStatus setHatchStyle(HatchStyle style);
  bool associative() const { return m_associative; }
  Acad::ErrorStatus setAssociative(bool associative);
  double elevation() const { return m_elevation; }
  Acad::ErrorStatus setElevation(double elevation);
  AcGeVector3d normal() const { return m_normal; }
  Acad::ErrorStatus setNormal(const AcGeVector3d& normal);

  int numLoops() const { return static_cast<int>(m_loops.size()); }
  // The type bits of loop loopIndex; 0 for an index out of range.
  Adesk::Int32 loopTypeAt(int loopIndex) const;
  // An edge loop as new curves the caller owns and deletes (AcGeLineSeg2d,
  // AcGeCircArc2d, AcGeEllipArc2d, AcGeNurbCurve2d, as AcGeCurve2d*), with
  // their HatchEdgeType values; a polyline loop comes as its lines and
  // circular arcs. Failure: eInvalidIndex; the arrays untouched.
  Acad::ErrorStatus getLoopAt(int loopIndex, Adesk::Int32& loopType, AcGeVoidPointerArray& edgePtrs,
                              AcGeIntArray& edgeTypes) const;
  // A polyline loop's vertices and bulges (one bulge per vertex; without
  // bulges the array is empty). Failure: eInvalidIndex; eInvalidInput for
  // an edge loop; the arrays untouched.
  Acad::ErrorStatus getLoopAt(int loopIndex, Adesk::Int32& loopType, AcGePoint2dArray& vertices,
                              AcGeDoubleArray& bulges) const;
  // Appends an edge loop, copying the curves (the caller keeps them).
  // Failure: eInvalidInput for arrays of different lengths, a null curve,
  // an unknown edge type or one that does not match the curve's class, or a
  // loop whose edges do not meet end to end (within 1e-6); nothing changed.
  Acad::ErrorStatus appendLoop(Adesk::Int32 loopType, const AcGeVoidPointerArray& edgePtrs,
                               const AcGeIntArray& edgeTypes);
  // Appends a polyline loop (the kPolyline bit is added); bulges may be
  // empty (all 0) or one per vertex. Failure: eInvalidInput for fewer than
  // 2 vertices or a bulge count that is neither.
  Acad::ErrorStatus appendLoop(Adesk::Int32 loopType, const AcGePoint2dArray& vertices,
                               const AcGeDoubleArray& bulges);
  Acad::ErrorStatus removeLoopAt(int loopIndex);

  // The hatched area: external loops add, the others subtract (a hatch of
  // one loop counts it whatever its type); always positive.
  Acad::ErrorStatus getArea(double& area) const;

  Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override;
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  // Rigid motions, reflections and uniform scales, the pattern turned and
  // scaled along. Failure: eInvalidInput for another transformation;
  // nothing changed.
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  // Each loop as a filled path: a pick inside the area hits.
  void standinOutline(standin::EntityOutline& outline) const override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;

  // One edge as the hatch keeps it (2D, in the hatch's OCS).
  struct Edge {
    HatchEdgeType type = kLine;
    AcGePoint2d start, end;              // kLine
    AcGePoint2d center;                  // kCirArc, kEllArc
    double radius = 0.0;                 // kCirArc
    AcGeVector2d majorAxis;              // kEllArc: centre to the end of the major axis
    double ratio = 1.0;                  // kEllArc: minor over major
    double startAngle = 0.0, endAngle = 0.0;  // kCirArc, kEllArc (DXF 50/51, radians)
    bool counterClockwise = true;        // kCirArc, kEllArc
    int degree = 3;                      // kSpline
    bool rational = false, periodic = false;
    std::vector<double> knots, weights;
    std::vector<AcGePoint2d> controlPoints;
  };
  struct Loop {
    Adesk::Int32 type = kDefault;
    std::vector<AcGePoint2d> vertices;  // polyline loops
    std::vector<double> bulges;         // polyline loops: empty or one per vertex
    bool closed = true;                 // polyline loops
    std::vector<Edge> edges;            // edge loops
  };
  // Platform internal: the drawing reader's loops as read. The loop is
  // checked only for what the geometry library needs to build it (at least
  // 2 vertices and matching bulges; edges with finite values, real radii
  // and axes, splines whose knots, points and weights agree): false and
  // nothing added otherwise. Edges need not meet.
  bool standinAppendLoop(Loop loop);
  const std::vector<Loop>& standinLoops() const { return m_loops; }

 private:
  std::string m_patternName = "SOLID";
  HatchPatternType m_patternType = kPreDefined;
  bool m_solid = true;
  double m_patternAngle = 0.0;
  double m_patternScale = 1.0;
  double m_patternSpace = 1.0;
  bool m_patternDouble = false;
  HatchStyle m_style = kNormal;
  bool m_associative = false;
  double m_elevation = 0.0;
  AcGeVector3d m_normal = AcGeVector3d::kZAxis;
  std::vector<Loop> m_loops;
};
