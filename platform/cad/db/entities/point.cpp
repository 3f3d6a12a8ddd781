// AcDbPoint.
#include "cad/db/entities/point.h"

ACRX_NO_CONS_DEFINE_MEMBERS(AcDbPoint, AcDbEntity)
