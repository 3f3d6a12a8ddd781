// The one check every transformation of a region or solid passes: a rigid
// motion, reflection or uniform scaling, finite and not collapsing.
#pragma once

#include "cad/base/error_status.h"
#include "cad/ge/matrix3d.h"

namespace standin::modeler::internal {

Acad::ErrorStatus check_similarity(const AcGeMatrix3d& matrix);

// The uniform scale factor of a similarity.
inline double similarity_scale(const AcGeMatrix3d& matrix) { return matrix.scale(); }

}  // namespace standin::modeler::internal
