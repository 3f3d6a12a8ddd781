// AcDbPolyline.
#include "cad/db/entities/polyline.h"

ACRX_NO_CONS_DEFINE_MEMBERS(AcDbPolyline, AcDbCurve)
