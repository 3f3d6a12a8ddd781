// AcDb3dPolyline.
#include "cad/db/entities/polyline_3d.h"

ACRX_NO_CONS_DEFINE_MEMBERS(AcDb3dPolyline, AcDbCurve)
