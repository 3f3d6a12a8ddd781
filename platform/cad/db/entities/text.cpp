// AcDbText.
#include "cad/db/entities/text.h"

ACRX_NO_CONS_DEFINE_MEMBERS(AcDbText, AcDbEntity)
