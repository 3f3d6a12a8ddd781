// AcDbViewport.
#pragma once

#include "cad/db/entities/entity.h"

class AcDbViewport : public AcDbEntity {
 public:
  ACRX_DECLARE_MEMBERS(AcDbViewport);
};
