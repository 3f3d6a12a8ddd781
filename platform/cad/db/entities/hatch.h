// AcDbHatch.
#pragma once

#include "cad/db/entities/entity.h"

class AcDbHatch : public AcDbEntity {
 public:
  ACRX_DECLARE_MEMBERS(AcDbHatch);
};
