// AcDbAttribute.
#include "cad/db/entities/attribute.h"

ACRX_NO_CONS_DEFINE_MEMBERS(AcDbAttribute, AcDbText)
