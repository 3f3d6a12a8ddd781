// AcDbHatch.
#include "cad/db/entities/hatch.h"

ACRX_NO_CONS_DEFINE_MEMBERS(AcDbHatch, AcDbEntity)
