// AcDbFace: the 3DFACE entity, a three- or four-sided face through world
// points whose edges can be hidden one by one. A three-sided face repeats
// its third corner as the fourth.
#pragma once

#include "cad/db/entities/entity.h"

class AcDbFace : public AcDbEntity {
 public:
  ACRX_DECLARE_MEMBERS(AcDbFace);
  AcDbFace();
  AcDbFace(const AcGePoint3d& pt0, const AcGePoint3d& pt1, const AcGePoint3d& pt2, const AcGePoint3d& pt3,
           Adesk::Boolean e0vis = Adesk::kTrue, Adesk::Boolean e1vis = Adesk::kTrue,
           Adesk::Boolean e2vis = Adesk::kTrue, Adesk::Boolean e3vis = Adesk::kTrue);
  // A three-sided face: pt2 is also the fourth corner.
  AcDbFace(const AcGePoint3d& pt0, const AcGePoint3d& pt1, const AcGePoint3d& pt2,
           Adesk::Boolean e0vis = Adesk::kTrue, Adesk::Boolean e1vis = Adesk::kTrue,
           Adesk::Boolean e2vis = Adesk::kTrue, Adesk::Boolean e3vis = Adesk::kTrue);
  ~AcDbFace() override;

  // Corner 0..3 in world coordinates. Failure: eInvalidIndex for another
  // index (point untouched), eNotOpenForWrite.
  Acad::ErrorStatus getVertexAt(Adesk::UInt16 index, AcGePoint3d& point) const;
  Acad::ErrorStatus setVertexAt(Adesk::UInt16 index, const AcGePoint3d& point);
  // Edge i runs from corner i to corner i + 1 (edge 3 back to corner 0).
  // Failure: eInvalidIndex for an index above 3 (visible untouched),
  // eNotOpenForWrite.
  Acad::ErrorStatus isEdgeVisibleAt(Adesk::UInt16 index, Adesk::Boolean& visible) const;
  Acad::ErrorStatus makeEdgeInvisibleAt(Adesk::UInt16 index);
  Acad::ErrorStatus makeEdgeVisibleAt(Adesk::UInt16 index);

  // The box of the four corners, hidden edges or not.
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  // Any transformation that keeps space three-dimensional. Failure:
  // eInvalidInput for a singular matrix (nothing changed).
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  // The visible edges.
  void standinOutline(standin::EntityOutline& outline) const override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;

 private:
  friend struct FaceFields;
  AcGePoint3d m_corner0;
  AcGePoint3d m_corner1;
  AcGePoint3d m_corner2;
  AcGePoint3d m_corner3;
  // DXF group 70: bit i set hides edge i.
  Adesk::Int16 m_invisibleEdges = 0;
};
