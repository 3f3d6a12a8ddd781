// AcDbDimension.
#pragma once

#include "cad/db/entities/entity.h"

class AcDbDimension : public AcDbEntity {
 public:
  ACRX_DECLARE_MEMBERS(AcDbDimension);
};
