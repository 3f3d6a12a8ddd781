// AcDbRegAppTable and AcDbRegAppTableRecord: the applications registered in
// the drawing; extended data may only name a registered application.
#pragma once

#include "cad/db/tables/symbol_table.h"

class AcDbRegAppTableRecord : public AcDbSymbolTableRecord {
 public:
  ACRX_DECLARE_MEMBERS(AcDbRegAppTableRecord);
  AcDbRegAppTableRecord();
  ~AcDbRegAppTableRecord() override;
};

class AcDbRegAppTableIterator : public AcDbSymbolTableIterator {
 public:
  STANDIN_SYMBOL_ITERATOR_MEMBERS(AcDbRegAppTableIterator, AcDbRegAppTableRecord)

 private:
  friend class AcDbRegAppTable;
  using AcDbSymbolTableIterator::AcDbSymbolTableIterator;
};

class AcDbRegAppTable : public AcDbSymbolTable {
 public:
  ACRX_DECLARE_MEMBERS(AcDbRegAppTable);
  AcDbRegAppTable();
  ~AcDbRegAppTable() override;
  STANDIN_SYMBOL_TABLE_MEMBERS(AcDbRegAppTable, AcDbRegAppTableRecord, AcDbRegAppTableIterator)
};

// Registers the application name in the current drawing's APPID table (a
// name already there is fine). Returns RTNORM, or RTERROR for a null or
// invalid name or when no drawing is current.
int acdbRegApp(const ACHAR* appname);
