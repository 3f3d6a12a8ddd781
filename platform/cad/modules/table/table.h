// The table classes the host has from release 16 on: AcDbTable (a block
// reference that lays out cells) and AcDbTableStyle. They live in a module
// of their own ("AcDbTable.dbx" beside the platform's libraries) that the
// host loads only when it emulates release 16 (standin::loadTableModule in
// cad/support/optional_modules.h); on a release-15 host the classes do not
// exist.
//
// A module that does not link against it finds the classes by name and
// reads everything it needs through virtual members: numRows(),
// numColumns(), tableStyle() on the table and getName() on the style.
//
//   AcRxClass* tableClass = AcRxClass::cast(acrxClassDictionary->at("AcDbTable"));
//   if (tableClass != nullptr && entity->isKindOf(tableClass)) {
//     auto* table = static_cast<AcDbTable*>(static_cast<AcDbBlockReference*>(entity));
//     table->numColumns(); table->numRows(); table->tableStyle();
//   }
//
// The classes' type information lives in the module too: under the
// undefined-behaviour sanitizer, code that casts to them or calls through
// them without linking the module must turn the dynamic type check off
// (__attribute__((no_sanitize("vptr"))), or -fno-sanitize=vptr for a file).
#pragma once

#include <string>
#include <vector>

#include "cad/db/entities/block_reference.h"

#define STANDIN_TABLE_EXPORT __attribute__((visibility("default")))

class STANDIN_TABLE_EXPORT AcDbTableStyle : public AcDbObject {
 public:
  ACRX_DECLARE_MEMBERS(AcDbTableStyle);
  AcDbTableStyle();
  ~AcDbTableStyle() override;

  // The style's name (its key in "ACAD_TABLESTYLE") as a heap copy the
  // caller frees with acutDelString. Failure: eOutOfMemory, name untouched.
  virtual Acad::ErrorStatus getName(ACHAR*& name) const;
  // Failure: eInvalidInput for a null or empty name.
  virtual Acad::ErrorStatus setName(const ACHAR* name);
  virtual const ACHAR* description() const;
  virtual Acad::ErrorStatus setDescription(const ACHAR* description);

  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;

 private:
  std::string m_name;
  std::string m_description;
};

class STANDIN_TABLE_EXPORT AcDbTable : public AcDbBlockReference {
 public:
  ACRX_DECLARE_MEMBERS(AcDbTable);
  AcDbTable();
  ~AcDbTable() override;

  virtual Adesk::UInt32 numRows() const;
  virtual Adesk::UInt32 numColumns() const;
  // Resizes the grid, keeping the cells that remain. Failure: eInvalidInput
  // for 0 rows or columns.
  virtual Acad::ErrorStatus setSize(Adesk::UInt32 rows, Adesk::UInt32 columns);
  virtual Acad::ErrorStatus setNumRows(Adesk::UInt32 rows);
  virtual Acad::ErrorStatus setNumColumns(Adesk::UInt32 columns);
  virtual AcDbObjectId tableStyle() const;
  virtual Acad::ErrorStatus setTableStyle(AcDbObjectId style);
  // A cell's text, inside the object ("" for an empty cell or an index out
  // of range).
  virtual const ACHAR* textString(Adesk::UInt32 row, Adesk::UInt32 column) const;
  // Failure: eInvalidIndex.
  virtual Acad::ErrorStatus setTextString(Adesk::UInt32 row, Adesk::UInt32 column, const ACHAR* text);
  virtual double rowHeight(Adesk::UInt32 row) const;
  virtual Acad::ErrorStatus setRowHeight(Adesk::UInt32 row, double height);
  virtual double columnWidth(Adesk::UInt32 column) const;
  virtual Acad::ErrorStatus setColumnWidth(Adesk::UInt32 column, double width);

  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  void standinOutline(standin::EntityOutline& outline) const override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;

 private:
  Adesk::UInt32 m_rows = 1;
  Adesk::UInt32 m_columns = 1;
  AcDbObjectId m_style;
  std::vector<std::string> m_cells;
  std::vector<double> m_rowHeights{1.0};
  std::vector<double> m_columnWidths{2.5};
};
