// AcDbCurve.
#include "cad/db/entities/curve.h"

ACRX_NO_CONS_DEFINE_MEMBERS(AcDbCurve, AcDbEntity)
