// AcDbLine.
#include "cad/db/entities/line.h"

ACRX_NO_CONS_DEFINE_MEMBERS(AcDbLine, AcDbCurve)
