// The table module: AcDbTable and AcDbTableStyle, registered when the
// dynamic linker loads the module on a release-16 host (a release-15 host
// has no tables: the module refuses to initialise there) and removed when
// it is unloaded, which is refused while objects of its classes exist.
#include "cad/modules/table/table.h"

#include <cmath>

#include "cad/db/dxf_class_service.h"
#include "cad/db/dxf_filer.h"
#include "cad/rx/dynamic_linker.h"
#include "cad/rx/host_profile.h"
#include "cad/rx/rx_class.h"

ACRX_DXF_DEFINE_MEMBERS(AcDbTableStyle, AcDbObject, "TABLESTYLE", "ObjectDBX Classes")
ACRX_DXF_DEFINE_MEMBERS(AcDbTable, AcDbBlockReference, "ACAD_TABLE", "ObjectDBX Classes")

namespace {

int s_liveObjects = 0;

constexpr double kDefaultRowHeight = 1.0;
constexpr double kDefaultColumnWidth = 2.5;

}  // namespace

// --- AcDbTableStyle ------------------------------------------------------------

AcDbTableStyle::AcDbTableStyle() { ++s_liveObjects; }
AcDbTableStyle::~AcDbTableStyle() { --s_liveObjects; }

Acad::ErrorStatus AcDbTableStyle::getName(ACHAR*& name) const {
  ACHAR* copy = acutNewString(m_name.c_str());
  if (copy == nullptr) return Acad::eOutOfMemory;
  name = copy;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbTableStyle::setName(const ACHAR* name) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (name == nullptr || *name == '\0') return Acad::eInvalidInput;
  m_name = name;
  return Acad::eOk;
}

const ACHAR* AcDbTableStyle::description() const { return m_description.c_str(); }

Acad::ErrorStatus AcDbTableStyle::setDescription(const ACHAR* description) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  m_description = description != nullptr ? description : "";
  return Acad::eOk;
}

// The name is the style's key in ACAD_TABLESTYLE, not one of its groups.
Acad::ErrorStatus AcDbTableStyle::dxfOutFields(AcDbDxfFiler* filer) const {
  AcDbObject::dxfOutFields(filer);
  filer->writeSubclassMarker("AcDbTableStyle");
  filer->writeInt16(280, 0);
  return filer->writeString(3, m_description);
}

Acad::ErrorStatus AcDbTableStyle::dxfInFields(AcDbDxfFiler* filer) {
  if (Acad::ErrorStatus es = AcDbObject::dxfInFields(filer); es != Acad::eOk) return es;
  if (!filer->atSubclassData("AcDbTableStyle")) return Acad::eBadDxfSequence;
  resbuf rb;
  while (filer->readResBuf(&rb) == Acad::eOk)
    if (rb.restype == 3) m_description = rb.resval.rstring != nullptr ? rb.resval.rstring : "";
  return Acad::eOk;
}

// --- AcDbTable -------------------------------------------------------------------

AcDbTable::AcDbTable() : m_cells(1) { ++s_liveObjects; }
AcDbTable::~AcDbTable() { --s_liveObjects; }

Adesk::UInt32 AcDbTable::numRows() const { return m_rows; }
Adesk::UInt32 AcDbTable::numColumns() const { return m_columns; }

Acad::ErrorStatus AcDbTable::setSize(Adesk::UInt32 rows, Adesk::UInt32 columns) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  // A grid the host could never show is refused before any memory is taken.
  if (rows == 0 || columns == 0 || rows > 0x7FFF || columns > 0x7FFF) return Acad::eInvalidInput;
  std::vector<std::string> cells(static_cast<std::size_t>(rows) * columns);
  for (Adesk::UInt32 r = 0; r < std::min(rows, m_rows); ++r)
    for (Adesk::UInt32 c = 0; c < std::min(columns, m_columns); ++c)
      cells[r * columns + c] = std::move(m_cells[r * m_columns + c]);
  m_cells = std::move(cells);
  m_rowHeights.resize(rows, kDefaultRowHeight);
  m_columnWidths.resize(columns, kDefaultColumnWidth);
  m_rows = rows;
  m_columns = columns;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbTable::setNumRows(Adesk::UInt32 rows) { return setSize(rows, m_columns); }
Acad::ErrorStatus AcDbTable::setNumColumns(Adesk::UInt32 columns) { return setSize(m_rows, columns); }

AcDbObjectId AcDbTable::tableStyle() const { return m_style; }

Acad::ErrorStatus AcDbTable::setTableStyle(AcDbObjectId style) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (!style.isNull()) {
    AcRxClass* c = style.objectClass();
    if (c == nullptr || !c->isDerivedFrom(AcDbTableStyle::desc())) return Acad::eWrongObjectType;
  }
  m_style = style;
  return Acad::eOk;
}

const ACHAR* AcDbTable::textString(Adesk::UInt32 row, Adesk::UInt32 column) const {
  if (row >= m_rows || column >= m_columns) return "";
  return m_cells[row * m_columns + column].c_str();
}

Acad::ErrorStatus AcDbTable::setTextString(Adesk::UInt32 row, Adesk::UInt32 column, const ACHAR* text) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (row >= m_rows || column >= m_columns) return Acad::eInvalidIndex;
  m_cells[row * m_columns + column] = text != nullptr ? text : "";
  return Acad::eOk;
}

double AcDbTable::rowHeight(Adesk::UInt32 row) const { return row < m_rows ? m_rowHeights[row] : 0.0; }

Acad::ErrorStatus AcDbTable::setRowHeight(Adesk::UInt32 row, double height) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (row >= m_rows) return Acad::eInvalidIndex;
  if (!(height > 0.0) || !std::isfinite(height)) return Acad::eInvalidInput;
  m_rowHeights[row] = height;
  return Acad::eOk;
}

double AcDbTable::columnWidth(Adesk::UInt32 column) const { return column < m_columns ? m_columnWidths[column] : 0.0; }

Acad::ErrorStatus AcDbTable::setColumnWidth(Adesk::UInt32 column, double width) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (column >= m_columns) return Acad::eInvalidIndex;
  if (!(width > 0.0) || !std::isfinite(width)) return Acad::eInvalidInput;
  m_columnWidths[column] = width;
  return Acad::eOk;
}

namespace {
// The table's four corners: it hangs from its position (the top left
// corner) to the right and down, turned by its rotation in its plane.
void frame_corners(const AcDbTable& table, const std::vector<double>& heights, const std::vector<double>& widths,
                   AcGePoint3d corners[4]) {
  double height = 0.0, width = 0.0;
  for (double h : heights) height += h;
  for (double w : widths) width += w;
  const AcGeMatrix3d toWorld = AcGeMatrix3d::translation(table.position().asVector()) *
                               AcGeMatrix3d::planeToWorld(table.normal()) *
                               AcGeMatrix3d::rotation(table.rotation(), AcGeVector3d::kZAxis);
  const AcGePoint3d local[4] = {{0, 0, 0}, {width, 0, 0}, {width, -height, 0}, {0, -height, 0}};
  for (int i = 0; i < 4; ++i) corners[i] = toWorld * local[i];
}
}  // namespace

Acad::ErrorStatus AcDbTable::getGeomExtents(AcDbExtents& extents) const {
  AcGePoint3d corners[4];
  frame_corners(*this, m_rowHeights, m_columnWidths, corners);
  AcDbExtents box;
  for (const AcGePoint3d& p : corners) box.addPoint(p);
  extents = box;
  return Acad::eOk;
}

void AcDbTable::standinOutline(standin::EntityOutline& outline) const {
  AcGePoint3d corners[4];
  frame_corners(*this, m_rowHeights, m_columnWidths, corners);
  outline.addPath({corners[0], corners[1], corners[2], corners[3]}, true, true);
}

Acad::ErrorStatus AcDbTable::dxfOutFields(AcDbDxfFiler* filer) const {
  AcDbEntity::dxfOutFields(filer);
  filer->writeSubclassMarker("AcDbBlockReference");
  outReferenceFields(filer, 1, 1, 0.0, 0.0);
  filer->writeSubclassMarker("AcDbTable");
  filer->writeInt16(280, 0);
  filer->writeObjectId(342, m_style);
  filer->writeObjectId(343, blockTableRecord());
  filer->writeInt32(91, static_cast<Adesk::Int32>(m_rows));
  filer->writeInt32(92, static_cast<Adesk::Int32>(m_columns));
  for (double h : m_rowHeights) filer->writeDouble(141, h);
  for (double w : m_columnWidths) filer->writeDouble(142, w);
  for (const std::string& cell : m_cells) {
    filer->writeInt16(171, 1);  // a text cell
    filer->writeString(1, cell);
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDbTable::dxfInFields(AcDbDxfFiler* filer) {
  if (Acad::ErrorStatus es = AcDbBlockReference::dxfInFields(filer); es != Acad::eOk) return es;
  if (!filer->atSubclassData("AcDbTable")) return Acad::eBadDxfSequence;
  long rows = -1, columns = -1;
  std::vector<double> heights, widths;
  std::vector<std::string> cells;
  AcDbObjectId style;
  resbuf rb;
  while (filer->readResBuf(&rb) == Acad::eOk) {
    switch (rb.restype) {
      case 342:
        if (standin::readObjectId(rb, style) != Acad::eOk) return Acad::eInvalidInput;
        break;
      // The table's own counts come first; later 91 and 92 groups belong to
      // the cells (flags and spans) and must not overwrite them.
      case 91:
        if (rows < 0) rows = rb.resval.rlong;
        break;
      case 92:
        if (columns < 0) columns = rb.resval.rlong;
        break;
      case 141:
      case 142:
        if (!(rb.resval.rreal > 0.0) || !std::isfinite(rb.resval.rreal)) return Acad::eInvalidInput;
        (rb.restype == 141 ? heights : widths).push_back(rb.resval.rreal);
        break;
      case 1:
        cells.emplace_back(rb.resval.rstring != nullptr ? rb.resval.rstring : "");
        break;
      default:
        break;
    }
  }
  if (rows < 1 || columns < 1 || rows > 0x7FFF || columns > 0x7FFF) return Acad::eInvalidInput;
  if (Acad::ErrorStatus es = setSize(static_cast<Adesk::UInt32>(rows), static_cast<Adesk::UInt32>(columns));
      es != Acad::eOk)
    return es;
  // Sizes and cells beyond the grid are a producer's mistake: ignored.
  for (std::size_t i = 0; i < heights.size() && i < m_rowHeights.size(); ++i) m_rowHeights[i] = heights[i];
  for (std::size_t i = 0; i < widths.size() && i < m_columnWidths.size(); ++i) m_columnWidths[i] = widths[i];
  for (std::size_t i = 0; i < cells.size() && i < m_cells.size(); ++i) m_cells[i] = std::move(cells[i]);
  if (!style.isNull()) return setTableStyle(style) == Acad::eOk ? Acad::eOk : Acad::eInvalidInput;
  return Acad::eOk;
}

// --- The entry point ---------------------------------------------------------

extern "C" STANDIN_TABLE_EXPORT unsigned long acrxGetApiVersion() { return standin::hostApiVersion(); }

extern "C" STANDIN_TABLE_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) noexcept {
  try {
    switch (msg) {
      case AcRx::kInitAppMsg:
        if (standin::hostRelease() < 16) return AcRx::kRetError;
        AcDbTableStyle::rxInit();
        AcDbTable::rxInit();
        acrxBuildClassHierarchy();
        // The record types drawings give for the classes.
        standin::registerDxfClass("ACAD_TABLE", "AcDbTable", standin::DxfRecordKind::kEntity);
        standin::registerDxfClass("TABLESTYLE", "AcDbTableStyle", standin::DxfRecordKind::kObject);
        acrxUnlockApplication(appId);
        return AcRx::kRetOK;
      case AcRx::kUnloadAppMsg:
        if (s_liveObjects > 0) return AcRx::kRetError;
        standin::unregisterDxfClass("ACAD_TABLE");
        standin::unregisterDxfClass("TABLESTYLE");
        for (AcRxClass* c : {AcDbTable::desc(), AcDbTableStyle::desc()})
          if (c != nullptr) deleteAcRxClass(c);
        AcDbTable::gpDesc = AcDbTableStyle::gpDesc = nullptr;
        return AcRx::kRetOK;
      default:
        return AcRx::kRetOK;
    }
  } catch (...) {
    return AcRx::kRetError;
  }
}
