// AcDbRegion.
#include "cad/db/entities/region.h"

ACRX_NO_CONS_DEFINE_MEMBERS(AcDbRegion, AcDbEntity)
