// AcDbCircle.
#pragma once

#include "cad/db/entities/curve.h"

class AcDbCircle : public AcDbCurve {
 public:
  ACRX_DECLARE_MEMBERS(AcDbCircle);
};
