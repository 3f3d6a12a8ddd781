// AcDb3dSolid over the stand-in's modeller: primitives and extruded
// regions with exact mass properties; a solid whose modeller data the
// stand-in cannot read keeps the data and fails its measures.
#include "cad/db/entities/solid_3d.h"

#include <cmath>

#include "cad/db/dxf_filer.h"
#include "cad/db/entities/region.h"
#include "cad/db/internal/region_body.h"
#include "cad/modeler/solid.h"

// Keeps a solid as either an evaluated modeller body or unevaluated modeller text; setting one
// drops the other, and a new solid has neither. Creation and extrusion check their sizes, then go
// through replaceBody, while reading a drawing goes through standinSetModelerData. Measures,
// extents and the pick outline need the body, and which error they give without one depends on
// whether text is held.
ACRX_DXF_DEFINE_MEMBERS(AcDb3dSolid, AcDbEntity, "3DSOLID", "")

namespace standin::internal {
// Wraps the modeller's solid so that the header can hold it by pointer with only a forward
// declaration.
struct SolidBody {
  modeler::Solid solid;
};
}  // namespace standin::internal

AcDb3dSolid::AcDb3dSolid() = default;
// Defaulted here and not in the header because unique_ptr needs the complete SolidBody to delete
// it.
AcDb3dSolid::~AcDb3dSolid() = default;

namespace {

// The negated test also refuses NaN, for which every comparison is false; l <= 0.0 would let it
// through.
bool all_positive(std::initializer_list<double> lengths) {
  for (double l : lengths)
    if (!(l > 0.0)) return false;
  return true;
}

// No body: modeller data the stand-in cannot evaluate, or nothing at all.
Acad::ErrorStatus unavailable(const std::string& modelerData) {
  return modelerData.empty() ? Acad::eDegenerateGeometry : Acad::eNotImplementedYet;
}

// The modeller's creation codes as the host's: a bad size is bad input.
Acad::ErrorStatus creation_status(Acad::ErrorStatus es) {
  return es == Acad::eDegenerateGeometry ? Acad::eInvalidInput : es;
}

}  // namespace

// Builds into a fresh body, so a failed make leaves the old body and text as they were. The text
// is cleared only after the new body is in place, which keeps the two exclusive.
template <class Make>
Acad::ErrorStatus AcDb3dSolid::replaceBody(Make make) {
  auto body = std::make_unique<standin::internal::SolidBody>();
  if (Acad::ErrorStatus es = creation_status(make(body->solid)); es != Acad::eOk) return es;
  m_body = std::move(body);
  m_modelerData.clear();
  return Acad::eOk;
}

Acad::ErrorStatus AcDb3dSolid::createBox(double x, double y, double z) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (!all_positive({x, y, z})) return Acad::eInvalidInput;
  return replaceBody([&](standin::modeler::Solid& s) { return s.createBox(x, y, z); });
}

Acad::ErrorStatus AcDb3dSolid::createWedge(double x, double y, double z) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (!all_positive({x, y, z})) return Acad::eInvalidInput;
  return replaceBody([&](standin::modeler::Solid& s) { return s.createWedge(x, y, z); });
}

Acad::ErrorStatus AcDb3dSolid::createFrustum(double height, double xRadius, double yRadius, double topXRadius) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  // A top radius of 0 is let through because it makes a cone, while the other three sizes must be
  // above 0.
  if (!all_positive({height, xRadius, yRadius}) || !(topXRadius >= 0.0)) return Acad::eInvalidInput;
  // Compared exactly, after the sign checks: radii 5 and 6 give eNotImplementedYet, but 5 and -5
  // have already given eInvalidInput.
  if (yRadius != xRadius) return Acad::eNotImplementedYet;  // elliptical sections
  return replaceBody([&](standin::modeler::Solid& s) { return s.createFrustum(height, xRadius, topXRadius); });
}

Acad::ErrorStatus AcDb3dSolid::createSphere(double radius) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (!all_positive({radius})) return Acad::eInvalidInput;
  return replaceBody([&](standin::modeler::Solid& s) { return s.createSphere(radius); });
}

Acad::ErrorStatus AcDb3dSolid::createTorus(double majorRadius, double minorRadius) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  // Equal radii are refused too: with 5 and 5 the tube would touch the axis at the centre.
  if (!all_positive({majorRadius, minorRadius}) || !(majorRadius > minorRadius)) return Acad::eInvalidInput;
  return replaceBody([&](standin::modeler::Solid& s) { return s.createTorus(majorRadius, minorRadius); });
}

Acad::ErrorStatus AcDb3dSolid::extrude(const AcDbRegion* region, double height, double taperAngle) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  // NaN passes the comparison with zero, so isfinite is what stops it, along with infinities.
  // Negative heights go on to the modeller.
  if (region == nullptr || !(height != 0.0) || !std::isfinite(height)) return Acad::eInvalidInput;
  if (taperAngle != 0.0) return Acad::eNotImplementedYet;
  // An empty region is a bad argument here, hence eInvalidInput and not the eDegenerateGeometry
  // that unavailable would give.
  if (region->m_body == nullptr) return region->m_modelerData.empty() ? Acad::eInvalidInput : Acad::eNotImplementedYet;
  const standin::modeler::Region& profile = region->m_body->region;
  return replaceBody([&](standin::modeler::Solid& s) { return s.createExtrusion(profile, height); });
}

Acad::ErrorStatus AcDb3dSolid::getMassProp(double& volume, AcGePoint3d& centroid, double momInertia[3],
                                           double prodInertia[3], double prinMoments[3], AcGeVector3d prinAxes[3],
                                           double radiiGyration[3], AcDbExtents& extents) const {
  if (m_body == nullptr) return unavailable(m_modelerData);
  // Results are collected locally and copied out only on success, which keeps the caller's outputs
  // untouched on failure.
  standin::modeler::MassProperties props;
  if (m_body->solid.getMassProperties(props) != Acad::eOk) return Acad::eDegenerateGeometry;
  volume = props.volume;
  centroid = props.centroid;
  for (int i = 0; i < 3; ++i) {
    momInertia[i] = props.momInertia[i];
    prodInertia[i] = props.prodInertia[i];
    prinMoments[i] = props.prinMoments[i];
    prinAxes[i] = props.prinAxes[i];
    radiiGyration[i] = props.radiiGyration[i];
  }
  extents = AcDbExtents(props.extentsMin, props.extentsMax);
  return Acad::eOk;
}

Acad::ErrorStatus AcDb3dSolid::getArea(double& area) const {
  if (m_body == nullptr) return unavailable(m_modelerData);
  return m_body->solid.getArea(area) == Acad::eOk ? Acad::eOk : Acad::eDegenerateGeometry;
}

// A solid holding only modeller text is not null, even though its measures fail.
bool AcDb3dSolid::isNull() const { return m_body == nullptr && m_modelerData.empty(); }

Acad::ErrorStatus AcDb3dSolid::getGeomExtents(AcDbExtents& extents) const {
  // Both bodiless states give eInvalidExtents here, unlike the measures, which tell them apart.
  if (m_body == nullptr) return Acad::eInvalidExtents;
  AcGePoint3d low, high;
  if (m_body->solid.getExtents(low, high) != Acad::eOk) return Acad::eInvalidExtents;
  extents = AcDbExtents(low, high);
  return Acad::eOk;
}

Acad::ErrorStatus AcDb3dSolid::transformBy(const AcGeMatrix3d& xform) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  // An empty solid has nothing to move and succeeds; kept text cannot be transformed, so it is
  // refused and not left in the old position.
  if (m_body == nullptr) return m_modelerData.empty() ? Acad::eOk : Acad::eNotImplementedYet;
  // The copy takes the transformation first, so a matrix the modeller refuses leaves the body
  // unchanged.
  standin::modeler::Solid moved = m_body->solid;
  if (Acad::ErrorStatus es = moved.transformBy(xform); es != Acad::eOk) return es;
  m_body->solid = std::move(moved);
  return Acad::eOk;
}

void AcDb3dSolid::standinOutline(standin::EntityOutline& outline) const {
  // The stand-in has no display list of solids: a pick measures against
  // the edges of the world box around the body.
  AcDbExtents box;
  if (getGeomExtents(box) != Acad::eOk) return;
  const AcGePoint3d lo = box.minPoint(), hi = box.maxPoint();
  // Bits 0, 1 and 2 of the index choose high or low x, y and z: corner 5 (binary 101) is high x,
  // low y, high z.
  auto corner = [&](int i) { return AcGePoint3d(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z); };
  // Joins each corner to those with one more bit set, so each of the 12 edges is added once:
  // corner 0 starts three, corner 7 none.
  for (int i = 0; i < 8; ++i)
    for (int bit : {1, 2, 4})
      if ((i & bit) == 0) outline.addSegment(corner(i), corner(i | bit));
}

void AcDb3dSolid::standinSetModelerData(std::string satText) {
  m_body.reset();
  m_modelerData = std::move(satText);
}

Acad::ErrorStatus AcDb3dSolid::dxfOutFields(AcDbDxfFiler* filer) const {
  AcDbEntity::dxfOutFields(filer);
  // The modeller data goes before the AcDb3dSolid marker, the order in which dxfInFields takes it
  // back.
  standin::internal::write_modeler_data(filer, m_modelerData);
  return filer->writeSubclassMarker("AcDb3dSolid");
}

Acad::ErrorStatus AcDb3dSolid::dxfInFields(AcDbDxfFiler* filer) {
  if (Acad::ErrorStatus es = AcDbEntity::dxfInFields(filer); es != Acad::eOk) return es;
  // Read into a local first, so a failure here keeps the present body and text, though the
  // AcDbEntity fields have already been read.
  std::string data;
  if (Acad::ErrorStatus es = standin::internal::read_modeler_data(filer, data); es != Acad::eOk) return es;
  // The AcDb3dSolid level holds only the history handle (350), unused here.
  filer->atSubclassData("AcDb3dSolid");
  standinSetModelerData(std::move(data));
  return Acad::eOk;
}
