// The members AcDbSolid and AcDbTrace share word for word: the host's API
// has them as sibling classes of the same geometry, kept in
// standin::internal::FilledQuad. Both carry the class marker AcDbTrace.
#pragma once

#include "cad/db/dxf_filer.h"
#include "cad/db/entities/filled_quad.h"
#include "cad/ge/plane.h"

// Gives the class named by the macro argument its constructors, point access, setters and DXF
// methods, all working on its m_quad. A setter checks write access, then its index or vector, then
// stores, so a refused call leaves the quad as it was. The three-point constructor passes its
// third point twice, which FilledQuad::outline takes as a triangle. dxfInFields expects the order
// dxfOutFields writes: base class groups, marker, quad. It reads into a fresh FilledQuad and
// copies that to m_quad on success, because a failed read can stop halfway. Inside the macro a
// two-slash comment would swallow the lines spliced after it.
#define STANDIN_DEFINE_FILLED_QUAD_MEMBERS(Class) \
  Class::Class() = default;                                                                                           \
  Class::Class(const AcGePoint3d& pt0, const AcGePoint3d& pt1, const AcGePoint3d& pt2, const AcGePoint3d& pt3) {      \
    m_quad.corners[0] = pt0;                                                                                          \
    m_quad.corners[1] = pt1;                                                                                          \
    m_quad.corners[2] = pt2;                                                                                          \
    m_quad.corners[3] = pt3;                                                                                          \
  }                                                                                                                   \
  Class::Class(const AcGePoint3d& pt0, const AcGePoint3d& pt1, const AcGePoint3d& pt2) : Class(pt0, pt1, pt2, pt2) {} \
  Class::~Class() = default;                                                                                          \
                                                                                                                      \
  Acad::ErrorStatus Class::getPointAt(Adesk::UInt16 idx, AcGePoint3d& pntRes) const {                                 \
    if (idx >= standin::internal::FilledQuad::kCornerCount) return Acad::eInvalidIndex;                               \
    pntRes = m_quad.corners[idx];                                                                                     \
    return Acad::eOk;                                                                                                 \
  }                                                                                                                   \
                                                                                                                      \
  Acad::ErrorStatus Class::setPointAt(Adesk::UInt16 idx, const AcGePoint3d& pntVal) {                                 \
    if (!isWriteEnabled()) return Acad::eNotOpenForWrite;                                                             \
    if (idx >= standin::internal::FilledQuad::kCornerCount) return Acad::eInvalidIndex;                               \
    m_quad.corners[idx] = pntVal;                                                                                     \
    return Acad::eOk;                                                                                                 \
  }                                                                                                                   \
                                                                                                                      \
  Acad::ErrorStatus Class::setThickness(double thickness) {                                                           \
    if (!isWriteEnabled()) return Acad::eNotOpenForWrite;                                                             \
    m_quad.thickness = thickness;                                                                                     \
    return Acad::eOk;                                                                                                 \
  }                                                                                                                   \
                                                                                                                      \
  Acad::ErrorStatus Class::setNormal(const AcGeVector3d& normal) {                                                    \
    if (!isWriteEnabled()) return Acad::eNotOpenForWrite;                                                             \
    if (normal.isZeroLength()) return Acad::eInvalidInput;                                                            \
    m_quad.normal = normal.normal();                                                                                  \
    return Acad::eOk;                                                                                                 \
  }                                                                                                                   \
                                                                                                                      \
  Acad::ErrorStatus Class::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const {                             \
    plane = AcGePlane(m_quad.corners[0], m_quad.normal);                                                              \
    planarity = AcDb::kPlanar;                                                                                        \
    return Acad::eOk;                                                                                                 \
  }                                                                                                                   \
                                                                                                                      \
  Acad::ErrorStatus Class::getGeomExtents(AcDbExtents& extents) const {                                               \
    extents = m_quad.extents();                                                                                       \
    return Acad::eOk;                                                                                                 \
  }                                                                                                                   \
                                                                                                                      \
  Acad::ErrorStatus Class::transformBy(const AcGeMatrix3d& xform) {                                                   \
    if (!isWriteEnabled()) return Acad::eNotOpenForWrite;                                                             \
    return m_quad.transformBy(xform) ? Acad::eOk : Acad::eInvalidInput;                                               \
  }                                                                                                                   \
                                                                                                                      \
  void Class::standinOutline(standin::EntityOutline& outline) const { m_quad.outline(outline); }                      \
                                                                                                                      \
  Acad::ErrorStatus Class::dxfOutFields(AcDbDxfFiler* filer) const {                                                  \
    AcDbEntity::dxfOutFields(filer);                                                                                  \
    filer->writeSubclassMarker("AcDbTrace");                                                                          \
    m_quad.dxfOut(*filer);                                                                                            \
    return Acad::eOk;                                                                                                 \
  }                                                                                                                   \
                                                                                                                      \
  Acad::ErrorStatus Class::dxfInFields(AcDbDxfFiler* filer) {                                                         \
    if (Acad::ErrorStatus es = AcDbEntity::dxfInFields(filer); es != Acad::eOk) return es;                            \
    if (!filer->atSubclassData("AcDbTrace")) return Acad::eBadDxfSequence;                                            \
    standin::internal::FilledQuad read;                                                                               \
    if (Acad::ErrorStatus es = read.dxfIn(*filer); es != Acad::eOk) return es;                                        \
    m_quad = read;                                                                                                    \
    return Acad::eOk;                                                                                                 \
  }
