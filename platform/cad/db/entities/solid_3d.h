// AcDb3dSolid.
#pragma once

#include "cad/db/entities/entity.h"

class AcDb3dSolid : public AcDbEntity {
 public:
  ACRX_DECLARE_MEMBERS(AcDb3dSolid);
};
