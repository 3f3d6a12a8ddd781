// AcDbHatch: loops, their areas, the pattern, and the hatch's data list.
#include "cad/db/entities/hatch.h"

#include <cmath>
#include <strings.h>

#include <vector>

#include "cad/db/dxf_filer.h"
#include "cad/db/entities/polyline.h"
#include "cad/db/internal/ocs.h"
#include "cad/ge/circ_arc2d.h"
#include "cad/ge/composite_curve2d.h"
#include "cad/ge/ellip_arc2d.h"
#include "cad/ge/knot_vector.h"
#include "cad/ge/line_seg2d.h"
#include "cad/ge/nurb_curve2d.h"

// Keeps a hatch as boundary loops in the two-dimensional OCS of its normal, all at one elevation,
// with the pattern settings beside them. A loop's kPolyline flag decides its form: with it the
// vertices and bulges count, without it the typed edges. edge_of turns a caller's curves into
// stored edges and curve_of builds new curves from them, on which getLoopAt, the area of edge
// loops and the outline rest. DXF input is first read whole into a queue and then taken group by
// group, so the loop order in dxfOutFields and in read_loop must agree.
ACRX_DXF_DEFINE_MEMBERS(AcDbHatch, AcDbEntity, "HATCH", "")

using namespace standin::internal;

AcDbHatch::AcDbHatch() = default;
AcDbHatch::~AcDbHatch() = default;

// Defines a setter for a field that takes its value unchecked; setters with a range to keep are
// written out below.
#define HATCH_SETTER(NAME, FIELD, TYPE)                 \
  Acad::ErrorStatus AcDbHatch::NAME(TYPE value) {       \
    if (!isWriteEnabled()) return Acad::eNotOpenForWrite; \
    FIELD = value;                                      \
    return Acad::eOk;                                   \
  }
HATCH_SETTER(setPatternAngle, m_patternAngle, double)
HATCH_SETTER(setPatternDouble, m_patternDouble, bool)
HATCH_SETTER(setHatchStyle, m_style, HatchStyle)
HATCH_SETTER(setAssociative, m_associative, bool)
HATCH_SETTER(setElevation, m_elevation, double)

Acad::ErrorStatus AcDbHatch::setPattern(HatchPatternType patType, const ACHAR* patName) {
  // The solid flag follows the name, whatever its case: "Solid" sets it and a later call with
  // another name clears it. dxfOutFields leaves out angle, scale and doubling while it is set.
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (patName == nullptr) return Acad::eInvalidInput;
  m_patternType = patType;
  m_patternName = patName;
  m_solid = strcasecmp(patName, "SOLID") == 0;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbHatch::setPatternScale(double scale) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  // Written as a negated comparison so that NaN, for which each comparison is false, is refused
  // along with zero and negative values.
  if (!(scale > 0.0)) return Acad::eInvalidInput;
  m_patternScale = scale;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbHatch::setPatternSpace(double space) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (!(space > 0.0)) return Acad::eInvalidInput;
  m_patternSpace = space;
  return Acad::eOk;
}
// Stores a unit vector; a zero vector has no direction to take. Loop points and elevation are OCS
// values and are not recalculated, so a new normal moves the hatch in world space.
Acad::ErrorStatus AcDbHatch::setNormal(const AcGeVector3d& normal) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (normal.isZeroLength()) return Acad::eInvalidInput;
  m_normal = normal.normal();
  return Acad::eOk;
}

Adesk::Int32 AcDbHatch::loopTypeAt(int loopIndex) const {
  // An index out of range gives 0, the same answer as a loop whose type has no flag set; callers
  // that must tell them apart compare with numLoops() first.
  if (loopIndex < 0 || loopIndex >= numLoops()) return 0;
  return m_loops[static_cast<std::size_t>(loopIndex)].type;
}

namespace {

// Builds a new curve for an edge, and whoever receives it must delete it. An edge type outside the
// four cases gives nullptr.
AcGeCurve2d* curve_of(const AcDbHatch::Edge& e) {
  switch (e.type) {
    case AcDbHatch::kLine:
      return new AcGeLineSeg2d(e.start, e.end);
    case AcDbHatch::kCirArc:
      // Angles count from majorAxis, which for a circular arc is just a reference direction; a
      // zero vector there stands for the X axis. The last argument asks for clockwise, hence the
      // negation.
      return new AcGeCircArc2d(e.center, e.radius, e.startAngle, e.endAngle,
                               e.majorAxis.isZeroLength() ? AcGeVector2d::kXAxis : e.majorAxis,
                               !e.counterClockwise);
    // The length of majorAxis is the major radius, so it must not be zero here. With majorAxis (4,
    // 0) and ratio 0.5 the radii are 4 and 2. The minor axis is the major one turned by a quarter,
    // to (0, 1) when counterclockwise and (0, -1) when clockwise, and this is how the direction
    // reaches the curve.
    case AcDbHatch::kEllArc: {
      const double major = e.majorAxis.length();
      const AcGeVector2d unit = e.majorAxis / major;
      const AcGeVector2d minor = e.counterClockwise ? unit.perpVector() : -unit.perpVector();
      return new AcGeEllipArc2d(e.center, unit, minor, major, major * e.ratio, e.startAngle, e.endAngle);
    }
    case AcDbHatch::kSpline: {
      AcGePoint2dArray points;
      for (const AcGePoint2d& p : e.controlPoints) points.append(p);
      AcGeDoubleArray knots;
      for (double k : e.knots) knots.append(k);
      if (e.rational) {
        AcGeDoubleArray weights;
        for (double w : e.weights) weights.append(w);
        return new AcGeNurbCurve2d(e.degree, AcGeKnotVector(knots), points, weights, e.periodic);
      }
      return new AcGeNurbCurve2d(e.degree, AcGeKnotVector(knots), points, e.periodic);
    }
  }
  return nullptr;
}

// Fills an edge from a caller's curve. The stated type has to match the curve's own type() before
// the static_cast, since the pointer arrived as void* and the cast itself checks nothing. On false
// the edge may be partly filled, and appendLoop then drops it.
bool edge_of(const AcGeCurve2d* curve, int type, AcDbHatch::Edge& e) {
  e.type = static_cast<AcDbHatch::HatchEdgeType>(type);
  switch (type) {
    case AcDbHatch::kLine: {
      if (curve->type() != AcGe::kLineSeg2d) return false;
      auto* line = static_cast<const AcGeLineSeg2d*>(curve);
      e.start = line->startPoint();
      e.end = line->endPoint();
      return true;
    }
    case AcDbHatch::kCirArc: {
      if (curve->type() != AcGe::kCircArc2d) return false;
      auto* arc = static_cast<const AcGeCircArc2d*>(curve);
      e.center = arc->center();
      e.radius = arc->radius();
      e.startAngle = arc->startAng();
      e.endAngle = arc->endAng();
      e.majorAxis = arc->refVec();
      e.counterClockwise = !arc->isClockWise();
      return e.radius > 0.0;
    }
    case AcDbHatch::kEllArc: {
      if (curve->type() != AcGe::kEllipArc2d) return false;
      auto* arc = static_cast<const AcGeEllipArc2d*>(curve);
      e.center = arc->center();
      // The major radius is folded into the vector's length, the form curve_of and DXF group 11
      // use. Unit axis (1, 0) with radii 4 and 2 is stored as majorAxis (4, 0) and ratio 0.5.
      e.majorAxis = arc->majorAxis() * arc->majorRadius();
      e.ratio = arc->minorRadius() / arc->majorRadius();
      e.startAngle = arc->startAng();
      e.endAngle = arc->endAng();
      e.counterClockwise = !arc->isClockWise();
      return arc->majorRadius() > 0.0;
    }
    case AcDbHatch::kSpline: {
      if (curve->type() != AcGe::kNurbCurve2d) return false;
      auto* spline = static_cast<const AcGeNurbCurve2d*>(curve);
      e.degree = spline->degree();
      e.rational = spline->isRational();
      double period = 0.0;
      e.periodic = spline->isPeriodic(period);
      const AcGeKnotVector knots = spline->knots();
      for (int i = 0; i < knots.length(); ++i) e.knots.push_back(knots[i]);
      AcGePoint2dArray points;
      spline->getControlPoints(points);
      for (const AcGePoint2d& p : points) e.controlPoints.push_back(p);
      if (e.rational) {
        AcGeDoubleArray weights;
        spline->getWeights(weights);
        for (double w : weights) e.weights.push_back(w);
      }
      return !e.controlPoints.empty();
    }
    default:
      return false;
  }
}

}  // namespace

// Hands out one new curve per segment or edge, with its type at the same position in edgeTypes;
// the caller must delete the curves, as standinOutline does. Polyline loops are broken into lines
// and arcs, so callers see both loop forms alike. A bad index returns before the output arguments
// are touched.
Acad::ErrorStatus AcDbHatch::getLoopAt(int loopIndex, Adesk::Int32& loopType, AcGeVoidPointerArray& edgePtrs,
                                       AcGeIntArray& edgeTypes) const {
  if (loopIndex < 0 || loopIndex >= numLoops()) return Acad::eInvalidIndex;
  const Loop& loop = m_loops[static_cast<std::size_t>(loopIndex)];
  AcGeVoidPointerArray curves;
  AcGeIntArray types;
  if ((loop.type & kPolyline) != 0) {
    const std::size_t n = loop.vertices.size();
    // A closed loop of four vertices has four segments, the last from vertex 3 back to 0 through
    // the modulo below; an open one has three. The test for zero keeps n - 1 from wrapping round
    // in unsigned arithmetic.
    const std::size_t segments = loop.closed ? n : (n > 0 ? n - 1 : 0);
    for (std::size_t i = 0; i < segments; ++i) {
      const AcGePoint2d& a = loop.vertices[i];
      const AcGePoint2d& b = loop.vertices[(i + 1) % n];
      const double bulge = loop.bulges.size() == n ? loop.bulges[i] : 0.0;
      // A bulge of zero is a straight segment. Other values describe an arc between the two
      // vertices, positive for counterclockwise.
      if (bulge == 0.0) {
        curves.append(new AcGeLineSeg2d(a, b));
        types.append(kLine);
      } else {
        curves.append(new AcGeCircArc2d(a, b, bulge, Adesk::kTrue));
        types.append(kCirArc);
      }
    }
  } else {
    for (const Edge& e : loop.edges) {
      curves.append(curve_of(e));
      types.append(e.type);
    }
  }
  loopType = loop.type;
  edgePtrs = curves;
  edgeTypes = types;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::getLoopAt(int loopIndex, Adesk::Int32& loopType, AcGePoint2dArray& vertices,
                                       AcGeDoubleArray& bulges) const {
  if (loopIndex < 0 || loopIndex >= numLoops()) return Acad::eInvalidIndex;
  const Loop& loop = m_loops[static_cast<std::size_t>(loopIndex)];
  // Edge loops have no vertex form, so they are refused here and need the overload that returns
  // curves. The bulges come back empty when the loop was stored without them.
  if ((loop.type & kPolyline) == 0) return Acad::eInvalidInput;
  AcGePoint2dArray points;
  AcGeDoubleArray values;
  for (const AcGePoint2d& p : loop.vertices) points.append(p);
  for (double b : loop.bulges) values.append(b);
  loopType = loop.type;
  vertices = points;
  bulges = values;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::appendLoop(Adesk::Int32 loopType, const AcGeVoidPointerArray& edgePtrs,
                                        const AcGeIntArray& edgeTypes) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (edgePtrs.length() != edgeTypes.length() || edgePtrs.isEmpty()) return Acad::eInvalidInput;
  Loop loop;
  // The flag is cleared because it selects the storage read later: left set, the loop would be
  // taken as a polyline with no vertices. The polyline overload sets it for the same reason.
  loop.type = loopType & ~kPolyline;
  for (int i = 0; i < edgePtrs.length(); ++i) {
    const auto* curve = static_cast<const AcGeCurve2d*>(edgePtrs[i]);
    if (curve == nullptr) return Acad::eInvalidInput;
    Edge e;
    if (!edge_of(curve, edgeTypes[i], e)) return Acad::eInvalidInput;
    loop.edges.push_back(std::move(e));
  }
  // The edges must meet end to end (the last back to the first).
  for (int i = 0; i < edgePtrs.length(); ++i) {
    // Order and direction both count: a curve given backwards fails even if it touches its
    // neighbours. A single edge is compared with itself through the modulo, so a full circle
    // passes and a lone open arc does not. The loop is added to m_loops after this check, so a
    // refusal leaves the hatch unchanged.
    const auto* a = static_cast<const AcGeCurve2d*>(edgePtrs[i]);
    const auto* b = static_cast<const AcGeCurve2d*>(edgePtrs[(i + 1) % edgePtrs.length()]);
    if (a->endPoint().distanceTo(b->startPoint()) > 1e-6) return Acad::eInvalidInput;
  }
  m_loops.push_back(std::move(loop));
  return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::appendLoop(Adesk::Int32 loopType, const AcGePoint2dArray& vertices,
                                        const AcGeDoubleArray& bulges) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (vertices.length() < 2) return Acad::eInvalidInput;
  // Bulges are either absent or one per vertex. dxfOutFields relies on this when it indexes bulges
  // by vertex number.
  if (!bulges.isEmpty() && bulges.length() != vertices.length()) return Acad::eInvalidInput;
  Loop loop;
  loop.type = loopType | kPolyline;
  for (const AcGePoint2d& p : vertices) loop.vertices.push_back(p);
  for (double b : bulges) loop.bulges.push_back(b);
  m_loops.push_back(std::move(loop));
  return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::removeLoopAt(int loopIndex) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (loopIndex < 0 || loopIndex >= numLoops()) return Acad::eInvalidIndex;
  m_loops.erase(m_loops.begin() + loopIndex);
  return Acad::eOk;
}

namespace {
// Unsigned area of one loop. getArea picks the sign from the loop's flags, so the direction in
// which the boundary runs must not show in the result.
double loop_area(const AcDbHatch::Loop& loop) {
  if ((loop.type & AcDbHatch::kPolyline) != 0) {
    AcDbPolyline outline;
    for (std::size_t i = 0; i < loop.vertices.size(); ++i)
      outline.addVertexAt(static_cast<unsigned int>(i), loop.vertices[i],
                          loop.bulges.size() == loop.vertices.size() ? loop.bulges[i] : 0.0);
    // A boundary encloses its area even if the loop is marked open, so the temporary polyline is
    // closed regardless of loop.closed.
    outline.setClosed(true);
    double area = 0.0;
    outline.getArea(area);
    return area;
  }
  AcGeVoidPointerArray curves;
  for (const AcDbHatch::Edge& e : loop.edges) curves.append(curve_of(e));
  AcGeCompositeCurve2d composite(curves);
  for (void* c : curves) delete static_cast<AcGeCurve2d*>(c);
  AcGeInterval range(1e-12);
  composite.getInterval(range);
  double area = 0.0;
  // When the curves yield no area the loop counts as 0 and the total still covers the others.
  if (!composite.area(range.lowerBound(), range.upperBound(), area)) return 0.0;
  return std::fabs(area);
}
}  // namespace

Acad::ErrorStatus AcDbHatch::getArea(double& area) const {
  double total = 0.0;
  for (const Loop& loop : m_loops) {
    const double a = loop_area(loop);
    // With several loops the external ones add and the rest are holes: an external loop of 10 with
    // an inner one of 3 gives 7. A lone loop counts in full whether or not it is flagged external.
    total += (m_loops.size() < 2 || (loop.type & kExternal) != 0) ? a : -a;
  }
  area = std::fabs(total);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const {
  // The plane passes through the OCS point at the hatch's elevation. With a Z normal and elevation
  // 5 its origin is (0, 0, 5).
  plane = AcGePlane(ocs_to_world(AcGePoint3d(0.0, 0.0, m_elevation), m_normal), m_normal);
  planarity = AcDb::kPlanar;
  return Acad::eOk;
}

void AcDbHatch::standinOutline(standin::EntityOutline& outline) const {
  for (int i = 0; i < numLoops(); ++i) {
    Adesk::Int32 type = 0;
    AcGeVoidPointerArray curves;
    AcGeIntArray types;
    if (getLoopAt(i, type, curves, types) != Acad::eOk) continue;
    std::vector<AcGePoint3d> points;
    // All curves of a loop run into one path, in loop order. Lines need just their two ends, other
    // curves are approximated by 33 samples. Points are lifted to the elevation before going to
    // world, and each curve is deleted here because getLoopAt handed over ownership.
    for (void* c : curves) {
      auto* curve = static_cast<AcGeCurve2d*>(c);
      AcGePoint2dArray samples;
      curve->getSamplePoints(curve->type() == AcGe::kLineSeg2d ? 2 : 33, samples);
      for (const AcGePoint2d& p : samples) points.push_back(ocs_to_world(AcGePoint3d(p.x, p.y, m_elevation), m_normal));
      delete curve;
    }
    outline.addPath(std::move(points), true, true);
  }
}

Acad::ErrorStatus AcDbHatch::getGeomExtents(AcDbExtents& extents) const { return AcDbEntity::getGeomExtents(extents); }

Acad::ErrorStatus AcDbHatch::transformBy(const AcGeMatrix3d& xform) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  // Arcs stay arcs only under similarities.
  if (!is_uniform(xform)) return Acad::eInvalidInput;
  AcGeVector3d n = m_normal;
  n.transformBy(xform);
  if (n.isZeroLength()) return Acad::eInvalidInput;
  const AcGeVector3d newNormal = n.normal();
  // Old OCS to world, the transformation, world to the new OCS: the hatch's
  // plane onto its new plane, a similarity within it.
  const AcGeMatrix3d toNew = AcGeMatrix3d::worldToPlane(newNormal) * xform * AcGeMatrix3d::planeToWorld(m_normal);
  // Points of the hatch's plane share one z after toNew as well, so the image of the origin gives
  // the new elevation for all. Moving a Z-normal hatch at elevation 2 up by 3 gives 5.
  const double elevation = (toNew * AcGePoint3d(0.0, 0.0, m_elevation)).z;
  // Reads m_elevation, the old value, so the member may be replaced only after the loops have been
  // moved.
  auto point = [&](const AcGePoint2d& p) {
    const AcGePoint3d q = toNew * AcGePoint3d(p.x, p.y, m_elevation);
    return AcGePoint2d(q.x, q.y);
  };
  // Directions are transformed without the translation, which would otherwise shift an axis as if
  // it were a point.
  auto vector = [&](const AcGeVector2d& v) {
    AcGeVector3d w(v.x, v.y, 0.0);
    w.transformBy(toNew);
    return AcGeVector2d(w.x, w.y);
  };
  const double scale = uniform_scale(xform);
  // The turn is measured in the plane's own axes, not in world, since the OCS axes themselves can
  // change with the normal. For a quarter turn about Z with scale 2 the X axis becomes (0, 2),
  // divided by the scale (0, 1), and atan2 gives 90 degrees.
  const AcGeVector2d xAxis = vector(AcGeVector2d::kXAxis) / scale;
  const AcGeVector2d yAxis = vector(AcGeVector2d::kYAxis) / scale;
  const double turn = std::atan2(xAxis.y, xAxis.x);
  // A reflection turns every arc the other way.
  const bool mirrored = xAxis.x * yAxis.y - xAxis.y * yAxis.x < 0.0;
  // The work is done on a copy, so m_loops goes from the old geometry to the new in one step at
  // the end.
  std::vector<Loop> loops = m_loops;
  for (Loop& loop : loops) {
    for (AcGePoint2d& p : loop.vertices) p = point(p);
    // A bulge is the tangent of a quarter of the arc's angle, so scaling leaves it alone and a
    // reflection just changes its sign: 1 stays a half circle at any size.
    if (mirrored)
      for (double& b : loop.bulges) b = -b;
    for (Edge& e : loop.edges) {
      e.start = point(e.start);
      e.end = point(e.end);
      e.center = point(e.center);
      e.radius *= scale;
      // A zero reference direction means the X axis to curve_of. It has to be made explicit before
      // the turn, or the arc would still count its angles from the unturned X axis.
      if (e.type == kCirArc && e.majorAxis.isZeroLength()) e.majorAxis = AcGeVector2d::kXAxis;
      // An arc's reference direction stays a unit vector because its size is in radius. An ellipse
      // keeps the scaled length, which is its major radius; its ratio does not change under a
      // similarity. Start and end angles stay as they are, being relative to this axis.
      e.majorAxis = e.type == kCirArc ? vector(e.majorAxis).normal() : vector(e.majorAxis);
      if (mirrored) e.counterClockwise = !e.counterClockwise;
      for (AcGePoint2d& p : e.controlPoints) p = point(p);
    }
  }
  m_loops = std::move(loops);
  // A reflection reverses the sense in which angles grow. Mirroring a Z-normal hatch in x gives a
  // turn of 180 degrees, and a pattern at 30 degrees ends at 150.
  m_patternAngle = mirrored ? turn - m_patternAngle : turn + m_patternAngle;
  m_patternScale *= scale;
  m_patternSpace *= scale;
  m_elevation = elevation;
  m_normal = newNormal;
  return Acad::eOk;
}

// Writes header, loops and pattern in the order dxfInFields expects. The same codes return with
// other meanings, such as 10 for elevation, vertices, centers and control points, so a group is
// understood by its position and must not be moved.
Acad::ErrorStatus AcDbHatch::dxfOutFields(AcDbDxfFiler* filer) const {
  AcDbEntity::dxfOutFields(filer);
  filer->writeSubclassMarker("AcDbHatch");
  filer->writePoint3d(10, AcGePoint3d(0.0, 0.0, m_elevation));
  filer->writeVector3d(210, m_normal);
  filer->writeString(2, m_patternName);
  filer->writeInt16(70, m_solid ? 1 : 0);
  filer->writeInt16(71, m_associative ? 1 : 0);
  filer->writeInt32(91, static_cast<Adesk::Int32>(m_loops.size()));
  for (const Loop& loop : m_loops) {
    filer->writeInt32(92, loop.type);
    if ((loop.type & kPolyline) != 0) {
      // Group 72 tells the reader whether a 42 follows each vertex. It depends on the whole list,
      // so zero bulges are written too when the loop has any.
      filer->writeInt16(72, loop.bulges.empty() ? 0 : 1);
      filer->writeInt16(73, loop.closed ? 1 : 0);
      filer->writeInt32(93, static_cast<Adesk::Int32>(loop.vertices.size()));
      for (std::size_t i = 0; i < loop.vertices.size(); ++i) {
        filer->writePoint2d(10, loop.vertices[i]);
        if (!loop.bulges.empty()) filer->writeDouble(42, loop.bulges[i]);
      }
    } else {
      filer->writeInt32(93, static_cast<Adesk::Int32>(loop.edges.size()));
      for (const Edge& e : loop.edges) {
        filer->writeInt16(72, static_cast<Adesk::Int16>(e.type));
        switch (e.type) {
          case kLine:
            filer->writePoint2d(10, e.start);
            filer->writePoint2d(11, e.end);
            break;
          case kCirArc:
            filer->writePoint2d(10, e.center);
            filer->writeDouble(40, e.radius);
            filer->writeAngle(50, e.startAngle);
            filer->writeAngle(51, e.endAngle);
            filer->writeInt16(73, e.counterClockwise ? 1 : 0);
            break;
          case kEllArc:
            filer->writePoint2d(10, e.center);
            filer->writePoint2d(11, AcGePoint2d(e.majorAxis.x, e.majorAxis.y));
            filer->writeDouble(40, e.ratio);
            filer->writeAngle(50, e.startAngle);
            filer->writeAngle(51, e.endAngle);
            filer->writeInt16(73, e.counterClockwise ? 1 : 0);
            break;
          case kSpline:
            filer->writeInt32(94, e.degree);
            filer->writeInt16(73, e.rational ? 1 : 0);
            filer->writeInt16(74, e.periodic ? 1 : 0);
            filer->writeInt32(95, static_cast<Adesk::Int32>(e.knots.size()));
            filer->writeInt32(96, static_cast<Adesk::Int32>(e.controlPoints.size()));
            // Knots come first as one run, then each control point with its weight right behind
            // it; read_edge takes them in just this order.
            for (double k : e.knots) filer->writeDouble(40, k);
            for (std::size_t i = 0; i < e.controlPoints.size(); ++i) {
              filer->writePoint2d(10, e.controlPoints[i]);
              if (e.rational && i < e.weights.size()) filer->writeDouble(42, e.weights[i]);
            }
            break;
        }
      }
    }
    // Each loop ends with a source count of zero. After a closing spline edge, read_loop
    // recognises it as such by the group that follows, which is then the next loop's 92 or the
    // style's 75.
    filer->writeInt32(97, 0);
  }
  filer->writeInt16(75, static_cast<Adesk::Int16>(m_style));
  filer->writeInt16(76, static_cast<Adesk::Int16>(m_patternType));
  // A solid fill has no pattern to place, so these groups are left out for it.
  if (!m_solid) {
    filer->writeAngle(52, m_patternAngle);
    filer->writeDouble(41, m_patternScale);
    filer->writeInt16(77, m_patternDouble ? 1 : 0);
  }
  return filer->writeInt32(98, 0);
}

namespace {

bool finite2(const AcGePoint2d& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// An edge the geometry library can build: finite values, a real radius or
// axis, and a spline whose knots, points and weights agree.
bool is_sound(const AcDbHatch::Edge& e) {
  switch (e.type) {
    case AcDbHatch::kLine:
      return finite2(e.start) && finite2(e.end);
    case AcDbHatch::kCirArc:
      return finite2(e.center) && e.radius > 0.0 && std::isfinite(e.radius) && std::isfinite(e.startAngle) &&
             std::isfinite(e.endAngle);
    case AcDbHatch::kEllArc:
      return finite2(e.center) && !e.majorAxis.isZeroLength() && std::isfinite(e.majorAxis.x) &&
             std::isfinite(e.majorAxis.y) && e.ratio > 0.0 && e.ratio <= 1.0 && std::isfinite(e.startAngle) &&
             std::isfinite(e.endAngle);
    case AcDbHatch::kSpline: {
      const std::size_t n = e.controlPoints.size();
      // A spline of degree d needs at least d + 1 control points, and its knots number points plus
      // degree plus one: a cubic with 4 points has 8 knots.
      if (e.degree < 1 || e.degree > 11 || n < static_cast<std::size_t>(e.degree) + 1) return false;
      if (e.knots.size() != n + static_cast<std::size_t>(e.degree) + 1) return false;
      for (std::size_t i = 0; i < e.knots.size(); ++i)
        if (!std::isfinite(e.knots[i]) || (i > 0 && e.knots[i] < e.knots[i - 1])) return false;
      // Knots may repeat but not fall, and the whole run must span something: 0 0 0 0 1 1 1 1
      // passes, while eight equal knots leave no parameter range.
      if (!(e.knots.back() > e.knots.front())) return false;
      for (const AcGePoint2d& p : e.controlPoints)
        if (!finite2(p)) return false;
      if (e.rational) {
        if (e.weights.size() != n) return false;
        for (double w : e.weights)
          if (!(w > 0.0) || !std::isfinite(w)) return false;
      }
      return true;
    }
  }
  return false;
}

// The groups of the AcDbHatch level, read ahead: loops are sequences whose
// meaning depends on the groups before them.
class Groups {
 public:
  // Takes every group until the filer reports anything but eOk. Having them all in memory is what
  // allows peekAt to look ahead and take_count to compare a count with what is left.
  explicit Groups(AcDbDxfFiler* filer) {
    resbuf rb;
    while (filer->readResBuf(&rb) == Acad::eOk) m_items.push_back(rb);
  }
  bool done() const { return m_next >= m_items.size(); }
  // The next group's code, 0 when there is none.
  int peek() const { return peekAt(0); }
  // Looks past the next group without consuming anything. Past the end it gives 0, which matches
  // none of the codes the reader tests for.
  int peekAt(std::size_t ahead) const {
    return m_next + ahead < m_items.size() ? m_items[m_next + ahead].restype : 0;
  }
  // The next group when it has that code.
  const resbuf* take(int code) {
    // A different code returns nullptr and stays in place, so optional groups can simply be tried.
    // The pointer remains valid over later calls because the list no longer changes after
    // construction; read_loop holds on to its bulge flag that way.
    if (peek() != code) return nullptr;
    return &m_items[m_next++];
  }
  std::size_t remaining() const { return m_items.size() - m_next; }

 private:
  std::vector<resbuf> m_items;
  std::size_t m_next = 0;
};

AcGePoint2d point2(const resbuf& rb) { return AcGePoint2d(rb.resval.rpoint[0], rb.resval.rpoint[1]); }
constexpr double kRadiansPerDegree = 0.017453292519943295769;

// A count that the groups left can hold; anything else is bad input.
bool take_count(Groups& g, int code, std::size_t perItem, long& count) {
  const resbuf* rb = g.take(code);
  if (rb == nullptr) return false;
  count = code >= 90 && code <= 99 ? rb->resval.rlong : rb->resval.rint;
  // perItem is the least number of groups one item takes. A count of 1000 with 10 groups left is
  // refused here, before any loop starts to run on it.
  return count >= 0 && static_cast<std::size_t>(count) * perItem <= g.remaining();
}

// Takes the groups of one edge in fixed order and fails at the first one missing. It checks
// presence, not values; read_loop passes the result to is_sound for those.
bool read_edge(Groups& g, AcDbHatch::Edge& e) {
  const resbuf* type = g.take(72);
  if (type == nullptr) return false;
  e.type = static_cast<AcDbHatch::HatchEdgeType>(type->resval.rint);
  const resbuf* rb = nullptr;
  switch (type->resval.rint) {
    case AcDbHatch::kLine:
      if ((rb = g.take(10)) == nullptr) return false;
      e.start = point2(*rb);
      if ((rb = g.take(11)) == nullptr) return false;
      e.end = point2(*rb);
      return true;
    case AcDbHatch::kCirArc:
    case AcDbHatch::kEllArc: {
      // Arcs and ellipses differ in two places: an ellipse has group 11 for its major axis, and
      // its group 40 is the axis ratio instead of a radius.
      const bool elliptical = type->resval.rint == AcDbHatch::kEllArc;
      if ((rb = g.take(10)) == nullptr) return false;
      e.center = point2(*rb);
      if (elliptical) {
        if ((rb = g.take(11)) == nullptr) return false;
        e.majorAxis.set(rb->resval.rpoint[0], rb->resval.rpoint[1]);
      }
      if ((rb = g.take(40)) == nullptr) return false;
      (elliptical ? e.ratio : e.radius) = rb->resval.rreal;
      if ((rb = g.take(50)) == nullptr) return false;
      // DXF angles are in degrees, the stored ones in radians: 180 becomes about 3.14159.
      e.startAngle = rb->resval.rreal * kRadiansPerDegree;
      if ((rb = g.take(51)) == nullptr) return false;
      e.endAngle = rb->resval.rreal * kRadiansPerDegree;
      if ((rb = g.take(73)) == nullptr) return false;
      e.counterClockwise = rb->resval.rint != 0;
      return true;
    }
    case AcDbHatch::kSpline: {
      if ((rb = g.take(94)) == nullptr) return false;
      e.degree = static_cast<int>(rb->resval.rlong);
      if ((rb = g.take(73)) == nullptr) return false;
      e.rational = rb->resval.rint != 0;
      if ((rb = g.take(74)) == nullptr) return false;
      e.periodic = rb->resval.rint != 0;
      long knots = 0, points = 0;
      // The counts are limited by the groups left, not compared with each other; whether knots fit
      // points and degree is decided in is_sound.
      if (!take_count(g, 95, 1, knots) || !take_count(g, 96, 1, points)) return false;
      for (long i = 0; i < knots; ++i) {
        if ((rb = g.take(40)) == nullptr) return false;
        e.knots.push_back(rb->resval.rreal);
      }
      for (long i = 0; i < points; ++i) {
        if ((rb = g.take(10)) == nullptr) return false;
        e.controlPoints.push_back(point2(*rb));
        if (e.rational) {
          if ((rb = g.take(42)) == nullptr) return false;
          e.weights.push_back(rb->resval.rreal);
        }
      }
      return true;
    }
    default:
      return false;
  }
}

// One loop and the source-object groups after it (97, 330...).
bool read_loop(Groups& g, AcDbHatch::Loop& loop) {
  const resbuf* type = g.take(92);
  if (type == nullptr) return false;
  loop.type = type->resval.rlong;
  long count = 0;
  if ((loop.type & AcDbHatch::kPolyline) != 0) {
    const resbuf* hasBulge = g.take(72);
    const resbuf* closed = g.take(73);
    // All three groups are required, in this order. The vertex count may still be too small, which
    // is tested once the vertices are read.
    if (hasBulge == nullptr || closed == nullptr || !take_count(g, 93, 1, count)) return false;
    loop.closed = closed->resval.rint != 0;
    for (long i = 0; i < count; ++i) {
      const resbuf* rb = g.take(10);
      if (rb == nullptr || !finite2(point2(*rb))) return false;
      loop.vertices.push_back(point2(*rb));
      if (hasBulge->resval.rint != 0) {
        const resbuf* bulge = g.take(42);
        if (bulge == nullptr || !std::isfinite(bulge->resval.rreal)) return false;
        loop.bulges.push_back(bulge->resval.rreal);
      }
    }
    if (loop.vertices.size() < 2) return false;
  } else {
    if (!take_count(g, 93, 1, count) || count == 0) return false;
    for (long i = 0; i < count; ++i) {
      AcDbHatch::Edge e;
      if (!read_edge(g, e) || !is_sound(e)) return false;
      // Later releases follow a spline edge with its fit data: 97, the fit
      // points (11) and end tangents (12, 13). A 97 after the loop's last
      // edge with none of these behind it is the loop's source count.
      if (e.type == AcDbHatch::kSpline && g.peek() == 97) {
        // Two counts in a row, 97 and again 97, mean that the first is an empty fit count and the
        // second the loop's sources. Between two edges a 97 can belong only to the spline just
        // read. On the last edge a 97 followed by 330, 92 or 75 is left for the source count
        // below.
        const int after = g.peekAt(1);
        if (after == 11 || after == 12 || after == 97 || i + 1 < count) {
          long fit = 0;
          if (!take_count(g, 97, 1, fit)) return false;
          for (long f = 0; f < fit; ++f)
            if (g.take(11) == nullptr) return false;
          // The end tangents are optional and their values are dropped like the fit points; the
          // results of take are ignored on purpose, since a missing group consumes nothing.
          g.take(12);
          g.take(13);
        }
      }
      loop.edges.push_back(std::move(e));
    }
  }
  long sources = 0;
  // The source handles are stepped over and not kept. They must still be consumed, or the next
  // loop would not find its 92 at the front.
  if (g.peek() == 97) {
    if (!take_count(g, 97, 1, sources)) return false;
    for (long i = 0; i < sources; ++i)
      if (g.take(330) == nullptr) return false;
  }
  return true;
}

}  // namespace

// Adds a finished loop after the same value checks DXF input makes on edges. Write access and
// edges meeting end to end are not tested here, so the caller has to see to both. A refused loop
// leaves m_loops unchanged.
bool AcDbHatch::standinAppendLoop(Loop loop) {
  if ((loop.type & kPolyline) != 0) {
    if (loop.vertices.size() < 2 || (!loop.bulges.empty() && loop.bulges.size() != loop.vertices.size()))
      return false;
  } else {
    if (loop.edges.empty()) return false;
    for (const Edge& e : loop.edges)
      if (!is_sound(e)) return false;
  }
  m_loops.push_back(std::move(loop));
  return true;
}

Acad::ErrorStatus AcDbHatch::dxfInFields(AcDbDxfFiler* filer) {
  if (Acad::ErrorStatus es = AcDbEntity::dxfInFields(filer); es != Acad::eOk) return es;
  if (!filer->atSubclassData("AcDbHatch")) return Acad::eBadDxfSequence;
  Groups g(filer);
  std::vector<Loop> loops;
  bool solid = false;
  // Without a group 2 the hatch is taken as solid, because the name is compared again at the end.
  std::string pattern = "SOLID";
  double elevation = 0.0;
  AcGeVector3d normal = AcGeVector3d::kZAxis;
  // The header groups, then the loops, then the pattern's groups.
  while (!g.done() && g.peek() != 91) {
    const int code = g.peek();
    const resbuf* rb = g.take(code);
    switch (code) {
      case 10:
        // Only the z of this point has a meaning; it is the elevation of the whole hatch in its
        // OCS.
        elevation = rb->resval.rpoint[2];
        break;
      case 210:
        if (!take_normal(*rb, normal)) return Acad::eInvalidInput;
        break;
      case 2:
        pattern = rb->resval.rstring != nullptr ? rb->resval.rstring : "";
        break;
      case 70:
        solid = rb->resval.rint != 0;
        break;
      case 71:
        m_associative = rb->resval.rint != 0;
        break;
      default:
        break;
    }
  }
  long count = 0;
  if (!g.done()) {
    // Each loop needs at least its type (92) and its count (93), hence two groups per item: 3
    // loops require 6 groups left. If the groups end before any 91, the hatch gets no loops.
    if (!take_count(g, 91, 2, count)) return Acad::eInvalidInput;
    for (long i = 0; i < count; ++i) {
      Loop loop;
      if (!read_loop(g, loop)) return Acad::eInvalidInput;
      loops.push_back(std::move(loop));
    }
  }
  // A separate pass for what follows the loops. Seed points bring further groups with code 10
  // here, which fall to the default case and so cannot overwrite the elevation.
  while (!g.done()) {
    const int code = g.peek();
    const resbuf* rb = g.take(code);
    switch (code) {
      case 75:
        // The range is tested on the integer before the cast, so m_style receives no value outside
        // the enumeration's limits. The pattern type below is handled the same way.
        if (rb->resval.rint < kNormal || rb->resval.rint > kIgnore) return Acad::eInvalidInput;
        m_style = static_cast<HatchStyle>(rb->resval.rint);
        break;
      case 76:
        if (rb->resval.rint < kUserDefined || rb->resval.rint > kCustomDefined) return Acad::eInvalidInput;
        m_patternType = static_cast<HatchPatternType>(rb->resval.rint);
        break;
      case 52:
        m_patternAngle = rb->resval.rreal * kRadiansPerDegree;
        break;
      case 41:
        if (!(rb->resval.rreal > 0.0)) return Acad::eInvalidInput;
        m_patternScale = rb->resval.rreal;
        break;
      case 77:
        m_patternDouble = rb->resval.rint != 0;
        break;
      default:
        break;
    }
  }
  m_patternName = pattern;
  // Either sign is enough: a hatch with 70 set to 0 but named "solid" is still filled.
  m_solid = solid || strcasecmp(pattern.c_str(), "SOLID") == 0;
  m_elevation = elevation;
  m_normal = normal;
  // The new loops replace the old list instead of being added to it. They were collected in a
  // local, so a loop that fails to read leaves the earlier m_loops in place.
  m_loops = std::move(loops);
  return Acad::eOk;
}
