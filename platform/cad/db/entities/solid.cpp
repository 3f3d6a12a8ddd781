// AcDbSolid.
#include "cad/db/entities/solid.h"

#include "cad/db/entities/filled_quad_members.h"

// Builds AcDbSolid from two macro expansions, with no hand-written member bodies here.
ACRX_DXF_DEFINE_MEMBERS(AcDbSolid, AcDbEntity, "SOLID", "")

STANDIN_DEFINE_FILLED_QUAD_MEMBERS(AcDbSolid)
