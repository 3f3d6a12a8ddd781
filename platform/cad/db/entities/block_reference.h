// AcDbBlockReference.
#pragma once

#include "cad/db/entities/entity.h"

class AcDbBlockReference : public AcDbEntity {
 public:
  ACRX_DECLARE_MEMBERS(AcDbBlockReference);
};
