// AcDbDimension.
#include "cad/db/entities/dimension.h"

ACRX_NO_CONS_DEFINE_MEMBERS(AcDbDimension, AcDbEntity)
