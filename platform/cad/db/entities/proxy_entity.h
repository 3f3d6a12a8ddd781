// AcDbProxyEntity: an entity of a class the host has no code for, kept with
// its common properties (layer, colour, linetype, ...) so that nothing of a
// drawing is lost and the entity still shows as what its header says.
#pragma once

#include <string>
#include <vector>

#include "cad/db/entities/entity.h"

class AcDbProxyEntity : public AcDbEntity {
 public:
  ACRX_DECLARE_MEMBERS(AcDbProxyEntity);
  AcDbProxyEntity();
  ~AcDbProxyEntity() override;

  // The DXF name and C++ class name of the entity's own class ("MLEADER",
  // "AcDbMLeader"); the class name is "" when the drawing does not give it.
  const ACHAR* originalDxfName() const { return m_originalDxfName.c_str(); }
  const ACHAR* originalClassName() const { return m_originalClassName.c_str(); }
  // The host's proxy flags: what may be done to the entity without its
  // class. The stand-in allows nothing but erasing (1).
  int proxyFlags() const { return 1; }

  // The box of the points the record gives; eInvalidExtents when it gives
  // none.
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  // Through the points the record gives, in its order (the stand-in has no
  // proxy graphics to show): a pick near them finds the entity.
  void standinOutline(standin::EntityOutline& outline) const override;
  // The common groups, then the class's own data passed by; the points
  // of coordinate groups 10 to 18 are kept for the outline.
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

  // Platform internal: the names the reader found for the record.
  void standinSetOriginalNames(const ACHAR* dxfName, const ACHAR* className);

 private:
  std::string m_originalDxfName;
  std::string m_originalClassName;
  std::vector<AcGePoint3d> m_points;
};
