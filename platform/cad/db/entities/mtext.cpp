// AcDbMText.
#include "cad/db/entities/mtext.h"

ACRX_NO_CONS_DEFINE_MEMBERS(AcDbMText, AcDbEntity)
