// AcDbAttribute.
#pragma once

#include "cad/db/entities/text.h"

class AcDbAttribute : public AcDbText {
 public:
  ACRX_DECLARE_MEMBERS(AcDbAttribute);
};
