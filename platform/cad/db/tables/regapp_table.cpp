// AcDbRegAppTable, AcDbRegAppTableRecord and acdbRegApp.
#include "cad/db/tables/regapp_table.h"

#include "cad/db/database.h"

// Gives the table of registered applications its typed iterator and lets a caller register a name
// in the current drawing with one call. acdbRegApp opens the table for write, looks the name up,
// and builds and adds a record when no live one has it. Once the table is open, both ways out
// close it again.
ACRX_DXF_DEFINE_MEMBERS(AcDbRegAppTableRecord, AcDbSymbolTableRecord, "APPID", "")
ACRX_DXF_DEFINE_MEMBERS(AcDbRegAppTable, AcDbSymbolTable, "TABLE", "")

AcDbRegAppTableRecord::AcDbRegAppTableRecord() = default;
AcDbRegAppTableRecord::~AcDbRegAppTableRecord() = default;
AcDbRegAppTable::AcDbRegAppTable() = default;
AcDbRegAppTable::~AcDbRegAppTable() = default;

Acad::ErrorStatus AcDbRegAppTable::newIterator(AcDbRegAppTableIterator*& pIterator, bool atBeginning,
                                               bool skipDeleted) const {
  pIterator = new AcDbRegAppTableIterator(this);
  pIterator->start(atBeginning, skipDeleted);
  return Acad::eOk;
}

int acdbRegApp(const ACHAR* appname) {
  AcDbDatabase* db = acdbCurDwg();
  if (db == nullptr || appname == nullptr) return RTERROR;
  AcDbRegAppTable* table = nullptr;
  if (db->getSymbolTable(table, AcDb::kForWrite) != Acad::eOk) return RTERROR;
  if (table->has(appname)) {
    table->close();
    return RTNORM;
  }
  auto* record = new AcDbRegAppTableRecord();
  Acad::ErrorStatus es = record->setName(appname);
  if (es == Acad::eOk) es = table->add(record);
  // After a successful add the database holds the record, so it is closed; until then it belongs
  // to this function and has to be deleted.
  if (es == Acad::eOk)
    record->close();
  else
    delete record;
  table->close();
  return es == Acad::eOk ? RTNORM : RTERROR;
}
