// AcDbRegion.
#pragma once

#include "cad/db/entities/entity.h"

class AcDbRegion : public AcDbEntity {
 public:
  ACRX_DECLARE_MEMBERS(AcDbRegion);
};
