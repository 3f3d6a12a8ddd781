// AcDbAttributeDefinition.
#include "cad/db/entities/attribute_definition.h"

ACRX_NO_CONS_DEFINE_MEMBERS(AcDbAttributeDefinition, AcDbText)
