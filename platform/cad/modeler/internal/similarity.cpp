// Accepting only the transformations that keep a solid's measures exact.
#include "cad/modeler/internal/similarity.h"

#include <cmath>

namespace standin::modeler::internal {

Acad::ErrorStatus check_similarity(const AcGeMatrix3d& matrix) {
  for (const auto& row : matrix.entry)
    for (double e : row)
      if (!std::isfinite(e)) return Acad::eInvalidInput;
  const double scale = matrix.scale();
  if (!(scale > 0.0)) return Acad::eDegenerateGeometry;
  // Judged at unit scale, so that a drawing scaled far down is not refused
  // for the shortness of its axes.
  AcGeMatrix3d unit = matrix;
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < 3; ++k) unit.entry[i][k] /= scale;
  if (!unit.isUniScaledOrtho()) return Acad::eInvalidInput;
  return Acad::eOk;
}

}  // namespace standin::modeler::internal
