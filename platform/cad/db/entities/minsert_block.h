// AcDbMInsertBlock.
#pragma once

#include "cad/db/entities/block_reference.h"

class AcDbMInsertBlock : public AcDbBlockReference {
 public:
  ACRX_DECLARE_MEMBERS(AcDbMInsertBlock);
};
