// Making tables for tests and benchmarks without reaching the module's
// classes: the module exports these makers under plain C names, and callers
// bind them late (GetProcAddress on the loaded module), seeing only the
// database's own types.
#pragma once

#include "cad/base/error_status.h"
#include "cad/db/entities/entity.h"
#include "cad/ge/point3d.h"

namespace standin {

// A new, non-database-resident table style of that name. Failure:
// eInvalidInput for a null or empty name; style untouched.
using NewTableStyleFn = Acad::ErrorStatus (*)(const char* name, AcDbObject*& style);
inline constexpr const char kNewTableStyleExport[] = "standinNewTableStyle";

// A new table of rows by columns cells of the style, at position, drawn by
// the block. Failure: eInvalidInput for no rows or no columns; table
// untouched.
using NewTableFn = Acad::ErrorStatus (*)(AcDbObjectId block, const AcGePoint3d& position, AcDbObjectId style,
                                          unsigned rows, unsigned columns, AcDbEntity*& table);
inline constexpr const char kNewTableExport[] = "standinNewTable";

}  // namespace standin
