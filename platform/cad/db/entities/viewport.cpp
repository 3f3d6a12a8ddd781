// AcDbViewport.
#include "cad/db/entities/viewport.h"

ACRX_NO_CONS_DEFINE_MEMBERS(AcDbViewport, AcDbEntity)
