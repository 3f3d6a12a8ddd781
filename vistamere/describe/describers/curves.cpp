// Describers of points, curves, polylines, regions and 3D solids.
#include <cstring>
#include <memory>

#include "describe/describe_object.h"
#include "describe/describers/describer_support.h"
#include "describe/describers/describers.h"
#include "describe/display_texts.h"
#include "describe/scope_text.h"
#include "host/host.h"
#include "host/host_owners.h"

namespace vistamere {

namespace {

// Architectural curve objects report a length of exactly 1.0 when they have
// none to report; their class names start with this.
constexpr const char* kArchitecturalPrefix = "Aec";
// Must equal the number of characters in the prefix, because strncmp compares exactly this many:
// AecDbWall and AeccDbPoint both match, AcDbLine differs at its second letter.
constexpr std::size_t kArchitecturalPrefixLength = 3;

// Goes by the name of the object's run-time class, so it needs no declaration from the add-on
// modules. A missing class or class name counts as not architectural.
bool IsArchitectural(const AcDbEntity* object) {
  AcRxClass* cls = object->isA();
  return cls != nullptr && cls->name() != nullptr &&
         std::strncmp(cls->name(), kArchitecturalPrefix, kArchitecturalPrefixLength) == 0;
}

// " 1 Segment" or " N Segments". A polyline without vertices has none
// rather than minus one.
void AppendSegments(ScopeText& text, long segments) {
  if (segments < 0) segments = 0;
  // Zero takes the plural form too.
  if (segments == 1)
    text.Append(text.Body, Text(kTextOneSegment));
  else
    text.AppendFormat(text.Body, Text(kTextSegments), static_cast<int>(segments));
}

// The trailing comma leads into the segment count that both polyline describers append next.
void AppendClosedOrOpen(ScopeText& text, bool closed) {
  text.Append(text.Body, Text(closed ? kTextClosed : kTextOpen));
  text.Append(text.Body, Text(kTextComma));
}

}  // namespace

// The elevation is shown for a point whose normal is +Z and whose Z is at least the tolerance away
// from 0; otherwise the parent's lines stand alone.
void DescribePoint(ScopeText& text, AcDbEntity* object) {
  DescribeParent(text, object, AcDbPoint::desc());
  AcDbPoint* point = AcDbPoint::cast(object);
  if (point == nullptr) return;
  const AcGePoint3d position = point->position();
  if (point->normal() != AcGeVector3d::kZAxis) return;
  if (!IsZero(position.z)) text.AppendDistance(text.Body, Text(kTextElevation), position.z, -1);
}

// Adds length, area and elevation for curves in general. AcDbCurve is the base of lines, circles,
// arcs and polylines, so by the parent-first rule these lines come before the ones those
// describers add.
void DescribeCurve(ScopeText& text, AcDbEntity* object) {
  DescribeParent(text, object, AcDbCurve::desc());
  AcDbCurve* curve = AcDbCurve::cast(object);
  if (curve == nullptr) return;

  double length = 0.0;
  double endParam = 0.0;
  // The length is the distance along the curve at its end parameter. Without an end parameter
  // nothing is measured and length stays 0.
  if (curve->getEndParam(endParam) == Acad::eOk) curve->getDistAtParam(endParam, length);
  double area = 0.0;
  curve->getArea(area);

  // An ordinary curve always shows its length, 0 when it was not measured.
  if (!(IsArchitectural(curve) && length == 1.0))
    text.AppendDistance(text.Body, Text(kTextLength), length, -1);
  // The host also computes an area for an open curve, as if a straight line joined its ends, so
  // isClosed keeps that figure out of the text.
  if (!IsZero(area) && curve->isClosed()) text.AppendArea(text.Body, area);

  AcGePlane plane;
  AcDb::Planarity planarity = AcDb::kNonPlanar;
  if (curve->getPlane(plane, planarity) != Acad::eOk) return;
  // A planar curve has one plane, and with a +Z normal every point of that plane has the same Z,
  // so one point gives the elevation. A tilted plane has no single elevation.
  if (planarity == AcDb::kPlanar) {
    const double z = plane.pointOnPlane().z;
    if (plane.normal() == AcGeVector3d::kZAxis && !IsZero(z))
      text.AppendDistance(text.Body, Text(kTextElevation), z, -1);
  } else if (planarity == AcDb::kLinear) {
    // A straight curve lies in many planes, so the elevation comes from its ends instead. They
    // must have exactly the same Z: ends at 5 and 5 show 5, ends at 2 and 3 show nothing.
    AcGePoint3d start, end;
    if (curve->getStartPoint(start) == Acad::eOk && curve->getEndPoint(end) == Acad::eOk &&
        !IsZero(start.z) && start.z == end.z)
      text.AppendDistance(text.Body, Text(kTextElevation), start.z, -1);
  }
}

// Shows either one direction angle, for a line whose ends are level, or the three signed
// differences from start to end.
void DescribeLine(ScopeText& text, AcDbEntity* object) {
  DescribeParent(text, object, AcDbLine::desc());
  AcDbLine* line = AcDbLine::cast(object);
  if (line == nullptr) return;
  const AcGeVector3d delta = line->endPoint() - line->startPoint();
  if (IsZero(delta.z)) {
    // A horizontal line: its direction in the XY plane.
    double angle = 0.0;
    // An exact 0 in Y is handled apart from atan2, which would turn a negative zero with negative
    // X into -pi. A delta of (-2, 0) gives pi, and a line without length gives 0.
    if (delta.y != 0.0)
      angle = std::atan2(delta.y, delta.x);
    else if (delta.x < 0.0)
      angle = kPi;
    const bool surveyor = Aunits() == 4;
    text.AppendAngle(text.Body, Text(surveyor ? kTextBearing : kTextAngle), angle, -1);
    return;
  }
  text.AppendDistance(text.Body, Text(kTextDeltaX), delta.x, -1);
  text.AppendDistance(text.Body, Text(kTextDeltaY), delta.y, -1);
  text.AppendDistance(text.Body, Text(kTextDeltaZ), delta.z, -1);
}

void DescribeCircle(ScopeText& text, AcDbEntity* object) {
  DescribeParent(text, object, AcDbCircle::desc());
  AcDbCircle* circle = AcDbCircle::cast(object);
  if (circle == nullptr) return;
  text.AppendDistance(text.Body, Text(kTextDiameter), 2.0 * circle->radius(), -1);
}

void DescribeArc(ScopeText& text, AcDbEntity* object) {
  DescribeParent(text, object, AcDbArc::desc());
  AcDbArc* arc = AcDbArc::cast(object);
  if (arc == nullptr) return;
  text.AppendDistance(text.Body, Text(kTextRadius), arc->radius(), -1);
  double endAngle = arc->endAngle();
  // Brings the end past the start when the arc crosses the zero direction: from 350 to 10 degrees
  // becomes 370 - 350 = 20. Equal angles count as a full turn, which is why the test is <= and not
  // <.
  if (endAngle <= arc->startAngle()) endAngle += 2.0 * kPi;
  // Degrees, minutes and seconds under surveyor's units: an included angle
  // is never a bearing.
  const int unit = Aunits() == 4 ? 1 : -1;
  text.AppendIncludedAngle(text.Body, Text(kTextIncludedAngle), endAngle - arc->startAngle(), unit);
}

void DescribePolyline(ScopeText& text, AcDbEntity* object) {
  DescribeParent(text, object, AcDbPolyline::desc());
  AcDbPolyline* polyline = AcDbPolyline::cast(object);
  if (polyline == nullptr) return;
  const bool closed = polyline->isClosed();
  AppendClosedOrOpen(text, closed);
  const long vertices = polyline->numVerts();
  // The closing segment makes the difference: 4 vertices give 4 segments when closed and 3 when
  // open.
  AppendSegments(text, closed ? vertices : vertices - 1);
  double width = 0.0;
  // A failed call is taken to mean that the widths differ along the polyline. A constant width of
  // 0 adds no text.
  if (polyline->getConstantWidth(width) != Acad::eOk)
    text.Append(text.Body, Text(kTextVariableWidth));
  else if (width > kTolerance)
    text.AppendDistance(text.Body, Text(kTextConstantWidth), width, -1);
}

// The vertices here are database objects of their own, so they are walked and opened one by one
// both to count them and to learn whether the width is constant.
void Describe2dPolyline(ScopeText& text, AcDbEntity* object) {
  DescribeParent(text, object, AcDb2dPolyline::desc());
  AcDb2dPolyline* polyline = AcDb2dPolyline::cast(object);
  if (polyline == nullptr) return;
  const bool closed = polyline->isClosed();
  AppendClosedOrOpen(text, closed);

  // The caller owns the iterator that vertexIterator allocates.
  std::unique_ptr<AcDbObjectIterator> vertices(polyline->vertexIterator());
  if (vertices != nullptr) {
    long count = 0;
    bool variable = false;
    bool haveReference = false;
    double referenceWidth = 0.0;
    for (vertices->start(); !vertices->done(); vertices->step()) {
      // Counted before the vertex is opened, so one that fails to open still adds to the segments.
      // Once the width is known to vary, the loop goes on just to count.
      ++count;
      if (variable) continue;
      OpenedObject<AcDb2dVertex> vertex;
      if (acdbOpenObject(vertex.Receive(), vertices->objectId(), AcDb::kForRead) != Acad::eOk) continue;
      // The first vertex that opens sets the reference, and later widths are compared with it
      // rather than with their neighbour, so small differences cannot add up unnoticed. Start 0.5
      // and end 0.2 on that first vertex already make the width variable.
      if (!haveReference) {
        haveReference = true;
        referenceWidth = vertex->startWidth();
        variable = !IsEqual(vertex->endWidth(), referenceWidth);
      } else {
        variable = !IsEqual(vertex->startWidth(), referenceWidth) ||
                   !IsEqual(vertex->endWidth(), referenceWidth);
      }
    }
    vertices.reset();
    AppendSegments(text, closed ? count : count - 1);
    // When no vertex could be opened, the reference is still 0 and no width is shown.
    if (variable)
      text.Append(text.Body, Text(kTextVariableWidth));
    else if (referenceWidth > kTolerance)
      text.AppendDistance(text.Body, Text(kTextConstantWidth), referenceWidth, -1);
  }

  // A polyline that is neither curve-fitted nor splined gets no extra text.
  switch (polyline->polyType()) {
    case AcDb::k2dFitCurvePoly: text.Append(text.Body, Text(kTextCurveFit)); break;
    case AcDb::k2dQuadSplinePoly: text.Append(text.Body, Text(kTextQuadSpline)); break;
    case AcDb::k2dCubicSplinePoly: text.Append(text.Body, Text(kTextCubicSpline)); break;
    default: break;
  }
}

void DescribeRegion(ScopeText& text, AcDbEntity* object) {
  DescribeParent(text, object, AcDbRegion::desc());
  AcDbRegion* region = AcDbRegion::cast(object);
  if (region == nullptr) return;
  // Any area that is not exactly 0 counts, however small.
  double area = 0.0;
  // Unlike the curve area, this one is not held against the tolerance, and a negative area is
  // passed on with its sign.
  if (region->getArea(area) == Acad::eOk && std::fabs(area) > 0.0) text.AppendArea(text.Body, area);
  double perimeter = 0.0;
  if (region->getPerimeter(perimeter) == Acad::eOk)
    text.AppendDistance(text.Body, Text(kTextPerimeter), perimeter, -1);
}

// Volume and surface area come from separate host calls, so either can appear when the other
// fails.
void Describe3dSolid(ScopeText& text, AcDbEntity* object) {
  DescribeParent(text, object, AcDb3dSolid::desc());
  AcDb3dSolid* solid = AcDb3dSolid::cast(object);
  if (solid == nullptr) return;
  const int luprec = Luprec();
  // The host's modeller may print while it computes: start it on a fresh
  // line and give the prompt back afterwards.
  acutPrintf("%s", Text(kTextLineBreak));
  double volume = 0.0;
  AcGePoint3d centroid;
  // getMassProp fills all of these in one call, so they must be supplied although the volume alone
  // is used.
  double momInertia[3], prodInertia[3], prinMoments[3], radiiGyration[3];
  AcGeVector3d prinAxes[3];
  AcDbExtents extents;
  if (solid->getMassProp(volume, centroid, momInertia, prodInertia, prinMoments, prinAxes,
                         radiiGyration, extents) == Acad::eOk)
    text.AppendFormat(text.Body, Text(kTextVolume), luprec, volume);
  // Stands outside the condition so that the prompt comes back even when the mass properties fail.
  acedPostCommandPrompt();
  double area = 0.0;
  if (solid->getArea(area) == Acad::eOk) text.AppendFormat(text.Body, Text(kTextSurfaceArea), luprec, area);
}

}  // namespace vistamere
