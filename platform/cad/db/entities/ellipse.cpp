// AcDbEllipse.
#include "cad/db/entities/ellipse.h"

ACRX_NO_CONS_DEFINE_MEMBERS(AcDbEllipse, AcDbCurve)
