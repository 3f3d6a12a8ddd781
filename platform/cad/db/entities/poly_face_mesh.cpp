// AcDbPolyFaceMesh and the ownership of its positions and faces.
#include "cad/db/entities/poly_face_mesh.h"

#include <cmath>
#include <cstdint>

#include "cad/db/dxf_filer.h"
#include "cad/db/internal/slot_blocks.h"
#include "cad/db/internal/owned_entities.h"

// Owns the positions and faces of a mesh in one mixed sequence: ids once they are in a database,
// pending objects before that. Appending goes through one helper, and joining a database hands the
// pending objects over. Counts, extents and outline are worked out afresh by sorting that sequence
// into positions and faces, so there is no stored count to keep in step. Faces name positions by
// their 1-based order in the sequence, which makes the order of appending part of the geometry.
ACRX_DXF_DEFINE_MEMBERS(AcDbPolyFaceMesh, AcDbEntity, "POLYLINE", "")

using namespace standin::internal;

namespace {
constexpr Adesk::Int16 kPolyFaceMeshFlag = 64;
constexpr Adesk::UInt16 kFaceCorners = 4;

Adesk::Int16 clamp_count(std::size_t count) {
  // A plain cast would wrap: 40000 would become -25536. Larger counts are therefore reported as
  // 32767.
  return static_cast<Adesk::Int16>(count > INT16_MAX ? INT16_MAX : count);
}
}  // namespace

// The counts are written from the records the mesh owns and read past: the
// records themselves come after the mesh, and they are what counts.
struct PolyFaceMeshFields {
  using T = AcDbPolyFaceMesh;
  static void write_flags(const T&, AcDbDxfFiler& filer, short code) { filer.writeInt16(code, kPolyFaceMeshFlag); }
  static void write_vertices(const T& mesh, AcDbDxfFiler& filer, short code) {
    filer.writeInt16(code, mesh.numVertices());
  }
  static void write_faces(const T& mesh, AcDbDxfFiler& filer, short code) { filer.writeInt16(code, mesh.numFaces()); }
  // Returning eOk marks the group as handled while its value is dropped, so a wrong count in the
  // input does no harm.
  static Acad::ErrorStatus read_past(T&, const resbuf&) { return Acad::eOk; }
  static constexpr standin::DxfField<T> kFields[] = {
      {70, &write_flags, &read_past},
      {71, &write_vertices, &read_past},
      {72, &write_faces, &read_past},
  };
};

AcDbPolyFaceMesh::AcDbPolyFaceMesh() = default;
AcDbPolyFaceMesh::~AcDbPolyFaceMesh() = default;

void AcDbPolyFaceMesh::collect(std::vector<const AcDbPolyFaceMeshVertex*>& positions,
                               std::vector<const AcDbFaceRecord*>& faces) const {
  auto take = [&](const AcDbVertex* v) {
    // The casts sort by class: a vertex that is neither a position nor a face is left out, and so
    // takes no position number.
    if (const auto* position = AcDbPolyFaceMeshVertex::cast(v)) positions.push_back(position);
    if (const auto* face = AcDbFaceRecord::cast(v)) faces.push_back(face);
  };
  // Resident vertices come before pending ones, and this order decides which position a face's
  // number means. The lists only borrow the pointers; the mesh keeps ownership.
  for (AcDbObjectId id : m_vertexIds) take(peek<AcDbVertex>(id));
  for (const auto& p : m_pending) take(p.get());
}

Adesk::Int16 AcDbPolyFaceMesh::numVertices() const {
  std::vector<const AcDbPolyFaceMeshVertex*> positions;
  std::vector<const AcDbFaceRecord*> faces;
  collect(positions, faces);
  return clamp_count(positions.size());
}

Adesk::Int16 AcDbPolyFaceMesh::numFaces() const {
  std::vector<const AcDbPolyFaceMeshVertex*> positions;
  std::vector<const AcDbFaceRecord*> faces;
  collect(positions, faces);
  return clamp_count(faces.size());
}

Acad::ErrorStatus AcDbPolyFaceMesh::append(AcDbObjectId& outId, AcDbVertex* vertex) {
  return append_owned(*this, m_vertexIds, m_pending, outId, vertex);
}

Acad::ErrorStatus AcDbPolyFaceMesh::appendVertex(AcDbPolyFaceMeshVertex* vertex) {
  AcDbObjectId ignored;
  // For callers with no use for the id; the vertex takes the same path as in the overload that
  // returns it.
  return append(ignored, vertex);
}
Acad::ErrorStatus AcDbPolyFaceMesh::appendVertex(AcDbObjectId& outVertexId, AcDbPolyFaceMeshVertex* vertex) {
  return append(outVertexId, vertex);
}
Acad::ErrorStatus AcDbPolyFaceMesh::appendFaceRecord(AcDbFaceRecord* face) {
  AcDbObjectId ignored;
  return append(ignored, face);
}
Acad::ErrorStatus AcDbPolyFaceMesh::appendFaceRecord(AcDbObjectId& outFaceId, AcDbFaceRecord* face) {
  return append(outFaceId, face);
}

// Pending objects get their ids only at this point, so vertexIterator and openVertex, which work
// from the ids, can reach them from here on.
void AcDbPolyFaceMesh::standinAddedToDatabase() { adopt_pending(*this, m_vertexIds, m_pending); }

AcDbObjectIterator* AcDbPolyFaceMesh::vertexIterator() const {
  if (database() == nullptr) return nullptr;
  // The caller owns the iterator and deletes it. Without a database the result is null, so it
  // needs a check before use.
  return new AcDbObjectIterator(m_vertexIds);
}

Acad::ErrorStatus AcDbPolyFaceMesh::openVertex(AcDbVertex*& vertex, AcDbObjectId vertexId, AcDb::OpenMode mode,
                                               bool openErased) const {
  return standin::internal::open_owned(m_vertexIds, vertex, vertexId, mode, openErased);
}

Acad::ErrorStatus AcDbPolyFaceMesh::getGeomExtents(AcDbExtents& extents) const {
  std::vector<const AcDbPolyFaceMeshVertex*> positions;
  std::vector<const AcDbFaceRecord*> faces;
  collect(positions, faces);
  // A mesh without positions has no box; the caller's extents stay untouched. Positions that no
  // face uses still count towards the box.
  if (positions.empty()) return Acad::eInvalidExtents;
  AcDbExtents box;
  for (const auto* p : positions) box.addPoint(p->position());
  extents = box;
  return Acad::eOk;
}

void AcDbPolyFaceMesh::standinOutline(standin::EntityOutline& outline) const {
  std::vector<const AcDbPolyFaceMeshVertex*> positions;
  std::vector<const AcDbFaceRecord*> faces;
  collect(positions, faces);
  for (const AcDbFaceRecord* face : faces) {
    // The corners in use, with the edge that starts at each.
    Adesk::Int16 corners[kFaceCorners];
    bool visible[kFaceCorners];
    int used = 0;
    for (Adesk::UInt16 i = 0; i < kFaceCorners; ++i) {
      Adesk::Int16 index = 0;
      Adesk::Boolean shown = true;
      (void)face->getVertexAt(i, index);
      (void)face->isEdgeVisibleAt(i, shown);
      // Unused corners are squeezed out together with their edge flag, so each remaining flag
      // still belongs to the edge that starts at its corner.
      if (index == 0) continue;
      corners[used] = index;
      visible[used] = shown;
      ++used;
    }
    for (int i = 0; i < used; ++i) {
      if (!visible[i]) continue;
      const int from = corners[i];
      // The remainder closes the face: a triangle 1, 2, 3, 0 has used = 3, so the edge from its
      // third corner goes back to position 1 and not to the empty fourth.
      const int to = corners[(i + 1) % used];
      const int count = static_cast<int>(positions.size());
      // A face may name a position the mesh does not have. Only the edges touching it are dropped.
      // Zero was skipped above and getVertexAt returns no negatives, so subtracting 1 stays in
      // range.
      if (from > count || to > count) continue;
      outline.addSegment(positions[static_cast<std::size_t>(from - 1)]->position(),
                         positions[static_cast<std::size_t>(to - 1)]->position());
    }
  }
}

Acad::ErrorStatus AcDbPolyFaceMesh::transformBy(const AcGeMatrix3d& xform) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  const double det = xform.det();
  // Mirroring and uneven scaling are accepted, since the positions are plain points; a matrix that
  // flattens the mesh or has a determinant that is not finite is refused.
  if (det == 0.0 || !std::isfinite(det)) return Acad::eInvalidInput;
  OwnedForWrite<AcDbVertex> vertices;
  // All vertices are opened before the first one moves, so a failure to open leaves the mesh as it
  // was.
  if (Acad::ErrorStatus es = vertices.open(m_vertexIds, m_pending); es != Acad::eOk) return es;
  for (AcDbVertex* v : vertices.all())
    if (auto* position = AcDbPolyFaceMeshVertex::cast(v)) position->setPosition(xform * position->position());
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyFaceMesh::dxfOutFields(AcDbDxfFiler* filer) const {
  AcDbEntity::dxfOutFields(filer);
  filer->writeSubclassMarker("AcDbPolyFaceMesh");
  filer->writeInt16(66, 1);
  // The positions carry world coordinates themselves, so the mesh's own point is just the origin,
  // and reading ignores it.
  filer->writePoint3d(10, AcGePoint3d::kOrigin);
  standin::dxfOutTable(*this, *filer, PolyFaceMeshFields::kFields);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyFaceMesh::dxfInFields(AcDbDxfFiler* filer) {
  if (Acad::ErrorStatus es = AcDbEntity::dxfInFields(filer); es != Acad::eOk) return es;
  if (!filer->atSubclassData("AcDbPolyFaceMesh")) return Acad::eBadDxfSequence;
  resbuf rb;
  while (filer->readResBuf(&rb) == Acad::eOk) {
    Acad::ErrorStatus es = Acad::eOk;
    // Groups outside the table, such as 66 and 10, are passed over without an error.
    if (standin::dxfInTable(*this, rb, PolyFaceMeshFields::kFields, es) && es != Acad::eOk) return es;
  }
  return Acad::eOk;
}
