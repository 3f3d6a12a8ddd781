// AcDbSpline.
#include "cad/db/entities/spline.h"

ACRX_NO_CONS_DEFINE_MEMBERS(AcDbSpline, AcDbCurve)
