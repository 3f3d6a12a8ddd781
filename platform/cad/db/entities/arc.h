// AcDbArc.
#pragma once

#include "cad/db/entities/curve.h"

class AcDbArc : public AcDbCurve {
 public:
  ACRX_DECLARE_MEMBERS(AcDbArc);
};
