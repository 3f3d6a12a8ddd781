// AcDbAttributeDefinition.
#pragma once

#include "cad/db/entities/text.h"

class AcDbAttributeDefinition : public AcDbText {
 public:
  ACRX_DECLARE_MEMBERS(AcDbAttributeDefinition);
};
