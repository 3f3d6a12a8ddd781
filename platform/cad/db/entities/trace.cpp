// AcDbTrace.
#include "cad/db/entities/trace.h"

#include "cad/db/entities/filled_quad_members.h"

// Registers the TRACE entity, whose members come from a shared macro.
ACRX_DXF_DEFINE_MEMBERS(AcDbTrace, AcDbEntity, "TRACE", "")

STANDIN_DEFINE_FILLED_QUAD_MEMBERS(AcDbTrace)
