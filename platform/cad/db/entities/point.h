// AcDbPoint.
#pragma once

#include "cad/db/entities/entity.h"

class AcDbPoint : public AcDbEntity {
 public:
  ACRX_DECLARE_MEMBERS(AcDbPoint);
};
