// Describers of points, curves, polylines, regions and 3D solids.
#include "describe/describers/describers.h"

#include "describe/describe_object.h"
#include "describe/scope_text.h"
#include "host/host.h"

namespace vistamere {

// FIXME: each describer's own lines come with the database's geometry.
void DescribeCurve(ScopeText& text, AcDbEntity* object) { DescribeParent(text, object, AcDbCurve::desc()); }
void DescribePoint(ScopeText& text, AcDbEntity* object) { DescribeParent(text, object, AcDbPoint::desc()); }
void DescribeLine(ScopeText& text, AcDbEntity* object) { DescribeParent(text, object, AcDbLine::desc()); }
void DescribeCircle(ScopeText& text, AcDbEntity* object) { DescribeParent(text, object, AcDbCircle::desc()); }
void DescribeArc(ScopeText& text, AcDbEntity* object) { DescribeParent(text, object, AcDbArc::desc()); }
void DescribePolyline(ScopeText& text, AcDbEntity* object) { DescribeParent(text, object, AcDbPolyline::desc()); }
void Describe2dPolyline(ScopeText& text, AcDbEntity* object) { DescribeParent(text, object, AcDb2dPolyline::desc()); }
void DescribeRegion(ScopeText& text, AcDbEntity* object) { DescribeParent(text, object, AcDbRegion::desc()); }
void Describe3dSolid(ScopeText& text, AcDbEntity* object) { DescribeParent(text, object, AcDb3dSolid::desc()); }

}  // namespace vistamere
