// AcDbLayerTable and AcDbLayerTableRecord: the drawing's layers with their
// colour, linetype, lineweight, plot style and states.
#pragma once

#include "cad/db/cm_color.h"
#include "cad/db/tables/symbol_table.h"

class AcDbLayerTableRecord : public AcDbSymbolTableRecord {
 public:
  ACRX_DECLARE_MEMBERS(AcDbLayerTableRecord);
  // White (7), "Continuous" once added to a database, lineweight default,
  // plot style "Normal", on, thawed, unlocked, plotted.
  AcDbLayerTableRecord();
  ~AcDbLayerTableRecord() override;

  bool isFrozen() const { return m_frozen; }
  Acad::ErrorStatus setIsFrozen(bool frozen);
  bool isOff() const { return m_off; }
  void setIsOff(bool off);
  bool isLocked() const { return m_locked; }
  void setIsLocked(bool locked);
  // Frozen in new viewports (DXF flag 2).
  bool VPDFLT() const { return m_frozenInNewViewports; }
  void setVPDFLT(bool frozen);
  bool isPlottable() const { return m_plottable; }
  Acad::ErrorStatus setIsPlottable(bool plottable);

  // The layer's colour: an ACI colour or a true colour (never by layer or by
  // block).
  AcCmColor color() const { return m_color; }
  // A by-layer, by-block or none colour is refused: the colour stays.
  void setColor(const AcCmColor& color);
  // The linetype record's id; the null id until set or added to a database.
  AcDbObjectId linetypeObjectId() const { return m_linetype; }
  Acad::ErrorStatus setLinetypeObjectId(AcDbObjectId id);
  AcDb::LineWeight lineWeight() const { return m_lineWeight; }
  // Failure: eInvalidInput for kLnWtByLayer or kLnWtByBlock.
  Acad::ErrorStatus setLineWeight(AcDb::LineWeight weight);
  // The plot style name as a heap copy the caller frees with acutDelString.
  ACHAR* plotStyleName() const;
  Acad::ErrorStatus setPlotStyleName(const ACHAR* newName);

  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  void standinAddedToDatabase() override;

 protected:
  Adesk::Int16 recordFlags() const override;
  void setRecordFlags(Adesk::Int16 flags) override;

 private:
  bool m_frozen = false;
  bool m_off = false;
  bool m_locked = false;
  bool m_frozenInNewViewports = false;
  bool m_plottable = true;
  AcCmColor m_color;
  AcDbObjectId m_linetype;
  AcDb::LineWeight m_lineWeight = AcDb::kLnWtByLwDefault;
  std::string m_plotStyleName = "Normal";
};

class AcDbLayerTableIterator : public AcDbSymbolTableIterator {
 public:
  STANDIN_SYMBOL_ITERATOR_MEMBERS(AcDbLayerTableIterator, AcDbLayerTableRecord)

 private:
  friend class AcDbLayerTable;
  using AcDbSymbolTableIterator::AcDbSymbolTableIterator;
};

class AcDbLayerTable : public AcDbSymbolTable {
 public:
  ACRX_DECLARE_MEMBERS(AcDbLayerTable);
  AcDbLayerTable();
  ~AcDbLayerTable() override;
  STANDIN_SYMBOL_TABLE_MEMBERS(AcDbLayerTable, AcDbLayerTableRecord, AcDbLayerTableIterator)
};
