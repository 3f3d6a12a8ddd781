// AcDb3dPolyline.
#pragma once

#include "cad/db/entities/curve.h"

class AcDb3dPolyline : public AcDbCurve {
 public:
  ACRX_DECLARE_MEMBERS(AcDb3dPolyline);
};
