// AcDbLinetypeTable and AcDbLinetypeTableRecord: the drawing's linetypes
// ("ByLayer", "ByBlock", "Continuous" and those loaded or read).
#pragma once

#include <vector>

#include "cad/db/tables/symbol_table.h"

class AcDbLinetypeTableRecord : public AcDbSymbolTableRecord {
 public:
  ACRX_DECLARE_MEMBERS(AcDbLinetypeTableRecord);
  AcDbLinetypeTableRecord();
  ~AcDbLinetypeTableRecord() override;

  // The description as a heap copy the caller frees with acutDelString.
  Acad::ErrorStatus comments(ACHAR*& pString) const;
  Acad::ErrorStatus setComments(const ACHAR* pString);
  // The total pattern length: the sum of the absolute dash lengths.
  double patternLength() const;
  int numDashes() const { return static_cast<int>(m_dashes.size()); }
  // Positive dashes draw, negative ones are gaps, 0 is a dot. An index out
  // of range gives 0.
  double dashLengthAt(int index) const;
  // Failure: eInvalidIndex.
  Acad::ErrorStatus setDashLengthAt(int index, double value);
  void setNumDashes(int count);

  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;

 private:
  std::string m_comments;
  std::vector<double> m_dashes;
};

class AcDbLinetypeTableIterator : public AcDbSymbolTableIterator {
 public:
  STANDIN_SYMBOL_ITERATOR_MEMBERS(AcDbLinetypeTableIterator, AcDbLinetypeTableRecord)

 private:
  friend class AcDbLinetypeTable;
  using AcDbSymbolTableIterator::AcDbSymbolTableIterator;
};

class AcDbLinetypeTable : public AcDbSymbolTable {
 public:
  ACRX_DECLARE_MEMBERS(AcDbLinetypeTable);
  AcDbLinetypeTable();
  ~AcDbLinetypeTable() override;
  STANDIN_SYMBOL_TABLE_MEMBERS(AcDbLinetypeTable, AcDbLinetypeTableRecord, AcDbLinetypeTableIterator)
};
