// AcDbUCSTable and AcDbUCSTableRecord: the drawing's named user coordinate
// systems.
#pragma once

#include "cad/db/tables/symbol_table.h"
#include "cad/ge/point3d.h"
#include "cad/ge/vector3d.h"

class AcDbUCSTableRecord : public AcDbSymbolTableRecord {
 public:
  ACRX_DECLARE_MEMBERS(AcDbUCSTableRecord);
  AcDbUCSTableRecord();
  ~AcDbUCSTableRecord() override;

  AcGePoint3d origin() const { return m_origin; }
  void setOrigin(const AcGePoint3d& origin);
  AcGeVector3d xAxis() const { return m_xAxis; }
  void setXAxis(const AcGeVector3d& xAxis);
  AcGeVector3d yAxis() const { return m_yAxis; }
  void setYAxis(const AcGeVector3d& yAxis);

  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;

 private:
  friend struct UcsFields;
  AcGePoint3d m_origin;
  AcGeVector3d m_xAxis = AcGeVector3d::kXAxis;
  AcGeVector3d m_yAxis = AcGeVector3d::kYAxis;
};

class AcDbUCSTableIterator : public AcDbSymbolTableIterator {
 public:
  STANDIN_SYMBOL_ITERATOR_MEMBERS(AcDbUCSTableIterator, AcDbUCSTableRecord)

 private:
  friend class AcDbUCSTable;
  using AcDbSymbolTableIterator::AcDbSymbolTableIterator;
};

class AcDbUCSTable : public AcDbSymbolTable {
 public:
  ACRX_DECLARE_MEMBERS(AcDbUCSTable);
  AcDbUCSTable();
  ~AcDbUCSTable() override;
  STANDIN_SYMBOL_TABLE_MEMBERS(AcDbUCSTable, AcDbUCSTableRecord, AcDbUCSTableIterator)
};
