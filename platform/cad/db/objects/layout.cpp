// AcDbLayout.
#include "cad/db/objects/layout.h"

#include "cad/db/dxf_filer.h"

// Holds a layout's name, tab order, limits, extents and linked ids, and carries them to and from
// DXF. One field table drives both directions, so writing and reading cannot disagree about a
// group code. Each DXF method runs the AcDbPlotSettings level first and then handles its own
// subclass. The setters change nothing unless isWriteEnabled() holds, which is also the case for a
// layout not yet in a database.
ACRX_DXF_DEFINE_MEMBERS(AcDbLayout, AcDbPlotSettings, "LAYOUT", "")

struct LayoutFields {
  using T = AcDbLayout;
  // Codes 1 and 70 also occur in the plot settings table with other meanings; only the subclass
  // marker in front of each level keeps them apart.
  static constexpr standin::DxfField<T> kFields[] = {
      standin::dxf::string<&T::m_layoutName>(1),
      standin::dxf::int16<&T::m_layoutFlags>(70),
      standin::dxf::int16<&T::m_tabOrder>(71),
      standin::dxf::point2d<&T::m_limMin>(10),
      standin::dxf::point2d<&T::m_limMax>(11),
      standin::dxf::point<&T::m_insertionBase>(12),
      standin::dxf::point<&T::m_extMin>(14),
      standin::dxf::point<&T::m_extMax>(15),
      standin::dxf::objectId<&T::m_blockTableRecordId>(330),
      standin::dxf::objectId<&T::m_lastActiveViewportId>(331),
  };
};

AcDbLayout::AcDbLayout() = default;
AcDbLayout::~AcDbLayout() = default;

Acad::ErrorStatus AcDbLayout::getLayoutName(const ACHAR*& layoutName) const {
  layoutName = m_layoutName.c_str();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLayout::setLayoutName(const ACHAR* layoutName) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  // Checked after the open state, so an empty name on a layout not open for write gives
  // eNotOpenForWrite.
  if (layoutName == nullptr || *layoutName == '\0') return Acad::eInvalidInput;
  m_layoutName = layoutName;
  return Acad::eOk;
}

void AcDbLayout::setTabOrder(int newOrder) {
  if (isWriteEnabled()) m_tabOrder = static_cast<Adesk::Int16>(newOrder);
}

Acad::ErrorStatus AcDbLayout::setBlockTableRecordId(AcDbObjectId blockTableRecordId) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  // Only the id is recorded; the block table record is neither opened nor changed here.
  m_blockTableRecordId = blockTableRecordId;
  return Acad::eOk;
}

void AcDbLayout::getLimits(AcGePoint2d& limMin, AcGePoint2d& limMax) const {
  limMin = m_limMin;
  limMax = m_limMax;
}
void AcDbLayout::setLimits(const AcGePoint2d& limMin, const AcGePoint2d& limMax) {
  if (!isWriteEnabled()) return;
  m_limMin = limMin;
  m_limMax = limMax;
}
void AcDbLayout::getExtents(AcGePoint3d& extMin, AcGePoint3d& extMax) const {
  extMin = m_extMin;
  extMax = m_extMax;
}
// The corners are stored as given, without ordering them, so the inverted box that stands for
// empty extents can be set again.
void AcDbLayout::setExtents(const AcGePoint3d& extMin, const AcGePoint3d& extMax) {
  if (!isWriteEnabled()) return;
  m_extMin = extMin;
  m_extMax = extMax;
}

Acad::ErrorStatus AcDbLayout::dxfOutFields(AcDbDxfFiler* filer) const {
  AcDbPlotSettings::dxfOutFields(filer);
  filer->writeSubclassMarker("AcDbLayout");
  standin::dxfOutTable(*this, *filer, LayoutFields::kFields);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLayout::dxfInFields(AcDbDxfFiler* filer) {
  if (Acad::ErrorStatus es = AcDbPlotSettings::dxfInFields(filer); es != Acad::eOk) return es;
  // Unlike the plot settings level, this one is required: without its marker the read fails.
  if (!filer->atSubclassData("AcDbLayout")) return Acad::eBadDxfSequence;
  resbuf rb;
  while (filer->readResBuf(&rb) == Acad::eOk) {
    Acad::ErrorStatus es = Acad::eOk;
    // A group that matches no table entry is skipped; a matched one with a bad value ends the
    // read, leaving earlier fields set.
    if (standin::dxfInTable(*this, rb, LayoutFields::kFields, es) && es != Acad::eOk) return es;
  }
  return Acad::eOk;
}
