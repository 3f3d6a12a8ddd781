// AcDbCurve.
#pragma once

#include "cad/db/entities/entity.h"

class AcDbCurve : public AcDbEntity {
 public:
  ACRX_DECLARE_MEMBERS(AcDbCurve);
};
