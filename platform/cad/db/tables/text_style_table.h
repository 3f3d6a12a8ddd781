// AcDbTextStyleTable and AcDbTextStyleTableRecord: the drawing's text styles.
#pragma once

#include "cad/db/tables/symbol_table.h"

class AcDbTextStyleTableRecord : public AcDbSymbolTableRecord {
 public:
  ACRX_DECLARE_MEMBERS(AcDbTextStyleTableRecord);
  // Variable height (0), width 1, oblique 0, font "txt".
  AcDbTextStyleTableRecord();
  ~AcDbTextStyleTableRecord() override;

  // The fixed height, 0 for a variable height.
  double textSize() const { return m_textSize; }
  Acad::ErrorStatus setTextSize(double size);
  double xScale() const { return m_xScale; }
  Acad::ErrorStatus setXScale(double scale);
  // Radians.
  double obliquingAngle() const { return m_oblique; }
  Acad::ErrorStatus setObliquingAngle(double angle);
  double priorSize() const { return m_priorSize; }
  Acad::ErrorStatus setPriorSize(double size);
  bool isShapeFile() const { return m_isShapeFile; }
  void setIsShapeFile(bool shape);
  bool isVertical() const { return m_isVertical; }
  void setIsVertical(bool vertical);
  // Font file names as heap copies the caller frees with acutDelString.
  Acad::ErrorStatus fileName(ACHAR*& fileName) const;
  Acad::ErrorStatus setFileName(const ACHAR* fileName);
  Acad::ErrorStatus bigFontFileName(ACHAR*& fileName) const;
  Acad::ErrorStatus setBigFontFileName(const ACHAR* fileName);

  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;

 protected:
  Adesk::Int16 recordFlags() const override;
  void setRecordFlags(Adesk::Int16 flags) override;

 private:
  friend struct TextStyleFields;
  double m_textSize = 0.0;
  double m_xScale = 1.0;
  double m_oblique = 0.0;
  double m_priorSize = 0.2;
  bool m_isShapeFile = false;
  bool m_isVertical = false;
  std::string m_fileName = "txt";
  std::string m_bigFontFileName;
};

class AcDbTextStyleTableIterator : public AcDbSymbolTableIterator {
 public:
  STANDIN_SYMBOL_ITERATOR_MEMBERS(AcDbTextStyleTableIterator, AcDbTextStyleTableRecord)

 private:
  friend class AcDbTextStyleTable;
  using AcDbSymbolTableIterator::AcDbSymbolTableIterator;
};

class AcDbTextStyleTable : public AcDbSymbolTable {
 public:
  ACRX_DECLARE_MEMBERS(AcDbTextStyleTable);
  AcDbTextStyleTable();
  ~AcDbTextStyleTable() override;
  STANDIN_SYMBOL_TABLE_MEMBERS(AcDbTextStyleTable, AcDbTextStyleTableRecord, AcDbTextStyleTableIterator)
};
