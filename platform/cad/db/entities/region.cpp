// AcDbRegion over the stand-in's modeller: regions made from closed curves
// or chains of curves, measured exactly; a region whose modeller data the
// stand-in cannot read keeps the data and fails its measures.
#include "cad/db/entities/region.h"

#include <cmath>
#include <vector>

#include "cad/db/dxf_filer.h"
#include "cad/db/entities/arc.h"
#include "cad/db/entities/circle.h"
#include "cad/db/entities/line.h"
#include "cad/db/entities/polyline.h"
#include "cad/db/internal/region_body.h"

ACRX_DXF_DEFINE_MEMBERS(AcDbRegion, AcDbEntity, "REGION", "")

namespace standin::internal {

AcGePoint3d RegionBody::toWorld(const AcGePoint2d& p) const { return origin + xAxis * p.x + yAxis * p.y; }

Acad::ErrorStatus RegionBody::make(const modeler::Profile& loops, const AcGePoint3d& frameOrigin,
                                   const AcGeVector3d& frameX, const AcGeVector3d& frameY) {
  modeler::Region made;
  if (Acad::ErrorStatus es = made.create(loops, AcGePlane(frameOrigin, frameX, frameY)); es != Acad::eOk) return es;
  region = std::move(made);
  profile = loops;
  origin = frameOrigin;
  xAxis = frameX;
  yAxis = frameY;
  return Acad::eOk;
}

Acad::ErrorStatus RegionBody::transformBy(const AcGeMatrix3d& xform) {
  modeler::Region moved = region;
  if (Acad::ErrorStatus es = moved.transformBy(xform); es != Acad::eOk) return es;
  // The frame stays orthonormal: a scale moves into the profile.
  AcGeVector3d x = xAxis, y = yAxis;
  x.transformBy(xform);
  y.transformBy(xform);
  const double scale = x.length();
  region = std::move(moved);
  origin.transformBy(xform);
  xAxis = x / scale;
  yAxis = y / scale;
  auto scaleLoop = [scale](modeler::ProfileLoop& loop) {
    for (modeler::ProfileVertex& v : loop) v.point.set(v.point.x * scale, v.point.y * scale);
  };
  scaleLoop(profile.outer);
  for (modeler::ProfileLoop& hole : profile.holes) scaleLoop(hole);
  return Acad::eOk;
}

void RegionBody::addOutline(standin::EntityOutline& outline) const {
  auto addLoop = [&](const modeler::ProfileLoop& loop) {
    std::vector<AcGePoint3d> points;
    for (std::size_t i = 0; i < loop.size(); ++i) {
      const AcGePoint2d a = loop[i].point;
      const AcGePoint2d b = loop[(i + 1) % loop.size()].point;
      const double bulge = loop[i].bulge;
      points.push_back(toWorld(a));
      if (bulge == 0.0) continue;
      // The arc's interior points: centre and radius from the chord and
      // the included angle 4 atan(bulge).
      const double angle = 4.0 * std::atan(bulge);
      const AcGeVector2d chord = b - a;
      const double half = chord.length() / 2.0;
      const double radius = half / std::fabs(std::sin(angle / 2.0));
      const AcGePoint2d mid = a + chord / 2.0;
      AcGeVector2d toCenter(-chord.y, chord.x);
      toCenter.normalize();
      const double offset = radius * std::cos(angle / 2.0) * (bulge > 0.0 ? 1.0 : -1.0);
      const AcGePoint2d center = mid + toCenter * offset;
      const double start = std::atan2(a.y - center.y, a.x - center.x);
      constexpr int kSteps = 16;
      for (int s = 1; s < kSteps; ++s) {
        const double t = start + angle * s / kSteps;
        points.push_back(toWorld(AcGePoint2d(center.x + radius * std::cos(t), center.y + radius * std::sin(t))));
      }
    }
    outline.addPath(std::move(points), true);
  };
  addLoop(profile.outer);
  for (const modeler::ProfileLoop& hole : profile.holes) addLoop(hole);
}

}  // namespace standin::internal

using standin::internal::RegionBody;

AcDbRegion::AcDbRegion() = default;
AcDbRegion::~AcDbRegion() = default;

namespace {

constexpr double kJoinTolerance = 1e-6;

// One edge of a loop in world coordinates: a line, or the arc of bulge
// about normal (as a polyline keeps its arcs).
struct Piece {
  AcGePoint3d start, end;
  double bulge = 0.0;
  AcGeVector3d normal;  // arcs only
  Piece reversed() const { return {end, start, -bulge, normal}; }
};

// A closed loop of pieces, or a full circle.
struct Loop {
  std::vector<Piece> pieces;
  bool isCircle = false;
  AcGePoint3d center;
  double radius = 0.0;
};

// The pieces of one curve; false for a curve the modeller cannot take.
// closed is set for a curve that is a loop by itself.
bool pieces_of(const AcDbCurve* curve, std::vector<Piece>& pieces, Loop& ownLoop, bool& closed) {
  closed = false;
  if (const AcDbLine* line = AcDbLine::cast(curve)) {
    if (line->startPoint().distanceTo(line->endPoint()) > kJoinTolerance)
      pieces.push_back({line->startPoint(), line->endPoint(), 0.0, AcGeVector3d()});
    return true;
  }
  if (const AcDbCircle* circle = AcDbCircle::cast(curve)) {
    closed = true;
    ownLoop.isCircle = true;
    ownLoop.center = circle->center();
    ownLoop.radius = circle->radius();
    ownLoop.pieces.push_back({circle->center(), circle->center(), 0.0, circle->normal()});
    return circle->radius() > 0.0;
  }
  if (const AcDbArc* arc = AcDbArc::cast(curve)) {
    const double total = arc->totalAngle();
    if (total >= 2.0 * M_PI - 1e-12) {
      closed = true;
      ownLoop.isCircle = true;
      ownLoop.center = arc->center();
      ownLoop.radius = arc->radius();
      ownLoop.pieces.push_back({arc->center(), arc->center(), 0.0, arc->normal()});
      return arc->radius() > 0.0;
    }
    AcGePoint3d start, end;
    arc->getStartPoint(start);
    arc->getEndPoint(end);
    pieces.push_back({start, end, std::tan(total / 4.0), arc->normal()});
    return arc->radius() > 0.0;
  }
  if (const AcDbPolyline* polyline = AcDbPolyline::cast(curve)) {
    const unsigned int n = polyline->numVerts();
    if (n < 2) return false;
    const unsigned int segments = polyline->isClosed() ? n : n - 1;
    std::vector<Piece>& target = polyline->isClosed() ? ownLoop.pieces : pieces;
    for (unsigned int i = 0; i < segments; ++i) {
      AcGePoint3d a, b;
      double bulge = 0.0;
      polyline->getPointAt(i, a);
      polyline->getPointAt((i + 1) % n, b);
      polyline->getBulgeAt(i, bulge);
      if (a.distanceTo(b) <= kJoinTolerance) continue;
      target.push_back({a, b, bulge, polyline->normal()});
    }
    closed = polyline->isClosed();
    return true;
  }
  return false;
}

// Joins open pieces end to end into closed loops. False when a chain does
// not close.
bool chain_loops(std::vector<Piece> open, std::vector<Loop>& loops) {
  while (!open.empty()) {
    Loop loop;
    loop.pieces.push_back(open.front());
    open.erase(open.begin());
    while (loop.pieces.back().end.distanceTo(loop.pieces.front().start) > kJoinTolerance) {
      const AcGePoint3d tip = loop.pieces.back().end;
      bool found = false;
      for (std::size_t i = 0; i < open.size() && !found; ++i) {
        if (open[i].start.distanceTo(tip) <= kJoinTolerance) {
          loop.pieces.push_back(open[i]);
        } else if (open[i].end.distanceTo(tip) <= kJoinTolerance) {
          loop.pieces.push_back(open[i].reversed());
        } else {
          continue;
        }
        open.erase(open.begin() + static_cast<std::ptrdiff_t>(i));
        found = true;
      }
      if (!found) return false;
    }
    loops.push_back(std::move(loop));
  }
  return true;
}

// The plane normal of the loops: an arc's or polyline's normal, else the
// Newell normal of the first loop's corners. Zero when there is none.
AcGeVector3d plane_normal(const std::vector<Loop>& loops) {
  for (const Loop& loop : loops)
    for (const Piece& p : loop.pieces)
      if (!p.normal.isZeroLength()) return p.normal.normal();
  AcGeVector3d newell;
  const std::vector<Piece>& pieces = loops.front().pieces;
  for (const Piece& p : pieces) {
    newell.x += (p.start.y - p.end.y) * (p.start.z + p.end.z);
    newell.y += (p.start.z - p.end.z) * (p.start.x + p.end.x);
    newell.z += (p.start.x - p.end.x) * (p.start.y + p.end.y);
  }
  return newell.isZeroLength() ? AcGeVector3d() : newell.normal();
}

}  // namespace

Acad::ErrorStatus AcDbRegion::createFromCurves(const AcDbVoidPtrArray& curveSegments, AcDbVoidPtrArray& regions) {
  std::vector<Loop> loops;
  std::vector<Piece> open;
  for (int i = 0; i < curveSegments.length(); ++i) {
    auto* object = static_cast<AcRxObject*>(curveSegments[i]);
    const AcDbCurve* curve = object != nullptr ? AcDbCurve::cast(object) : nullptr;
    if (curve == nullptr) return Acad::eInvalidInput;
    Loop own;
    bool closed = false;
    if (!pieces_of(curve, open, own, closed)) return Acad::eInvalidInput;
    if (closed) {
      if (own.pieces.empty()) return Acad::eGeneralModelingFailure;
      loops.push_back(std::move(own));
    }
  }
  if (!chain_loops(std::move(open), loops) || loops.empty()) return Acad::eGeneralModelingFailure;

  const AcGeVector3d normal = plane_normal(loops);
  if (normal.isZeroLength()) return Acad::eGeneralModelingFailure;
  // One frame for every loop: the arbitrary-axis frame of the normal
  // through the first point.
  const AcGeMatrix3d ocs = AcGeMatrix3d::planeToWorld(normal);
  AcGeVector3d xAxis = AcGeVector3d::kXAxis, yAxis = AcGeVector3d::kYAxis;
  xAxis.transformBy(ocs);
  yAxis.transformBy(ocs);
  const AcGePoint3d origin = loops.front().pieces.front().start;
  double size = 1.0;
  for (const Loop& loop : loops)
    for (const Piece& p : loop.pieces) size = std::max({size, std::fabs((p.start - origin).length()), loop.radius});
  auto inPlane = [&](const AcGePoint3d& p) { return std::fabs((p - origin).dotProduct(normal)) <= 1e-9 * size + 1e-9; };
  auto toPlane = [&](const AcGePoint3d& p) {
    return AcGePoint2d((p - origin).dotProduct(xAxis), (p - origin).dotProduct(yAxis));
  };

  std::vector<AcDbRegion*> made;
  auto discard = [&made](Acad::ErrorStatus es) {
    for (AcDbRegion* r : made) delete r;
    return es;
  };
  for (const Loop& loop : loops) {
    standin::modeler::Profile profile;
    for (const Piece& p : loop.pieces) {
      if (!inPlane(p.start) || !inPlane(p.end)) return discard(Acad::eNonCoplanarGeometry);
      if (!p.normal.isZeroLength() && !p.normal.isParallelTo(normal))
        return discard(Acad::eNonCoplanarGeometry);
    }
    if (loop.isCircle) {
      profile.outer = standin::modeler::circleLoop(toPlane(loop.center), loop.radius);
    } else {
      for (const Piece& p : loop.pieces) {
        // An arc about the opposite normal turns the other way in the frame.
        const double sign = !p.normal.isZeroLength() && p.normal.dotProduct(normal) < 0.0 ? -1.0 : 1.0;
        profile.outer.push_back({toPlane(p.start), sign * p.bulge});
      }
    }
    auto body = std::make_unique<RegionBody>();
    if (body->make(profile, origin, xAxis, yAxis) != Acad::eOk) return discard(Acad::eGeneralModelingFailure);
    auto* region = new AcDbRegion();
    region->m_body = std::move(body);
    made.push_back(region);
  }
  for (AcDbRegion* r : made) regions.append(r);
  return Acad::eOk;
}

namespace {
// No body: modeller data the stand-in cannot evaluate, or nothing at all.
Acad::ErrorStatus unavailable(const std::string& modelerData) {
  return modelerData.empty() ? Acad::eDegenerateGeometry : Acad::eNotImplementedYet;
}
}  // namespace

Acad::ErrorStatus AcDbRegion::getArea(double& area) const {
  if (m_body == nullptr) return unavailable(m_modelerData);
  return m_body->region.getArea(area) == Acad::eOk ? Acad::eOk : Acad::eDegenerateGeometry;
}

Acad::ErrorStatus AcDbRegion::getPerimeter(double& perimeter) const {
  if (m_body == nullptr) return unavailable(m_modelerData);
  return m_body->region.getPerimeter(perimeter) == Acad::eOk ? Acad::eOk : Acad::eDegenerateGeometry;
}

Acad::ErrorStatus AcDbRegion::getNormal(AcGeVector3d& normal) const {
  if (m_body == nullptr) return unavailable(m_modelerData);
  normal = m_body->xAxis.crossProduct(m_body->yAxis).normal();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbRegion::booleanOper(AcDb::BoolOperType operation, AcDbRegion* other) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (other == nullptr || other == this) return Acad::eInvalidInput;
  if (m_body == nullptr || other->m_body == nullptr) return unavailable(m_body == nullptr ? m_modelerData : other->m_modelerData);
  // A hole cut by a region without holes of its own is all the modeller's
  // one-outer-loop profiles can hold.
  if (operation != AcDb::kBoolSubtract || !other->m_body->profile.holes.empty()) return Acad::eNotImplementedYet;
  const RegionBody& mine = *m_body;
  const RegionBody& theirs = *other->m_body;
  const AcGeVector3d normal = mine.xAxis.crossProduct(mine.yAxis);
  const double sign = theirs.xAxis.crossProduct(theirs.yAxis).dotProduct(normal) < 0.0 ? -1.0 : 1.0;
  standin::modeler::ProfileLoop hole;
  for (const standin::modeler::ProfileVertex& v : theirs.profile.outer) {
    const AcGeVector3d d = theirs.toWorld(v.point) - mine.origin;
    if (std::fabs(d.dotProduct(normal)) > 1e-9 * std::max(1.0, d.length())) return Acad::eNonCoplanarGeometry;
    hole.push_back({AcGePoint2d(d.dotProduct(mine.xAxis), d.dotProduct(mine.yAxis)), sign * v.bulge});
  }
  standin::modeler::Profile profile = mine.profile;
  profile.holes.push_back(std::move(hole));
  RegionBody cut;
  if (cut.make(profile, mine.origin, mine.xAxis, mine.yAxis) != Acad::eOk) return Acad::eNotImplementedYet;
  *m_body = std::move(cut);
  other->m_body.reset();
  return Acad::eOk;
}

bool AcDbRegion::isNull() const { return m_body == nullptr && m_modelerData.empty(); }

Acad::ErrorStatus AcDbRegion::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const {
  if (m_body == nullptr) return unavailable(m_modelerData);
  plane = AcGePlane(m_body->origin, m_body->xAxis, m_body->yAxis);
  planarity = AcDb::kPlanar;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbRegion::getGeomExtents(AcDbExtents& extents) const {
  if (m_body == nullptr) return Acad::eInvalidExtents;
  AcGePoint3d low, high;
  if (m_body->region.getExtents(low, high) != Acad::eOk) return Acad::eInvalidExtents;
  extents = AcDbExtents(low, high);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbRegion::transformBy(const AcGeMatrix3d& xform) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (m_body == nullptr) return m_modelerData.empty() ? Acad::eOk : Acad::eNotImplementedYet;
  return m_body->transformBy(xform);
}

void AcDbRegion::standinOutline(standin::EntityOutline& outline) const {
  if (m_body != nullptr) m_body->addOutline(outline);
}

void AcDbRegion::standinSetModelerData(std::string satText) {
  m_body.reset();
  m_modelerData = std::move(satText);
}

namespace standin::internal {

// The modeller data groups: the text of the drawing's body, one group 1
// per line (3 continues a line longer than a group holds).
void write_modeler_data(AcDbDxfFiler* filer, const std::string& data) {
  filer->writeSubclassMarker("AcDbModelerGeometry");
  filer->writeInt16(70, 1);
  std::size_t start = 0;
  while (start < data.size()) {
    std::size_t end = data.find('\n', start);
    if (end == std::string::npos) end = data.size();
    filer->writeString(1, data.substr(start, end - start));
    start = end + 1;
  }
}

Acad::ErrorStatus read_modeler_data(AcDbDxfFiler* filer, std::string& data) {
  if (!filer->atSubclassData("AcDbModelerGeometry")) return Acad::eBadDxfSequence;
  std::string text;
  resbuf rb;
  while (filer->readResBuf(&rb) == Acad::eOk) {
    if (rb.restype != 1 && rb.restype != 3) continue;
    if (rb.restype == 1 && !text.empty()) text += '\n';
    if (rb.resval.rstring != nullptr) text += rb.resval.rstring;
  }
  data = std::move(text);
  return Acad::eOk;
}

}  // namespace standin::internal

Acad::ErrorStatus AcDbRegion::dxfOutFields(AcDbDxfFiler* filer) const {
  AcDbEntity::dxfOutFields(filer);
  standin::internal::write_modeler_data(filer, m_modelerData);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbRegion::dxfInFields(AcDbDxfFiler* filer) {
  if (Acad::ErrorStatus es = AcDbEntity::dxfInFields(filer); es != Acad::eOk) return es;
  std::string data;
  if (Acad::ErrorStatus es = standin::internal::read_modeler_data(filer, data); es != Acad::eOk) return es;
  standinSetModelerData(std::move(data));
  return Acad::eOk;
}
