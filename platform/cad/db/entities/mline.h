// AcDbMline: the MLINE entity, parallel lines (the elements of its
// multiline style) along a path of vertices.
#pragma once

#include <vector>

#include "cad/db/entities/entity.h"

namespace Mline {
enum MlineJustification { kTop = 0, kZero = 1, kBottom = 2 };
}  // namespace Mline

class AcDbMline : public AcDbEntity {
 public:
  ACRX_DECLARE_MEMBERS(AcDbMline);
  AcDbMline();
  ~AcDbMline() override;

  // The AcDbMlineStyle object (null when the drawing gives none).
  AcDbObjectId style() const { return m_style; }
  Mline::MlineJustification justification() const { return static_cast<Mline::MlineJustification>(m_justification); }
  double scale() const { return m_scale; }
  AcGeVector3d normal() const { return m_normal; }
  bool closedMline() const { return (m_flags & 2) != 0; }
  bool supressStartCaps() const { return (m_flags & 4) != 0; }
  bool supressEndCaps() const { return (m_flags & 8) != 0; }
  int numVertices() const { return static_cast<int>(m_vertices.size()); }
  // The vertex at index; the origin for an index outside the path.
  AcGePoint3d vertexAt(int index) const;
  // The direction of the segment from the vertex, and the miter through it.
  AcGeVector3d axisAt(int index) const;
  AcGeVector3d miterAt(int index) const;
  // The number of elements (lines) the multiline draws.
  int numElements() const { return m_elements; }

  Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override;
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  // One open path per element (closed with the multiline), each through
  // its offset point on the miter of every vertex; the path of the
  // vertices when the element data is missing.
  void standinOutline(standin::EntityOutline& outline) const override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
  // Failure: eInvalidInput when the vertex count (72) disagrees with the
  // vertices given, or for a zero normal.
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;

 private:
  struct Vertex {
    AcGePoint3d point;
    AcGeVector3d axis;
    AcGeVector3d miter;
    // Per element: its distance along the miter from the vertex (the first
    // of its parameters, 41).
    std::vector<double> offsets;
  };
  std::vector<Vertex> m_vertices;
  AcDbObjectId m_style;
  AcGeVector3d m_normal = AcGeVector3d::kZAxis;
  AcGePoint3d m_start;
  double m_scale = 1.0;
  Adesk::Int16 m_justification = Mline::kTop;
  Adesk::Int16 m_flags = 1;
  Adesk::Int16 m_elements = 0;
};
