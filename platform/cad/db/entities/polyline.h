// AcDbPolyline: the lightweight polyline, vertices in its object coordinate
// system with bulges (tan of a quarter of the included angle of the arc to
// the next vertex, positive counter-clockwise) and start and end widths.
// Its parameter at vertex i is i.
#pragma once

#include <vector>

#include "cad/db/entities/curve.h"
#include "cad/ge/point2d.h"

class AcDbPolyline : public AcDbCurve {
 public:
  ACRX_DECLARE_MEMBERS(AcDbPolyline);
  AcDbPolyline();
  explicit AcDbPolyline(unsigned int numVerts);  // room only; no vertices
  ~AcDbPolyline() override;

  enum SegType { kLine, kArc, kCoincident, kPoint, kEmpty };

  unsigned int numVerts() const { return static_cast<unsigned int>(m_vertices.size()); }
  // Inserts a vertex before index (index == numVerts() appends). A negative
  // width means "the polyline's constant width". Failure: eInvalidIndex
  // for an index past numVerts(), eNotOpenForWrite.
  Acad::ErrorStatus addVertexAt(unsigned int index, const AcGePoint2d& point, double bulge = 0.0,
                                double startWidth = -1.0, double endWidth = -1.0);
  Acad::ErrorStatus removeVertexAt(unsigned int index);
  // Failure of the per-vertex getters and setters: eInvalidIndex.
  Acad::ErrorStatus getPointAt(unsigned int index, AcGePoint2d& point) const;
  // In world coordinates.
  Acad::ErrorStatus getPointAt(unsigned int index, AcGePoint3d& point) const;
  Acad::ErrorStatus setPointAt(unsigned int index, const AcGePoint2d& point);
  Acad::ErrorStatus getBulgeAt(unsigned int index, double& bulge) const;
  Acad::ErrorStatus setBulgeAt(unsigned int index, double bulge);
  // Widths as drawn: a vertex without its own width has the constant width.
  Acad::ErrorStatus getWidthsAt(unsigned int index, double& startWidth, double& endWidth) const;
  Acad::ErrorStatus setWidthsAt(unsigned int index, double startWidth, double endWidth);
  SegType segType(unsigned int index) const;
  bool isOnlyLines() const;

  bool isClosed() const override { return m_closed; }
  void setClosed(bool closed);
  // The one width of every segment. Failure: eNotApplicable (the widths
  // vary), width untouched. A polyline without vertices has its constant
  // width (0 unless set).
  Acad::ErrorStatus getConstantWidth(double& width) const;
  // Sets every vertex's widths.
  Acad::ErrorStatus setConstantWidth(double width);
  double elevation() const { return m_elevation; }
  void setElevation(double elevation);
  AcGeVector3d normal() const { return m_normal; }
  Acad::ErrorStatus setNormal(const AcGeVector3d& normal);
  double thickness() const { return m_thickness; }
  Acad::ErrorStatus setThickness(double thickness);
  bool hasPlinegen() const { return m_plinegen; }
  void setPlinegen(bool plinegen);

  Acad::ErrorStatus getStartParam(double& param) const override;
  Acad::ErrorStatus getEndParam(double& param) const override;
  Acad::ErrorStatus getPointAtParam(double param, AcGePoint3d& point) const override;
  Acad::ErrorStatus getDistAtParam(double param, double& dist) const override;
  Acad::ErrorStatus getParamAtDist(double dist, double& param) const override;
  Acad::ErrorStatus getFirstDeriv(double param, AcGeVector3d& firstDeriv) const override;
  // The area of the vertices' outline with its arc segments (an open
  // polyline closed by a straight chord from the last vertex to the
  // first); always positive. 0 for fewer than 2 vertices.
  Acad::ErrorStatus getArea(double& area) const override;
  Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override;
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;

 protected:
  bool buildGeometry(standin::internal::CurveGeometry& geometry) const override;

 private:
  struct Vertex {
    AcGePoint2d point;
    double bulge = 0.0;
    double startWidth = -1.0;
    double endWidth = -1.0;
  };
  int numSegments() const;
  AcGePoint3d toWorld(const AcGePoint2d& p) const;
  std::vector<Vertex> m_vertices;
  bool m_closed = false;
  bool m_plinegen = false;
  double m_constantWidth = 0.0;
  double m_elevation = 0.0;
  double m_thickness = 0.0;
  AcGeVector3d m_normal = AcGeVector3d::kZAxis;
};
