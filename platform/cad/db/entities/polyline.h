// AcDbPolyline.
#pragma once

#include "cad/db/entities/curve.h"

class AcDbPolyline : public AcDbCurve {
 public:
  ACRX_DECLARE_MEMBERS(AcDbPolyline);
};
