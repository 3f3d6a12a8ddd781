// AcDbMInsertBlock: a block reference repeated in a grid.
#include "cad/db/entities/minsert_block.h"

#include "cad/db/dxf_filer.h"

// Holds the grid counts and spacings that turn one block reference into a repeated one, and leaves
// position, block and rotation to AcDbBlockReference. The outline is built by asking the base
// class for one cell and copying it to every row and column. In DXF the class goes straight to the
// AcDbEntity level, writes its own marker and then shares the reference's group handling, adding
// only the four grid groups. Both counts stay at 1 or more throughout.
ACRX_DXF_DEFINE_MEMBERS(AcDbMInsertBlock, AcDbBlockReference, "INSERT", "")

AcDbMInsertBlock::AcDbMInsertBlock() = default;
AcDbMInsertBlock::AcDbMInsertBlock(const AcGePoint3d& position, AcDbObjectId blockTableRecord, Adesk::UInt16 columns,
                                   Adesk::UInt16 rows, double columnSpacing, double rowSpacing)
    : AcDbBlockReference(position, blockTableRecord),
      m_columns(columns == 0 ? 1 : columns),
      m_rows(rows == 0 ? 1 : rows),
      m_columnSpacing(columnSpacing),
      m_rowSpacing(rowSpacing) {}
AcDbMInsertBlock::~AcDbMInsertBlock() = default;

Acad::ErrorStatus AcDbMInsertBlock::setColumns(Adesk::UInt16 columns) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (columns == 0) return Acad::eInvalidInput;
  m_columns = columns;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbMInsertBlock::setRows(Adesk::UInt16 rows) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (rows == 0) return Acad::eInvalidInput;
  m_rows = rows;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbMInsertBlock::setColumnSpacing(double spacing) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  m_columnSpacing = spacing;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbMInsertBlock::setRowSpacing(double spacing) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  m_rowSpacing = spacing;
  return Acad::eOk;
}

void AcDbMInsertBlock::standinOutline(standin::EntityOutline& outline) const {
  // Each cell is the reference's outline moved by the cell's offset.
  standin::EntityOutline cell;
  AcDbBlockReference::standinOutline(cell);
  const AcGeMatrix3d first = cellTransform(0.0, 0.0);
  for (int r = 0; r < m_rows; ++r) {
    for (int c = 0; c < m_columns; ++c) {
      // The base outline already includes the first cell's placement, so its inverse is applied
      // before the target cell's transform. With 3 columns spaced 10 apart, the cell at c = 2
      // moves by 20 along the reference's X axis.
      const AcGeMatrix3d move = cellTransform(c * m_columnSpacing, r * m_rowSpacing) * first.inverse();
      // The path is taken by value because its points are moved in place and the next cell needs
      // the originals.
      for (auto path : cell.paths) {
        for (AcGePoint3d& p : path.points) p.transformBy(move);
        outline.paths.push_back(std::move(path));
      }
    }
  }
}

Acad::ErrorStatus AcDbMInsertBlock::getGeomExtents(AcDbExtents& extents) const {
  return AcDbEntity::getGeomExtents(extents);
}

Acad::ErrorStatus AcDbMInsertBlock::dxfOutFields(AcDbDxfFiler* filer) const {
  AcDbEntity::dxfOutFields(filer);
  filer->writeSubclassMarker("AcDbMInsertBlock");
  return outReferenceFields(filer, m_columns, m_rows, m_columnSpacing, m_rowSpacing);
}

Acad::ErrorStatus AcDbMInsertBlock::dxfInFields(AcDbDxfFiler* filer) {
  if (Acad::ErrorStatus es = AcDbEntity::dxfInFields(filer); es != Acad::eOk) return es;
  // The host writes its own marker; a program's list may carry the
  // reference's.
  if (!filer->atSubclassData("AcDbMInsertBlock") && !filer->atSubclassData("AcDbBlockReference"))
    return Acad::eBadDxfSequence;
  // Returning true claims a group for the grid, even when es rejects it; false leaves it to the
  // reference level.
  return inReferenceLevel(filer, [this](const resbuf& rb, Acad::ErrorStatus& es) {
    switch (rb.restype) {
      case 70:
      case 71:
        // A count of 0 fails here, whereas the constructor raises it to 1.
        if (rb.resval.rint < 1) {
          es = Acad::eInvalidInput;
        } else {
          (rb.restype == 70 ? m_columns : m_rows) = static_cast<Adesk::UInt16>(rb.resval.rint);
        }
        return true;
      case 44:
        m_columnSpacing = rb.resval.rreal;
        return true;
      case 45:
        m_rowSpacing = rb.resval.rreal;
        return true;
      default:
        return false;
    }
  });
}
