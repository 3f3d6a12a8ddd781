// AcDbSpline.
#pragma once

#include "cad/db/entities/curve.h"

class AcDbSpline : public AcDbCurve {
 public:
  ACRX_DECLARE_MEMBERS(AcDbSpline);
};
