// AcDb2dPolyline.
#pragma once

#include "cad/db/entities/curve.h"

class AcDb2dPolyline : public AcDbCurve {
 public:
  ACRX_DECLARE_MEMBERS(AcDb2dPolyline);
};
