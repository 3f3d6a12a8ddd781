// AcDbFace.
#include "cad/db/entities/face.h"

#include <cmath>

#include "cad/db/dxf_filer.h"

// Keeps a face as four corners and a bit mask of hidden edges, and edits, measures, draws and
// files it from those. FaceFields is the shared map: one table ties fields to DXF groups, the
// other turns an index into a corner, and the loops over corners go through it. Edge i joins
// corner i to the next, so corner order and mask bits belong together.
ACRX_DXF_DEFINE_MEMBERS(AcDbFace, AcDbEntity, "3DFACE", "")

struct FaceFields {
  using T = AcDbFace;
  static constexpr standin::DxfField<T> kFields[] = {
      standin::dxf::point<&T::m_corner0>(10),
      standin::dxf::point<&T::m_corner1>(11),
      standin::dxf::point<&T::m_corner2>(12),
      standin::dxf::point<&T::m_corner3>(13),
      standin::dxf::int16<&T::m_invisibleEdges>(70),
  };
  // The position in this array is the public corner index, so reordering it would change which
  // corner each index and edge refers to.
  static constexpr AcGePoint3d T::* kCorners[] = {&T::m_corner0, &T::m_corner1, &T::m_corner2, &T::m_corner3};
};

namespace {
constexpr Adesk::UInt16 kCornerCount = 4;

Adesk::Int16 hidden_bits(bool e0vis, bool e1vis, bool e2vis, bool e3vis) {
  // A set bit means hidden, the reverse of the arguments: visible, hidden, visible, hidden gives 2
  // | 8 = 10.
  return static_cast<Adesk::Int16>((e0vis ? 0 : 1) | (e1vis ? 0 : 2) | (e2vis ? 0 : 4) | (e3vis ? 0 : 8));
}
}  // namespace

AcDbFace::AcDbFace() = default;
AcDbFace::AcDbFace(const AcGePoint3d& pt0, const AcGePoint3d& pt1, const AcGePoint3d& pt2, const AcGePoint3d& pt3,
                   Adesk::Boolean e0vis, Adesk::Boolean e1vis, Adesk::Boolean e2vis, Adesk::Boolean e3vis)
    : m_corner0(pt0),
      m_corner1(pt1),
      m_corner2(pt2),
      m_corner3(pt3),
      m_invisibleEdges(hidden_bits(e0vis, e1vis, e2vis, e3vis)) {}
// With the third corner repeated, edge 2 has no length, and the side from pt2 back to pt0 is edge
// 3, so e3vis governs it.
AcDbFace::AcDbFace(const AcGePoint3d& pt0, const AcGePoint3d& pt1, const AcGePoint3d& pt2, Adesk::Boolean e0vis,
                   Adesk::Boolean e1vis, Adesk::Boolean e2vis, Adesk::Boolean e3vis)
    : AcDbFace(pt0, pt1, pt2, pt2, e0vis, e1vis, e2vis, e3vis) {}
AcDbFace::~AcDbFace() = default;

Acad::ErrorStatus AcDbFace::getVertexAt(Adesk::UInt16 index, AcGePoint3d& point) const {
  if (index >= kCornerCount) return Acad::eInvalidIndex;
  point = this->*FaceFields::kCorners[index];
  return Acad::eOk;
}

Acad::ErrorStatus AcDbFace::setVertexAt(Adesk::UInt16 index, const AcGePoint3d& point) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (index >= kCornerCount) return Acad::eInvalidIndex;
  // Corners are independent: moving the third corner of a three-sided face leaves the fourth
  // behind unless index 3 is set too.
  this->*FaceFields::kCorners[index] = point;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbFace::isEdgeVisibleAt(Adesk::UInt16 index, Adesk::Boolean& visible) const {
  if (index >= kCornerCount) return Acad::eInvalidIndex;
  // With a mask of 10, index 1 tests 10 & 2 and is hidden, while index 0 tests 10 & 1 and is
  // visible.
  visible = (m_invisibleEdges & (1 << index)) == 0;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbFace::makeEdgeInvisibleAt(Adesk::UInt16 index) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (index >= kCornerCount) return Acad::eInvalidIndex;
  m_invisibleEdges = static_cast<Adesk::Int16>(m_invisibleEdges | (1 << index));
  return Acad::eOk;
}

Acad::ErrorStatus AcDbFace::makeEdgeVisibleAt(Adesk::UInt16 index) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (index >= kCornerCount) return Acad::eInvalidIndex;
  m_invisibleEdges = static_cast<Adesk::Int16>(m_invisibleEdges & ~(1 << index));
  return Acad::eOk;
}

// Replaces the outline-based default, which would miss hidden edges and fail for a face with all
// four hidden.
Acad::ErrorStatus AcDbFace::getGeomExtents(AcDbExtents& extents) const {
  AcDbExtents box;
  for (auto corner : FaceFields::kCorners) box.addPoint(this->*corner);
  extents = box;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbFace::transformBy(const AcGeMatrix3d& xform) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  const double det = xform.det();
  // Tested before the loop so that a refused matrix leaves all corners unmoved. The mask needs no
  // change, as corner order is kept.
  if (det == 0.0 || !std::isfinite(det)) return Acad::eInvalidInput;
  for (auto corner : FaceFields::kCorners) (this->*corner).transformBy(xform);
  return Acad::eOk;
}

void AcDbFace::standinOutline(standin::EntityOutline& outline) const {
  for (Adesk::UInt16 i = 0; i < kCornerCount; ++i) {
    if ((m_invisibleEdges & (1 << i)) != 0) continue;
    // The remainder closes the loop: for edge 3, (3 + 1) % 4 is 0.
    outline.addSegment(this->*FaceFields::kCorners[i], this->*FaceFields::kCorners[(i + 1) % kCornerCount]);
  }
}

Acad::ErrorStatus AcDbFace::dxfOutFields(AcDbDxfFiler* filer) const {
  AcDbEntity::dxfOutFields(filer);
  filer->writeSubclassMarker("AcDbFace");
  standin::dxfOutTable(*this, *filer, FaceFields::kFields);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbFace::dxfInFields(AcDbDxfFiler* filer) {
  // The common entity data comes before the face's own in the stream, so the base class must read
  // first.
  if (Acad::ErrorStatus es = AcDbEntity::dxfInFields(filer); es != Acad::eOk) return es;
  if (!filer->atSubclassData("AcDbFace")) return Acad::eBadDxfSequence;
  // Presence of group 13 is tracked by itself, since the value of m_corner3 cannot tell a missing
  // corner from one given at the origin.
  bool hasFourth = false;
  resbuf rb;
  while (filer->readResBuf(&rb) == Acad::eOk) {
    Acad::ErrorStatus es = Acad::eOk;
    if (standin::dxfInTable(*this, rb, FaceFields::kFields, es) && es != Acad::eOk) return es;
    hasFourth = hasFourth || rb.restype == 13;
  }
  // A face given with three corners closes on its third.
  if (!hasFourth) m_corner3 = m_corner2;
  return Acad::eOk;
}
