// AcDbEllipse.
#pragma once

#include "cad/db/entities/curve.h"

class AcDbEllipse : public AcDbCurve {
 public:
  ACRX_DECLARE_MEMBERS(AcDbEllipse);
};
