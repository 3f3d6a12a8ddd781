// The module's makers for tests and benchmarks (table_scaffolding.h): the
// calls to the classes' members stay in the code that owns their type
// information.
#include "cad/modules/table/table_scaffolding.h"

#include <memory>

#include "cad/modules/table/table.h"

extern "C" STANDIN_TABLE_EXPORT Acad::ErrorStatus standinNewTableStyle(const char* name, AcDbObject*& style) noexcept {
  try {
    auto made = std::make_unique<AcDbTableStyle>();
    if (Acad::ErrorStatus es = made->setName(name); es != Acad::eOk) return es;
    style = made.release();
    return Acad::eOk;
  } catch (...) {
    return Acad::eOutOfMemory;
  }
}

extern "C" STANDIN_TABLE_EXPORT Acad::ErrorStatus standinNewTable(AcDbObjectId block, const AcGePoint3d& position,
                                                                   AcDbObjectId style, unsigned rows, unsigned columns,
                                                                   AcDbEntity*& table) noexcept {
  if (rows < 1 || columns < 1) return Acad::eInvalidInput;
  try {
    auto made = std::make_unique<AcDbTable>();
    if (Acad::ErrorStatus es = made->setBlockTableRecord(block); es != Acad::eOk) return es;
    if (Acad::ErrorStatus es = made->setPosition(position); es != Acad::eOk) return es;
    if (Acad::ErrorStatus es = made->setTableStyle(style); es != Acad::eOk) return es;
    if (Acad::ErrorStatus es = made->setSize(rows, columns); es != Acad::eOk) return es;
    table = made.release();
    return Acad::eOk;
  } catch (...) {
    return Acad::eOutOfMemory;
  }
}
