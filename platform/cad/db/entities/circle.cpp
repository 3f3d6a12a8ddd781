// AcDbCircle.
#include "cad/db/entities/circle.h"

ACRX_NO_CONS_DEFINE_MEMBERS(AcDbCircle, AcDbCurve)
