// AcDbBlockReference.
#include "cad/db/entities/block_reference.h"

ACRX_NO_CONS_DEFINE_MEMBERS(AcDbBlockReference, AcDbEntity)
