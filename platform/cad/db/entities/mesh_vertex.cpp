// The vertices of the polygon and polyface meshes.
#include "cad/db/entities/mesh_vertex.h"

#include <cstdint>

#include "cad/db/dxf_filer.h"

// Reads and writes the three kinds of mesh record that share the DXF name VERTEX: polygon mesh
// vertices, polyface mesh vertices and face records. Each class has a table that pairs a group
// code with a write and a read function. Output writes the AcDbEntity level, the AcDbVertex
// marker, the class's own marker and then the table; input reads the entity level and hands the
// same table to read_vertex_level. A face record keeps its corner indices unsigned and its hidden
// edges in a bit mask, and the two are joined into one signed number only in DXF.
ACRX_DXF_DEFINE_MEMBERS(AcDbPolygonMeshVertex, AcDbVertex, "VERTEX", "")
ACRX_DXF_DEFINE_MEMBERS(AcDbPolyFaceMeshVertex, AcDbVertex, "VERTEX", "")
ACRX_DXF_DEFINE_MEMBERS(AcDbFaceRecord, AcDbVertex, "VERTEX", "")

namespace {

// DXF group 70 of the mesh vertices.
constexpr Adesk::Int16 kFitVertexFlag = 8;
constexpr Adesk::Int16 kControlVertexFlag = 16;
// This bit and the next tell the records apart: 64 without 128 is written for a polygon mesh
// vertex, both together (192) for a polyface mesh vertex, and 128 alone for a face record.
constexpr Adesk::Int16 kPolygonMeshVertexFlag = 64;
constexpr Adesk::Int16 kPolyFaceMeshVertexFlag = 128;
// The bound for corner and edge indices, 0 to 3; it matches the groups 71 to 74 in the face
// record's table.
constexpr Adesk::UInt16 kFaceCorners = 4;

// Reads the level of one vertex class: the AcDbVertex marker is optional
// (some writers go from AcDbEntity straight to the vertex's class).
template <class T, std::size_t N>
Acad::ErrorStatus read_vertex_level(T& vertex, AcDbDxfFiler* filer, const ACHAR* className,
                                    const standin::DxfField<T> (&table)[N]) {
  // The result is ignored on purpose, since the marker may be absent; the class's own marker below
  // is required.
  filer->atSubclassData("AcDbVertex");
  if (!filer->atSubclassData(className)) return Acad::eBadDxfSequence;
  resbuf rb;
  // Running out of groups is the normal end and gives eOk; only a field that refuses its value
  // ends the loop with an error.
  while (filer->readResBuf(&rb) == Acad::eOk) {
    Acad::ErrorStatus es = Acad::eOk;
    if (standin::dxfInTable(vertex, rb, table, es) && es != Acad::eOk) return es;
  }
  return Acad::eOk;
}

}  // namespace

// ---- AcDbPolygonMeshVertex

struct PolygonMeshVertexFields {
  using T = AcDbPolygonMeshVertex;
  // The mesh bit is always set and the vertex type adds at most one more: 64 for a simple vertex,
  // 80 for a control vertex, 72 for a fit vertex.
  static void write_flags(const T& v, AcDbDxfFiler& filer, short code) {
    Adesk::Int16 flags = kPolygonMeshVertexFlag;
    if (v.m_type == AcDb::k3dControlVertex) flags |= kControlVertexFlag;
    if (v.m_type == AcDb::k3dFitVertex) flags |= kFitVertexFlag;
    filer.writeInt16(code, flags);
  }
  // The control bit is tested first, so it wins when both are set: 88 reads as a control vertex. A
  // value with neither bit, such as 64, gives a simple vertex.
  static Acad::ErrorStatus read_flags(T& v, const resbuf& rb) {
    v.m_type = (rb.resval.rint & kControlVertexFlag) ? AcDb::k3dControlVertex
               : (rb.resval.rint & kFitVertexFlag) ? AcDb::k3dFitVertex
                                                   : AcDb::k3dSimpleVertex;
    return Acad::eOk;
  }
  static const standin::DxfField<T> kFields[2];
};
const standin::DxfField<AcDbPolygonMeshVertex> PolygonMeshVertexFields::kFields[2] = {
    standin::dxf::point<&T::m_position>(10),
    {70, &PolygonMeshVertexFields::write_flags, &PolygonMeshVertexFields::read_flags},
};

AcDbPolygonMeshVertex::AcDbPolygonMeshVertex() = default;
AcDbPolygonMeshVertex::AcDbPolygonMeshVertex(const AcGePoint3d& position) : m_position(position) {}
AcDbPolygonMeshVertex::~AcDbPolygonMeshVertex() = default;

Acad::ErrorStatus AcDbPolygonMeshVertex::setVertexType(AcDb::Vertex3dType type) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  m_type = type;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolygonMeshVertex::setPosition(const AcGePoint3d& position) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  m_position = position;
  return Acad::eOk;
}

// The base call goes to AcDbEntity and not to AcDbVertex, so the AcDbVertex marker is written here
// by hand. It has to come before the class's own marker, because read_vertex_level looks for them
// in that order.
Acad::ErrorStatus AcDbPolygonMeshVertex::dxfOutFields(AcDbDxfFiler* filer) const {
  AcDbEntity::dxfOutFields(filer);
  filer->writeSubclassMarker("AcDbVertex");
  filer->writeSubclassMarker("AcDbPolygonMeshVertex");
  standin::dxfOutTable(*this, *filer, PolygonMeshVertexFields::kFields);
  return Acad::eOk;
}

// The entity level has to be read first; read_vertex_level then takes over at the vertex markers.
Acad::ErrorStatus AcDbPolygonMeshVertex::dxfInFields(AcDbDxfFiler* filer) {
  if (Acad::ErrorStatus es = AcDbEntity::dxfInFields(filer); es != Acad::eOk) return es;
  return read_vertex_level(*this, filer, "AcDbPolygonMeshVertex", PolygonMeshVertexFields::kFields);
}

// ---- AcDbPolyFaceMeshVertex

struct PolyFaceMeshVertexFields {
  using T = AcDbPolyFaceMeshVertex;
  // Writes 64 | 128 = 192 whatever the vertex holds.
  static void write_flags(const T&, AcDbDxfFiler& filer, short code) {
    filer.writeInt16(code, kPolygonMeshVertexFlag | kPolyFaceMeshVertexFlag);
  }
  // The flags say what the record is; the reader has chosen the class by them.
  static Acad::ErrorStatus read_flags(T&, const resbuf&) { return Acad::eOk; }
  static const standin::DxfField<T> kFields[2];
};
const standin::DxfField<AcDbPolyFaceMeshVertex> PolyFaceMeshVertexFields::kFields[2] = {
    standin::dxf::point<&T::m_position>(10),
    {70, &PolyFaceMeshVertexFields::write_flags, &PolyFaceMeshVertexFields::read_flags},
};

AcDbPolyFaceMeshVertex::AcDbPolyFaceMeshVertex() = default;
AcDbPolyFaceMeshVertex::AcDbPolyFaceMeshVertex(const AcGePoint3d& position) : m_position(position) {}
AcDbPolyFaceMeshVertex::~AcDbPolyFaceMeshVertex() = default;

Acad::ErrorStatus AcDbPolyFaceMeshVertex::setPosition(const AcGePoint3d& position) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  m_position = position;
  return Acad::eOk;
}

// Same order as for the polygon mesh vertex: entity level, both markers, then position and flags
// from the table.
Acad::ErrorStatus AcDbPolyFaceMeshVertex::dxfOutFields(AcDbDxfFiler* filer) const {
  AcDbEntity::dxfOutFields(filer);
  filer->writeSubclassMarker("AcDbVertex");
  filer->writeSubclassMarker("AcDbPolyFaceMeshVertex");
  standin::dxfOutTable(*this, *filer, PolyFaceMeshVertexFields::kFields);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyFaceMeshVertex::dxfInFields(AcDbDxfFiler* filer) {
  if (Acad::ErrorStatus es = AcDbEntity::dxfInFields(filer); es != Acad::eOk) return es;
  return read_vertex_level(*this, filer, "AcDbPolyFaceMeshVertex", PolyFaceMeshVertexFields::kFields);
}

// ---- AcDbFaceRecord

struct FaceRecordFields {
  using T = AcDbFaceRecord;
  // Group 10 is a placeholder and is written as the origin; read_ignored drops it again on input.
  static void write_origin(const T&, AcDbDxfFiler& filer, short code) {
    filer.writePoint3d(code, AcGePoint3d::kOrigin);
  }
  // Writes 128 without the 64 that a polyface mesh vertex also carries; this difference marks the
  // record as a face.
  static void write_flags(const T&, AcDbDxfFiler& filer, short code) { filer.writeInt16(code, kPolyFaceMeshVertexFlag); }
  // A face record has no position of its own, and its flags made the
  // reader choose the class.
  static Acad::ErrorStatus read_ignored(T&, const resbuf&) { return Acad::eOk; }
  // Joins index and visibility into one signed number: corner 7 with a hidden edge is written as
  // -7, with a visible one as 7. An index of 0 means the corner is unused and its group is left
  // out, so a triangle has no group 74; a hidden bit on such a corner is not written either.
  template <int I>
  static void write_corner(const T& face, AcDbDxfFiler& filer, short code) {
    if (face.m_vertices[I] == 0) return;
    const bool hidden = (face.m_invisibleEdges & (1 << I)) != 0;
    filer.writeInt16(code, static_cast<Adesk::Int16>(hidden ? -face.m_vertices[I] : face.m_vertices[I]));
  }
  template <int I>
  static Acad::ErrorStatus read_corner(T& face, const resbuf& rb) {
    return face.setCorner(I, rb.resval.rint);
  }
  static const standin::DxfField<T> kFields[6];
};
const standin::DxfField<AcDbFaceRecord> FaceRecordFields::kFields[6] = {
    {10, &FaceRecordFields::write_origin, &FaceRecordFields::read_ignored},
    {70, &FaceRecordFields::write_flags, &FaceRecordFields::read_ignored},
    {71, &FaceRecordFields::write_corner<0>, &FaceRecordFields::read_corner<0>},
    {72, &FaceRecordFields::write_corner<1>, &FaceRecordFields::read_corner<1>},
    {73, &FaceRecordFields::write_corner<2>, &FaceRecordFields::read_corner<2>},
    {74, &FaceRecordFields::write_corner<3>, &FaceRecordFields::read_corner<3>},
};

AcDbFaceRecord::AcDbFaceRecord() = default;
// An edge is hidden if its flag is false or its corner index is negative; a true flag does not
// undo a negative index. For corners 1, -2, 3, 0 with all flags true, the indices become 1, 2, 3,
// 0 and only edge 1 is hidden.
AcDbFaceRecord::AcDbFaceRecord(Adesk::Int16 vtx0, Adesk::Int16 vtx1, Adesk::Int16 vtx2, Adesk::Int16 vtx3,
                               Adesk::Boolean e0vis, Adesk::Boolean e1vis, Adesk::Boolean e2vis,
                               Adesk::Boolean e3vis) {
  const Adesk::Int16 corners[] = {vtx0, vtx1, vtx2, vtx3};
  const bool visible[] = {e0vis, e1vis, e2vis, e3vis};
  // An index of -32768 is refused by setCorner and the result dropped, so that corner keeps its
  // initial value.
  for (Adesk::UInt16 i = 0; i < kFaceCorners; ++i) {
    (void)setCorner(i, corners[i]);
    if (!visible[i]) m_invisibleEdges = static_cast<Adesk::Int16>(m_invisibleEdges | (1 << i));
  }
}
AcDbFaceRecord::~AcDbFaceRecord() = default;

// Stores the index without its sign and turns a negative sign into a hidden edge: -5 at corner 2
// stores 5 and sets bit 1 << 2 = 4. A positive index leaves the bit as it is. Neither write access
// nor faceIndex is checked here, so callers must pass 0 to 3.
Acad::ErrorStatus AcDbFaceRecord::setCorner(Adesk::UInt16 faceIndex, Adesk::Int16 vtxIndex) {
  // -32768 has no positive counterpart.
  if (vtxIndex == INT16_MIN) return Acad::eInvalidInput;
  m_vertices[faceIndex] = static_cast<Adesk::Int16>(vtxIndex < 0 ? -vtxIndex : vtxIndex);
  if (vtxIndex < 0) m_invisibleEdges = static_cast<Adesk::Int16>(m_invisibleEdges | (1 << faceIndex));
  return Acad::eOk;
}

// The index comes back without a sign even for a hidden edge; isEdgeVisibleAt tells the
// visibility.
Acad::ErrorStatus AcDbFaceRecord::getVertexAt(Adesk::UInt16 faceIndex, Adesk::Int16& vtxIndex) const {
  if (faceIndex >= kFaceCorners) return Acad::eInvalidIndex;
  vtxIndex = m_vertices[faceIndex];
  return Acad::eOk;
}

// Makes the checks that setCorner leaves to its callers. A negative index also hides the edge; to
// show it again, call makeEdgeVisibleAt.
Acad::ErrorStatus AcDbFaceRecord::setVertexAt(Adesk::UInt16 faceIndex, Adesk::Int16 vtxIndex) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (faceIndex >= kFaceCorners) return Acad::eInvalidIndex;
  return setCorner(faceIndex, vtxIndex);
}

// A set bit means hidden: with a mask of 5, edges 0 and 2 are hidden and edges 1 and 3 visible.
Acad::ErrorStatus AcDbFaceRecord::isEdgeVisibleAt(Adesk::UInt16 faceIndex, Adesk::Boolean& visible) const {
  if (faceIndex >= kFaceCorners) return Acad::eInvalidIndex;
  visible = (m_invisibleEdges & (1 << faceIndex)) == 0;
  return Acad::eOk;
}

// Clears only this edge's bit: a mask of 5 with faceIndex 2 becomes 5 & ~4 = 1. The corner index
// is not touched.
Acad::ErrorStatus AcDbFaceRecord::makeEdgeVisibleAt(Adesk::UInt16 faceIndex) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (faceIndex >= kFaceCorners) return Acad::eInvalidIndex;
  m_invisibleEdges = static_cast<Adesk::Int16>(m_invisibleEdges & ~(1 << faceIndex));
  return Acad::eOk;
}

// Sets the bit only; the stored index stays positive and gets its minus sign when write_corner
// writes it.
Acad::ErrorStatus AcDbFaceRecord::makeEdgeInvisibleAt(Adesk::UInt16 faceIndex) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (faceIndex >= kFaceCorners) return Acad::eInvalidIndex;
  m_invisibleEdges = static_cast<Adesk::Int16>(m_invisibleEdges | (1 << faceIndex));
  return Acad::eOk;
}

Acad::ErrorStatus AcDbFaceRecord::dxfOutFields(AcDbDxfFiler* filer) const {
  AcDbEntity::dxfOutFields(filer);
  filer->writeSubclassMarker("AcDbVertex");
  filer->writeSubclassMarker("AcDbFaceRecord");
  standin::dxfOutTable(*this, *filer, FaceRecordFields::kFields);
  return Acad::eOk;
}

// Corners arrive through read_corner, which adds hidden bits to the mask and clears none.
Acad::ErrorStatus AcDbFaceRecord::dxfInFields(AcDbDxfFiler* filer) {
  if (Acad::ErrorStatus es = AcDbEntity::dxfInFields(filer); es != Acad::eOk) return es;
  return read_vertex_level(*this, filer, "AcDbFaceRecord", FaceRecordFields::kFields);
}
