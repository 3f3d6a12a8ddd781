// AcDbMText.
#pragma once

#include "cad/db/entities/entity.h"

class AcDbMText : public AcDbEntity {
 public:
  ACRX_DECLARE_MEMBERS(AcDbMText);
};
