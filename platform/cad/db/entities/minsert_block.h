// AcDbMInsertBlock: a block reference repeated in a grid of columns and
// rows (MINSERT); the spacing is in drawing units (not scaled with the
// block) along the reference's rotated X and Y axes.
#pragma once

#include "cad/db/entities/block_reference.h"

class AcDbMInsertBlock : public AcDbBlockReference {
 public:
  ACRX_DECLARE_MEMBERS(AcDbMInsertBlock);
  AcDbMInsertBlock();
  AcDbMInsertBlock(const AcGePoint3d& position, AcDbObjectId blockTableRecord, Adesk::UInt16 columns,
                   Adesk::UInt16 rows, double columnSpacing, double rowSpacing);
  ~AcDbMInsertBlock() override;

  Adesk::UInt16 columns() const { return m_columns; }
  // Failure: eInvalidInput for 0.
  Acad::ErrorStatus setColumns(Adesk::UInt16 columns);
  Adesk::UInt16 rows() const { return m_rows; }
  Acad::ErrorStatus setRows(Adesk::UInt16 rows);
  double columnSpacing() const { return m_columnSpacing; }
  Acad::ErrorStatus setColumnSpacing(double spacing);
  double rowSpacing() const { return m_rowSpacing; }
  Acad::ErrorStatus setRowSpacing(double spacing);

  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  void standinOutline(standin::EntityOutline& outline) const override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;

 private:
  Adesk::UInt16 m_columns = 1;
  Adesk::UInt16 m_rows = 1;
  double m_columnSpacing = 0.0;
  double m_rowSpacing = 0.0;
};
