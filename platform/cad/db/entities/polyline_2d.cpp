// AcDb2dPolyline.
#include "cad/db/entities/polyline_2d.h"

ACRX_NO_CONS_DEFINE_MEMBERS(AcDb2dPolyline, AcDbCurve)
