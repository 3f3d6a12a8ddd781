// The module's makers for tests and benchmarks (raster_image_scaffolding.h):
// the calls to the classes' members stay in the code that owns their type
// information.
#include "cad/modules/raster_image/raster_image_scaffolding.h"

#include <memory>

#include "cad/modules/raster_image/raster_image.h"

extern "C" STANDIN_ISM_EXPORT Acad::ErrorStatus standinNewRasterImageDef(const char* savedPath, const char* foundPath,
                                                                          double pixelsU, double pixelsV,
                                                                          AcDbObject*& definition) noexcept {
  if (!(pixelsU > 0.0) || !(pixelsV > 0.0)) return Acad::eInvalidInput;
  try {
    auto made = std::make_unique<AcDbRasterImageDef>();
    made->setSourceFileName(savedPath);
    made->setActiveFileName(foundPath);
    if (Acad::ErrorStatus es = made->setSize(AcGeVector2d(pixelsU, pixelsV)); es != Acad::eOk) return es;
    definition = made.release();
    return Acad::eOk;
  } catch (...) {
    return Acad::eOutOfMemory;
  }
}

extern "C" STANDIN_ISM_EXPORT Acad::ErrorStatus standinNewRasterImage(AcDbObjectId definition, const AcGePoint3d& origin,
                                                                       const AcGeVector3d& uEdge,
                                                                       const AcGeVector3d& vEdge, double pixelsU,
                                                                       double pixelsV, AcDbEntity*& image) noexcept {
  try {
    auto made = std::make_unique<AcDbRasterImage>();
    if (Acad::ErrorStatus es = made->setImageDefId(definition); es != Acad::eOk) return es;
    if (Acad::ErrorStatus es = made->setImageSize(AcGeVector2d(pixelsU, pixelsV)); es != Acad::eOk) return es;
    if (Acad::ErrorStatus es = made->setOrientation(origin, uEdge, vEdge); es != Acad::eOk) return es;
    image = made.release();
    return Acad::eOk;
  } catch (...) {
    return Acad::eOutOfMemory;
  }
}
