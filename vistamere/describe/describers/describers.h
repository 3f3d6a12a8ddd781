// The built-in describers, one function per described class. Each starts
// with its parent's lines (the parent-first rule) and then adds its own.
#pragma once

class AcDbEntity;

namespace vistamere {

class ScopeText;

// Common object header.
void DescribeEntityHeader(ScopeText& text, AcDbEntity* object);

// Curves and planar geometry.
void DescribeCurve(ScopeText& text, AcDbEntity* object);
void DescribePoint(ScopeText& text, AcDbEntity* object);
void DescribeLine(ScopeText& text, AcDbEntity* object);
void DescribeCircle(ScopeText& text, AcDbEntity* object);
void DescribeArc(ScopeText& text, AcDbEntity* object);
void DescribePolyline(ScopeText& text, AcDbEntity* object);
void Describe2dPolyline(ScopeText& text, AcDbEntity* object);
void DescribeRegion(ScopeText& text, AcDbEntity* object);
void Describe3dSolid(ScopeText& text, AcDbEntity* object);

// Blocks, text, dimensions, viewports, images, hatches and tables.
void DescribeHatch(ScopeText& text, AcDbEntity* object);
void DescribeBlockReference(ScopeText& text, AcDbEntity* object);
void DescribeRasterImage(ScopeText& text, AcDbEntity* object);
void DescribeText(ScopeText& text, AcDbEntity* object);
void DescribeAttributeDefinition(ScopeText& text, AcDbEntity* object);
void DescribeAttribute(ScopeText& text, AcDbEntity* object);
void DescribeViewport(ScopeText& text, AcDbEntity* object);
void DescribeDimension(ScopeText& text, AcDbEntity* object);
void DescribeTable(ScopeText& text, AcDbEntity* object);

// Architectural and civil objects.
void DescribeAecEntity(ScopeText& text, AcDbEntity* object);
void DescribeAecWall(ScopeText& text, AcDbEntity* object);
void DescribeAecRoof(ScopeText& text, AcDbEntity* object);
void DescribeAecStair(ScopeText& text, AcDbEntity* object);
void DescribeAecRailing(ScopeText& text, AcDbEntity* object);
void DescribeAecOpening(ScopeText& text, AcDbEntity* object);
void DescribeAecOpenFiller(ScopeText& text, AcDbEntity* object);
void DescribeAecDoor(ScopeText& text, AcDbEntity* object);
void DescribeAecWindow(ScopeText& text, AcDbEntity* object);
void DescribeCivilPoint(ScopeText& text, AcDbEntity* object);

}  // namespace vistamere
