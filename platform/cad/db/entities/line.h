// AcDbLine.
#pragma once

#include "cad/db/entities/curve.h"

class AcDbLine : public AcDbCurve {
 public:
  ACRX_DECLARE_MEMBERS(AcDbLine);
};
