// AcDb3dSolid.
#include "cad/db/entities/solid_3d.h"

ACRX_NO_CONS_DEFINE_MEMBERS(AcDb3dSolid, AcDbEntity)
