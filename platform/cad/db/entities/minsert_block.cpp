// AcDbMInsertBlock.
#include "cad/db/entities/minsert_block.h"

ACRX_NO_CONS_DEFINE_MEMBERS(AcDbMInsertBlock, AcDbBlockReference)
