// AcDbDimStyleTable and AcDbDimStyleTableRecord: the drawing's dimension
// styles with the dimension variables the host keeps in them.
#pragma once

#include "cad/db/tables/symbol_table.h"

class AcDbDimStyleTableRecord : public AcDbSymbolTableRecord {
 public:
  ACRX_DECLARE_MEMBERS(AcDbDimStyleTableRecord);
  // The values of the imperial "Standard" style.
  AcDbDimStyleTableRecord();
  ~AcDbDimStyleTableRecord() override;

  double dimscale() const { return m_dimscale; }
  Acad::ErrorStatus setDimscale(double value);
  double dimasz() const { return m_dimasz; }
  Acad::ErrorStatus setDimasz(double value);
  double dimtxt() const { return m_dimtxt; }
  Acad::ErrorStatus setDimtxt(double value);
  int dimdec() const { return m_dimdec; }
  Acad::ErrorStatus setDimdec(int value);
  int dimzin() const { return m_dimzin; }
  Acad::ErrorStatus setDimzin(int value);
  int dimlunit() const { return m_dimlunit; }
  Acad::ErrorStatus setDimlunit(int value);
  int dimaunit() const { return m_dimaunit; }
  Acad::ErrorStatus setDimaunit(int value);
  // DIMPOST as a heap copy the caller frees with acutDelString.
  ACHAR* dimpost() const;
  Acad::ErrorStatus setDimpost(const ACHAR* value);
  // The text style of the dimension text.
  AcDbObjectId dimtxsty() const { return m_dimtxsty; }
  Acad::ErrorStatus setDimtxsty(AcDbObjectId id);

  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;

 private:
  friend struct DimStyleFields;
  double m_dimscale = 1.0;
  double m_dimasz = 0.18;
  double m_dimtxt = 0.18;
  int m_dimdec = 4;
  int m_dimzin = 0;
  int m_dimlunit = 2;
  int m_dimaunit = 0;
  std::string m_dimpost;
  AcDbObjectId m_dimtxsty;
};

class AcDbDimStyleTableIterator : public AcDbSymbolTableIterator {
 public:
  STANDIN_SYMBOL_ITERATOR_MEMBERS(AcDbDimStyleTableIterator, AcDbDimStyleTableRecord)

 private:
  friend class AcDbDimStyleTable;
  using AcDbSymbolTableIterator::AcDbSymbolTableIterator;
};

class AcDbDimStyleTable : public AcDbSymbolTable {
 public:
  ACRX_DECLARE_MEMBERS(AcDbDimStyleTable);
  AcDbDimStyleTable();
  ~AcDbDimStyleTable() override;
  STANDIN_SYMBOL_TABLE_MEMBERS(AcDbDimStyleTable, AcDbDimStyleTableRecord, AcDbDimStyleTableIterator)
};
