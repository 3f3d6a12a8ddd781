// Names of symbol-table records, read without opening them (the record may
// be open elsewhere), and records by name.
#pragma once

#include <string>

#include "cad/db/database.h"
#include "cad/db/internal/slot_blocks.h"
#include "cad/db/tables/symbol_table.h"

namespace standin::internal {

inline std::string record_name_of(AcDbObjectId id) {
  const AcDbSymbolTableRecord* record = peek<AcDbSymbolTableRecord>(id);
  if (record == nullptr) return std::string();
  const ACHAR* name = nullptr;
  record->getName(name);
  return name != nullptr ? name : "";
}

template <class Table>
Acad::ErrorStatus record_id_by_name(AcDbDatabase* db, const ACHAR* name, AcDbObjectId& id) {
  if (db == nullptr) return Acad::eNoDatabase;
  if (name == nullptr) return Acad::eKeyNotFound;
  Table* table = nullptr;
  if (Acad::ErrorStatus es = db->getSymbolTable(table, AcDb::kForRead); es != Acad::eOk) return es;
  const Acad::ErrorStatus es = table->getAt(name, id);
  table->close();
  return es;
}

}  // namespace standin::internal
