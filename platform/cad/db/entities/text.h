// AcDbText.
#pragma once

#include "cad/db/entities/entity.h"

class AcDbText : public AcDbEntity {
 public:
  ACRX_DECLARE_MEMBERS(AcDbText);
};
