// Making images for tests and benchmarks without reaching the module's
// classes: the module exports these makers under plain C names, and callers
// bind them late (GetProcAddress on the loaded module), seeing only the
// database's own types.
//
//   auto newImage = reinterpret_cast<standin::NewRasterImageFn>(
//       GetProcAddress(GetModuleHandleA(standin::kRasterImageModuleName), standin::kNewRasterImageExport));
#pragma once

#include "cad/base/error_status.h"
#include "cad/db/entities/entity.h"
#include "cad/ge/point3d.h"
#include "cad/ge/vector3d.h"

namespace standin {

// A new, non-database-resident image definition of a file as saved and as
// found, of that many pixels. Failure: eInvalidInput for a size not above
// zero; definition untouched.
using NewRasterImageDefFn = Acad::ErrorStatus (*)(const char* savedPath, const char* foundPath, double pixelsU,
                                                   double pixelsV, AcDbObject*& definition);
inline constexpr const char kNewRasterImageDefExport[] = "standinNewRasterImageDef";

// A new image of the definition, its lower-left corner at origin, its
// edges along uEdge and vEdge (whole image), of that many pixels. Failure:
// the status of the orientation (eInvalidInput for parallel edges); image
// untouched.
using NewRasterImageFn = Acad::ErrorStatus (*)(AcDbObjectId definition, const AcGePoint3d& origin,
                                                const AcGeVector3d& uEdge, const AcGeVector3d& vEdge,
                                                double pixelsU, double pixelsV, AcDbEntity*& image);
inline constexpr const char kNewRasterImageExport[] = "standinNewRasterImage";

}  // namespace standin
