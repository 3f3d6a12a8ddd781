// AcDbLayout: a layout tab of the drawing (the model layout or a paper
// space one) with its plot settings, an entry of the ACAD_LAYOUT dictionary
// that names the block table record holding its entities.
#pragma once

#include <string>

#include "cad/db/objects/plot_settings.h"
#include "cad/ge/point2d.h"
#include "cad/ge/point3d.h"

class AcDbLayout : public AcDbPlotSettings {
 public:
  ACRX_DECLARE_MEMBERS(AcDbLayout);
  AcDbLayout();
  ~AcDbLayout() override;

  // The name shown on the tab; the string stays owned by the layout and
  // lives until it changes. Always eOk.
  Acad::ErrorStatus getLayoutName(const ACHAR*& layoutName) const;
  // Failure: eInvalidInput for nullptr or an empty name, eNotOpenForWrite;
  // the name unchanged.
  Acad::ErrorStatus setLayoutName(const ACHAR* layoutName);
  // The tab's place (0 for the model layout). setTabOrder does nothing
  // unless the layout is open for write.
  int getTabOrder() const { return m_tabOrder; }
  void setTabOrder(int newOrder);

  // The block table record of the layout's entities (*Model_Space,
  // *Paper_Space, ...). Failure: eNotOpenForWrite.
  AcDbObjectId getBlockTableRecordId() const { return m_blockTableRecordId; }
  Acad::ErrorStatus setBlockTableRecordId(AcDbObjectId blockTableRecordId);

  // The limits (10, 11) and extents (14, 15) of the layout; the extents of
  // a layout never drawn in are the empty box (1e20 .. -1e20). The setters
  // do nothing unless the layout is open for write.
  void getLimits(AcGePoint2d& limMin, AcGePoint2d& limMax) const;
  void setLimits(const AcGePoint2d& limMin, const AcGePoint2d& limMax);
  void getExtents(AcGePoint3d& extMin, AcGePoint3d& extMax) const;
  void setExtents(const AcGePoint3d& extMin, const AcGePoint3d& extMax);

  // Platform internal: the insertion base (12) and the viewport last active
  // in the layout (331, the null id when the file names none).
  AcGePoint3d standinInsertionBase() const { return m_insertionBase; }
  AcDbObjectId standinLastActiveViewportId() const { return m_lastActiveViewportId; }

  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;

 private:
  friend struct LayoutFields;
  std::string m_layoutName;
  // DXF group 70 of the layout level (PSLTSCALE, LIMCHECK bits), kept.
  Adesk::Int16 m_layoutFlags = 1;
  Adesk::Int16 m_tabOrder = 0;
  AcGePoint2d m_limMin = AcGePoint2d(0.0, 0.0);
  AcGePoint2d m_limMax = AcGePoint2d(12.0, 9.0);
  AcGePoint3d m_insertionBase;
  AcGePoint3d m_extMin = AcGePoint3d(1.0e20, 1.0e20, 1.0e20);
  AcGePoint3d m_extMax = AcGePoint3d(-1.0e20, -1.0e20, -1.0e20);
  AcDbObjectId m_blockTableRecordId;
  AcDbObjectId m_lastActiveViewportId;
};
