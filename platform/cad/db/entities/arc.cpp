// AcDbArc.
#include "cad/db/entities/arc.h"

ACRX_NO_CONS_DEFINE_MEMBERS(AcDbArc, AcDbCurve)
