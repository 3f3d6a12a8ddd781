// Accepting only the transformations that keep a solid's measures exact.
#include "cad/modeler/internal/similarity.h"

#include <cmath>

namespace standin::modeler::internal {

Acad::ErrorStatus check_similarity(const AcGeMatrix3d& matrix) {
  for (const auto& row : matrix.entry)
    for (double e : row)
      if (!std::isfinite(e)) return Acad::eInvalidInput;
  if (!(matrix.scale() > 0.0)) return Acad::eDegenerateGeometry;
  if (!matrix.isUniScaledOrtho()) return Acad::eInvalidInput;
  return Acad::eOk;
}

}  // namespace standin::modeler::internal
