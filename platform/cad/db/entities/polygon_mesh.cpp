// AcDbPolygonMesh and the ownership of its vertices.
#include "cad/db/entities/polygon_mesh.h"

#include <algorithm>
#include <cmath>

#include "cad/db/dxf_filer.h"
#include "cad/db/internal/slot_blocks.h"
#include "cad/db/internal/owned_entities.h"

// Holds the state of an M x N polygon mesh, reads and writes its DXF groups, and derives the grid
// that it shows. A vertex waits in m_pending while the mesh is outside a database and is known by
// its id in m_vertexIds afterwards; standinAddedToDatabase makes the change. shownGrid reads both
// lists, picks fit vertices over the others, and feeds getGeomExtents and standinOutline. Sizes,
// densities and flags are stored apart from the vertices, so the two can disagree, and shownGrid
// is where that is settled. Header groups go through the table in PolygonMeshFields in both
// directions.
ACRX_DXF_DEFINE_MEMBERS(AcDbPolygonMesh, AcDbEntity, "POLYLINE", "")

using namespace standin::internal;

namespace {
// DXF group 70 of a mesh POLYLINE.
constexpr Adesk::Int16 kClosedInMFlag = 1;
constexpr Adesk::Int16 kSmoothedFlag = 4;
constexpr Adesk::Int16 kPolygonMeshFlag = 16;
constexpr Adesk::Int16 kClosedInNFlag = 32;

// Shared by the setters and the DXF reader, so both refuse the same values; field keeps its old
// value on failure.
Acad::ErrorStatus not_negative(Adesk::Int16& field, Adesk::Int16 value) {
  if (value < 0) return Acad::eInvalidInput;
  field = value;
  return Acad::eOk;
}
}  // namespace

// A friend of the mesh, so that the table can name its private fields.
struct PolygonMeshFields {
  using T = AcDbPolygonMesh;
  static void write_flags(const T& mesh, AcDbDxfFiler& filer, short code) {
    // The smoothed bit is derived from the type, not stored: a cubic mesh closed only in M writes
    // 16 + 1 + 4 = 21.
    Adesk::Int16 flags = kPolygonMeshFlag;
    if (mesh.m_mClosed) flags |= kClosedInMFlag;
    if (mesh.m_nClosed) flags |= kClosedInNFlag;
    if (mesh.m_type != AcDb::kSimpleMesh) flags |= kSmoothedFlag;
    filer.writeInt16(code, flags);
  }
  // The smoothed bit is left unread, because group 75 sets m_type and write_flags derives the bit
  // from that.
  static Acad::ErrorStatus read_flags(T& mesh, const resbuf& rb) {
    mesh.m_mClosed = (rb.resval.rint & kClosedInMFlag) != 0;
    mesh.m_nClosed = (rb.resval.rint & kClosedInNFlag) != 0;
    return Acad::eOk;
  }
  static void write_type(const T& mesh, AcDbDxfFiler& filer, short code) {
    // The enumerator values are the numbers stored in group 75, so renumbering PolyMeshType would
    // change the files written.
    filer.writeInt16(code, static_cast<Adesk::Int16>(mesh.m_type));
  }
  // Surface types the host does not define read as no surface.
  static Acad::ErrorStatus read_type(T& mesh, const resbuf& rb) {
    switch (rb.resval.rint) {
      case AcDb::kQuadSurfaceMesh: mesh.m_type = AcDb::kQuadSurfaceMesh; break;
      case AcDb::kCubicSurfaceMesh: mesh.m_type = AcDb::kCubicSurfaceMesh; break;
      case AcDb::kBezierSurfaceMesh: mesh.m_type = AcDb::kBezierSurfaceMesh; break;
      default: mesh.m_type = AcDb::kSimpleMesh; break;
    }
    return Acad::eOk;
  }
  // The field is a template argument, so each count gets a plain function whose address fits the
  // table.
  template <Adesk::Int16 T::*M>
  static void write_count(const T& mesh, AcDbDxfFiler& filer, short code) {
    filer.writeInt16(code, mesh.*M);
  }
  template <Adesk::Int16 T::*M>
  static Acad::ErrorStatus read_count(T& mesh, const resbuf& rb) {
    return not_negative(mesh.*M, rb.resval.rint);
  }
  static const standin::DxfField<T> kFields[6];
};
const standin::DxfField<AcDbPolygonMesh> PolygonMeshFields::kFields[6] = {
    {70, &write_flags, &read_flags},
    {71, &write_count<&T::m_mSize>, &read_count<&T::m_mSize>},
    {72, &write_count<&T::m_nSize>, &read_count<&T::m_nSize>},
    {73, &write_count<&T::m_mDensity>, &read_count<&T::m_mDensity>},
    {74, &write_count<&T::m_nDensity>, &read_count<&T::m_nDensity>},
    {75, &write_type, &read_type},
};

// rows and columns are either both positive, with rows * columns == points.size(), or both 0;
// callers therefore test rows alone.
struct AcDbPolygonMesh::Grid {
  std::vector<AcGePoint3d> points;
  int rows = 0;
  int columns = 0;
};

AcDbPolygonMesh::AcDbPolygonMesh() = default;
AcDbPolygonMesh::AcDbPolygonMesh(AcDb::PolyMeshType type, Adesk::Int16 mSize, Adesk::Int16 nSize,
                                 const AcGePoint3dArray& vertices, Adesk::Boolean mClosed, Adesk::Boolean nClosed)
    : m_type(type),
      m_mSize(mSize < 0 ? Adesk::Int16(0) : mSize),
      m_nSize(nSize < 0 ? Adesk::Int16(0) : nSize),
      m_mClosed(mClosed),
      m_nClosed(nClosed) {
  // Computed in int, where even 32767 * 32767 fits. A 3 x 4 mesh given 10 points gets 10 vertices;
  // 10 is not 12, so shownGrid reports no grid until the vertices match.
  const int count = std::min(vertices.length(), int(m_mSize) * int(m_nSize));
  for (int i = 0; i < count; ++i) m_pending.emplace_back(new AcDbPolygonMeshVertex(vertices[i]));
}
AcDbPolygonMesh::~AcDbPolygonMesh() = default;

Acad::ErrorStatus AcDbPolygonMesh::setPolyMeshType(AcDb::PolyMeshType type) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  m_type = type;
  return Acad::eOk;
}

// The setters change the number only and leave the vertices alone. A 4 x 3 mesh with 12 simple
// vertices set to 5 rows needs 15, so it is outlined as single points until three more are
// appended.
#define STANDIN_COUNT_SETTER(NAME, FIELD)                 \
  Acad::ErrorStatus AcDbPolygonMesh::NAME(Adesk::Int16 value) { \
    if (!isWriteEnabled()) return Acad::eNotOpenForWrite; \
    return not_negative(FIELD, value);                    \
  }
STANDIN_COUNT_SETTER(setMSize, m_mSize)
STANDIN_COUNT_SETTER(setNSize, m_nSize)
STANDIN_COUNT_SETTER(setMSurfaceDensity, m_mDensity)
STANDIN_COUNT_SETTER(setNSurfaceDensity, m_nDensity)
#undef STANDIN_COUNT_SETTER

#define STANDIN_FLAG_SETTER(NAME, FIELD, VALUE)           \
  Acad::ErrorStatus AcDbPolygonMesh::NAME() {             \
    if (!isWriteEnabled()) return Acad::eNotOpenForWrite; \
    FIELD = VALUE;                                        \
    return Acad::eOk;                                     \
  }
STANDIN_FLAG_SETTER(makeMClosed, m_mClosed, true)
STANDIN_FLAG_SETTER(makeMOpen, m_mClosed, false)
STANDIN_FLAG_SETTER(makeNClosed, m_nClosed, true)
STANDIN_FLAG_SETTER(makeNOpen, m_nClosed, false)
#undef STANDIN_FLAG_SETTER

Acad::ErrorStatus AcDbPolygonMesh::appendVertex(AcDbPolygonMeshVertex* vertex) {
  AcDbObjectId ignored;
  return appendVertex(ignored, vertex);
}

Acad::ErrorStatus AcDbPolygonMesh::appendVertex(AcDbObjectId& outVertexId, AcDbPolygonMeshVertex* vertex) {
  return append_owned(*this, m_vertexIds, m_pending, outVertexId, vertex);
}

void AcDbPolygonMesh::standinAddedToDatabase() { adopt_pending(*this, m_vertexIds, m_pending); }

AcDbObjectIterator* AcDbPolygonMesh::vertexIterator() const {
  // Vertices still in m_pending have no entry in m_vertexIds to iterate over.
  if (database() == nullptr) return nullptr;
  return new AcDbObjectIterator(m_vertexIds);
}

Acad::ErrorStatus AcDbPolygonMesh::openVertex(AcDbPolygonMeshVertex*& vertex, AcDbObjectId vertexId,
                                              AcDb::OpenMode mode, bool openErased) const {
  return standin::internal::open_owned(m_vertexIds, vertex, vertexId, mode, openErased);
}

AcDbPolygonMesh::Grid AcDbPolygonMesh::shownGrid() const {
  std::vector<const AcDbPolygonMeshVertex*> vertices;
  for (AcDbObjectId id : m_vertexIds)
    if (const auto* v = peek<AcDbPolygonMeshVertex>(id)) vertices.push_back(v);
  for (const auto& p : m_pending) vertices.push_back(p.get());
  bool hasFit = false;
  // One fit vertex is enough to switch the whole mesh to its fitted surface; the loop below then
  // drops the frame vertices.
  for (const auto* v : vertices) hasFit = hasFit || v->vertexType() == AcDb::k3dFitVertex;
  // A smoothed mesh shows its fitted surface, a grid of the densities.
  Grid grid;
  for (const auto* v : vertices) {
    if (hasFit && v->vertexType() != AcDb::k3dFitVertex) continue;
    grid.points.push_back(v->position());
  }
  const int rows = hasFit ? m_mDensity : m_mSize;
  const int columns = hasFit ? m_nDensity : m_nSize;
  // The sizes are checked for being positive first, so the casts to size_t cannot wrap. Fit
  // vertices with densities 6 and 5 must number exactly 30; otherwise the points are returned with
  // rows and columns left at 0.
  if (rows > 0 && columns > 0 && static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns) == grid.points.size()) {
    grid.rows = rows;
    grid.columns = columns;
  }
  return grid;
}

Acad::ErrorStatus AcDbPolygonMesh::getGeomExtents(AcDbExtents& extents) const {
  const Grid grid = shownGrid();
  if (grid.points.empty()) return Acad::eInvalidExtents;
  // Collected in a local box, so extents stays untouched when there are no points.
  AcDbExtents box;
  for (const AcGePoint3d& p : grid.points) box.addPoint(p);
  extents = box;
  return Acad::eOk;
}

void AcDbPolygonMesh::standinOutline(standin::EntityOutline& outline) const {
  const Grid grid = shownGrid();
  if (grid.rows == 0) {
    for (const AcGePoint3d& p : grid.points) outline.addPath({p}, false);
    return;
  }
  // Points lie row after row: with 3 columns, row 2, column 1 is point 2 * 3 + 1 = 7. shownGrid's
  // size check keeps this index in range.
  auto at = [&](int m, int n) { return grid.points[static_cast<std::size_t>(m * grid.columns + n)]; };
  for (int m = 0; m < grid.rows; ++m) {
    std::vector<AcGePoint3d> row;
    for (int n = 0; n < grid.columns; ++n) row.push_back(at(m, n));
    // A row runs in the N direction, so closing in N joins its last point to its first; the
    // columns below use the M flag for the same reason.
    outline.addPath(std::move(row), m_nClosed);
  }
  for (int n = 0; n < grid.columns; ++n) {
    std::vector<AcGePoint3d> column;
    for (int m = 0; m < grid.rows; ++m) column.push_back(at(m, n));
    outline.addPath(std::move(column), m_mClosed);
  }
}

Acad::ErrorStatus AcDbPolygonMesh::transformBy(const AcGeMatrix3d& xform) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  const double det = xform.det();
  // A zero determinant would flatten the mesh; the second test also catches NaN, which compares
  // unequal to 0.
  if (det == 0.0 || !std::isfinite(det)) return Acad::eInvalidInput;
  OwnedForWrite<AcDbPolygonMeshVertex> vertices;
  // The vertices are opened before the first one moves, so a failure here returns with no position
  // changed.
  if (Acad::ErrorStatus es = vertices.open(m_vertexIds, m_pending); es != Acad::eOk) return es;
  for (AcDbPolygonMeshVertex* v : vertices.all()) v->setPosition(xform * v->position());
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolygonMesh::dxfOutFields(AcDbDxfFiler* filer) const {
  AcDbEntity::dxfOutFields(filer);
  filer->writeSubclassMarker("AcDbPolygonMesh");
  // Group 66 announces that vertex entities follow, and the point in group 10 is a placeholder, as
  // positions belong to the vertices.
  filer->writeInt16(66, 1);
  filer->writePoint3d(10, AcGePoint3d::kOrigin);
  standin::dxfOutTable(*this, *filer, PolygonMeshFields::kFields);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolygonMesh::dxfInFields(AcDbDxfFiler* filer) {
  if (Acad::ErrorStatus es = AcDbEntity::dxfInFields(filer); es != Acad::eOk) return es;
  if (!filer->atSubclassData("AcDbPolygonMesh")) return Acad::eBadDxfSequence;
  resbuf rb;
  while (filer->readResBuf(&rb) == Acad::eOk) {
    Acad::ErrorStatus es = Acad::eOk;
    // es matters only when the table handled the group; other groups are passed over. Fields read
    // before a failing group keep their new values.
    if (standin::dxfInTable(*this, rb, PolygonMeshFields::kFields, es) && es != Acad::eOk) return es;
  }
  return Acad::eOk;
}
