// The viewport and view tables and their records.
#include "cad/db/tables/viewport_table.h"

#include "cad/db/dxf_filer.h"

ACRX_NO_CONS_DEFINE_MEMBERS(AcDbAbstractViewTableRecord, AcDbSymbolTableRecord)
ACRX_DXF_DEFINE_MEMBERS(AcDbViewportTableRecord, AcDbAbstractViewTableRecord, "VPORT", "")
ACRX_DXF_DEFINE_MEMBERS(AcDbViewTableRecord, AcDbAbstractViewTableRecord, "VIEW", "")
ACRX_DXF_DEFINE_MEMBERS(AcDbViewportTable, AcDbSymbolTable, "TABLE", "")
ACRX_DXF_DEFINE_MEMBERS(AcDbViewTable, AcDbSymbolTable, "TABLE", "")

AcDbAbstractViewTableRecord::~AcDbAbstractViewTableRecord() = default;
void AcDbAbstractViewTableRecord::setCenterPoint(const AcGePoint2d& center) { m_center = center; }
Acad::ErrorStatus AcDbAbstractViewTableRecord::setHeight(double height) {
  if (!(height > 0.0)) return Acad::eInvalidInput;
  m_height = height;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbAbstractViewTableRecord::setWidth(double width) {
  if (!(width > 0.0)) return Acad::eInvalidInput;
  m_width = width;
  return Acad::eOk;
}
void AcDbAbstractViewTableRecord::setTarget(const AcGePoint3d& target) { m_target = target; }
Acad::ErrorStatus AcDbAbstractViewTableRecord::setViewDirection(const AcGeVector3d& direction) {
  if (direction.isZeroLength()) return Acad::eInvalidInput;
  m_direction = direction;
  return Acad::eOk;
}
void AcDbAbstractViewTableRecord::setViewTwist(double angle) { m_twist = angle; }
void AcDbAbstractViewTableRecord::setLensLength(double length) { m_lens = length; }
void AcDbAbstractViewTableRecord::setPerspectiveEnabled(bool enabled) { m_perspective = enabled; }

Acad::ErrorStatus AcDbAbstractViewTableRecord::outViewFields(AcDbDxfFiler* filer, int centerCode, int heightCode,
                                                             int widthCode) const {
  filer->writePoint2d(centerCode, m_center);
  filer->writeDouble(heightCode, m_height);
  // VPORT stores the aspect ratio, VIEW the width.
  filer->writeDouble(widthCode, widthCode == 41 && centerCode == 12 ? m_width / m_height : m_width);
  filer->writeVector3d(centerCode == 12 ? 16 : 11, m_direction);
  filer->writePoint3d(centerCode == 12 ? 17 : 12, m_target);
  filer->writeDouble(42, m_lens);
  filer->writeAngle(centerCode == 12 ? 51 : 50, m_twist);
  return Acad::eOk;
}

bool AcDbAbstractViewTableRecord::inViewField(const resbuf& rb, int centerCode, int heightCode, int widthCode) {
  const bool vport = centerCode == 12;
  const int code = rb.restype;
  if (code == centerCode) {
    m_center.set(rb.resval.rpoint[0], rb.resval.rpoint[1]);
  } else if (code == heightCode) {
    if (rb.resval.rreal > 0.0) m_height = rb.resval.rreal;
  } else if (code == widthCode) {
    const double value = vport ? rb.resval.rreal * m_height : rb.resval.rreal;
    if (value > 0.0) m_width = value;
  } else if (code == (vport ? 16 : 11)) {
    const AcGeVector3d v(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
    if (!v.isZeroLength()) m_direction = v;
  } else if (code == (vport ? 17 : 12)) {
    m_target.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
  } else if (code == 42) {
    m_lens = rb.resval.rreal;
  } else if (code == (vport ? 51 : 50)) {
    m_twist = rb.resval.rreal * 0.017453292519943295769;
  } else {
    return false;
  }
  return true;
}

AcDbViewportTableRecord::AcDbViewportTableRecord() = default;
AcDbViewportTableRecord::~AcDbViewportTableRecord() = default;
void AcDbViewportTableRecord::setLowerLeftCorner(const AcGePoint2d& point) { m_lowerLeft = point; }
void AcDbViewportTableRecord::setUpperRightCorner(const AcGePoint2d& point) { m_upperRight = point; }

Acad::ErrorStatus AcDbViewportTableRecord::dxfOutFields(AcDbDxfFiler* filer) const {
  AcDbSymbolTableRecord::dxfOutFields(filer);
  filer->writeSubclassMarker("AcDbViewportTableRecord");
  outNameAndFlags(filer);
  filer->writePoint2d(10, m_lowerLeft);
  filer->writePoint2d(11, m_upperRight);
  return outViewFields(filer, 12, 40, 41);
}

Acad::ErrorStatus AcDbViewportTableRecord::dxfInFields(AcDbDxfFiler* filer) {
  AcDbSymbolTableRecord::dxfInFields(filer);
  if (Acad::ErrorStatus es = enterRecordLevel(filer, "AcDbViewportTableRecord"); es != Acad::eOk) return es;
  resbuf rb;
  while (filer->readResBuf(&rb) == Acad::eOk) {
    if (inNameOrFlags(rb) || inViewField(rb, 12, 40, 41)) continue;
    if (rb.restype == 10) m_lowerLeft.set(rb.resval.rpoint[0], rb.resval.rpoint[1]);
    if (rb.restype == 11) m_upperRight.set(rb.resval.rpoint[0], rb.resval.rpoint[1]);
  }
  return Acad::eOk;
}

AcDbViewTableRecord::AcDbViewTableRecord() = default;
AcDbViewTableRecord::~AcDbViewTableRecord() = default;

Acad::ErrorStatus AcDbViewTableRecord::dxfOutFields(AcDbDxfFiler* filer) const {
  AcDbSymbolTableRecord::dxfOutFields(filer);
  filer->writeSubclassMarker("AcDbViewTableRecord");
  outNameAndFlags(filer);
  return outViewFields(filer, 10, 40, 41);
}

Acad::ErrorStatus AcDbViewTableRecord::dxfInFields(AcDbDxfFiler* filer) {
  AcDbSymbolTableRecord::dxfInFields(filer);
  if (Acad::ErrorStatus es = enterRecordLevel(filer, "AcDbViewTableRecord"); es != Acad::eOk) return es;
  resbuf rb;
  while (filer->readResBuf(&rb) == Acad::eOk) {
    if (!inNameOrFlags(rb)) inViewField(rb, 10, 40, 41);
  }
  return Acad::eOk;
}

AcDbViewportTable::AcDbViewportTable() = default;
AcDbViewportTable::~AcDbViewportTable() = default;
AcDbViewTable::AcDbViewTable() = default;
AcDbViewTable::~AcDbViewTable() = default;

Acad::ErrorStatus AcDbViewportTable::newIterator(AcDbViewportTableIterator*& pIterator, bool atBeginning,
                                                 bool skipDeleted) const {
  pIterator = new AcDbViewportTableIterator(this);
  pIterator->start(atBeginning, skipDeleted);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbViewTable::newIterator(AcDbViewTableIterator*& pIterator, bool atBeginning,
                                             bool skipDeleted) const {
  pIterator = new AcDbViewTableIterator(this);
  pIterator->start(atBeginning, skipDeleted);
  return Acad::eOk;
}
