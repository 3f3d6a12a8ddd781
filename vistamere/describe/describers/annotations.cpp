// Describers of block references, tables, text, attributes, dimensions,
// viewports, raster images and hatches.
#include "describe/describers/describers.h"

#include "describe/describe_object.h"
#include "describe/scope_text.h"
#include "host/host.h"

namespace vistamere {

// FIXME: each describer's own lines come with the database's classes.
void DescribeHatch(ScopeText& text, AcDbEntity* object) { DescribeParent(text, object, AcDbHatch::desc()); }
void DescribeBlockReference(ScopeText& text, AcDbEntity* object) { DescribeParent(text, object, AcDbBlockReference::desc()); }
// Raster images and tables live in modules of their own: found by name.
void DescribeRasterImage(ScopeText& text, AcDbEntity* object) { DescribeParent(text, object, ClassNamed("AcDbRasterImage")); }
void DescribeText(ScopeText& text, AcDbEntity* object) { DescribeParent(text, object, AcDbText::desc()); }
void DescribeAttributeDefinition(ScopeText& text, AcDbEntity* object) { DescribeParent(text, object, AcDbAttributeDefinition::desc()); }
void DescribeAttribute(ScopeText& text, AcDbEntity* object) { DescribeParent(text, object, AcDbAttribute::desc()); }
void DescribeViewport(ScopeText& text, AcDbEntity* object) { DescribeParent(text, object, AcDbViewport::desc()); }
void DescribeDimension(ScopeText& text, AcDbEntity* object) { DescribeParent(text, object, AcDbDimension::desc()); }
void DescribeTable(ScopeText& text, AcDbEntity* object) { DescribeParent(text, object, ClassNamed("AcDbTable")); }

}  // namespace vistamere
