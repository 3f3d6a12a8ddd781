// The raster-image module's clip test, bound late so that the module loads
// and runs on a host without that module.
#pragma once

#include <optional>

class AcDbRasterImage;

namespace vistamere {

// The file name of the host's raster-image module and the export name of
// AcDbRasterImage::isClipped() in it.
inline constexpr char kRasterImageModule[] = "AcIsmObj.dbx";
inline constexpr char kIsClippedExport[] = "_ZNK15AcDbRasterImage9isClippedEv";

// image->isClipped(), called through the raster-image module's export,
// which is resolved on the first call (and again after that module has been
// loaded anew). nullopt when the module is not loaded or lacks the export.
std::optional<bool> IsRasterImageClipped(const AcDbRasterImage* image);

}  // namespace vistamere
