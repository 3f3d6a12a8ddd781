// AcDbViewportTable and AcDbViewTable with their records: the tiled
// viewports ("*Active" is the current view of model space) and named views.
#pragma once

#include "cad/db/tables/symbol_table.h"
#include "cad/ge/point2d.h"
#include "cad/ge/point3d.h"
#include "cad/ge/vector3d.h"

class AcDbAbstractViewTableRecord : public AcDbSymbolTableRecord {
 public:
  ACRX_DECLARE_MEMBERS(AcDbAbstractViewTableRecord);
  ~AcDbAbstractViewTableRecord() override;

  // The view centre in display coordinates, its height and width in
  // drawing units.
  AcGePoint2d centerPoint() const { return m_center; }
  void setCenterPoint(const AcGePoint2d& center);
  double height() const { return m_height; }
  Acad::ErrorStatus setHeight(double height);
  double width() const { return m_width; }
  Acad::ErrorStatus setWidth(double width);
  AcGePoint3d target() const { return m_target; }
  void setTarget(const AcGePoint3d& target);
  // From the target towards the viewer; (0,0,1) is the plan view.
  AcGeVector3d viewDirection() const { return m_direction; }
  Acad::ErrorStatus setViewDirection(const AcGeVector3d& direction);
  double viewTwist() const { return m_twist; }
  void setViewTwist(double angle);
  double lensLength() const { return m_lens; }
  void setLensLength(double length);
  bool perspectiveEnabled() const { return m_perspective; }
  void setPerspectiveEnabled(bool enabled);

 protected:
  AcDbAbstractViewTableRecord() = default;
  Acad::ErrorStatus outViewFields(AcDbDxfFiler* filer, int centerCode, int heightCode,
                                  int widthCode) const;
  bool inViewField(const resbuf& rb, int centerCode, int heightCode, int widthCode);

 private:
  AcGePoint2d m_center;
  double m_height = 9.0;
  double m_width = 12.0;
  AcGePoint3d m_target;
  AcGeVector3d m_direction = AcGeVector3d::kZAxis;
  double m_twist = 0.0;
  double m_lens = 50.0;
  bool m_perspective = false;
};

class AcDbViewportTableRecord : public AcDbAbstractViewTableRecord {
 public:
  ACRX_DECLARE_MEMBERS(AcDbViewportTableRecord);
  AcDbViewportTableRecord();
  ~AcDbViewportTableRecord() override;

  // The viewport's corners in screen fractions (0..1).
  AcGePoint2d lowerLeftCorner() const { return m_lowerLeft; }
  void setLowerLeftCorner(const AcGePoint2d& point);
  AcGePoint2d upperRightCorner() const { return m_upperRight; }
  void setUpperRightCorner(const AcGePoint2d& point);

  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;

 private:
  AcGePoint2d m_lowerLeft;
  AcGePoint2d m_upperRight{1.0, 1.0};
};

class AcDbViewTableRecord : public AcDbAbstractViewTableRecord {
 public:
  ACRX_DECLARE_MEMBERS(AcDbViewTableRecord);
  AcDbViewTableRecord();
  ~AcDbViewTableRecord() override;

  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
};

class AcDbViewportTableIterator : public AcDbSymbolTableIterator {
 public:
  STANDIN_SYMBOL_ITERATOR_MEMBERS(AcDbViewportTableIterator, AcDbViewportTableRecord)

 private:
  friend class AcDbViewportTable;
  using AcDbSymbolTableIterator::AcDbSymbolTableIterator;
};

class AcDbViewportTable : public AcDbSymbolTable {
 public:
  ACRX_DECLARE_MEMBERS(AcDbViewportTable);
  AcDbViewportTable();
  ~AcDbViewportTable() override;
  STANDIN_SYMBOL_TABLE_MEMBERS(AcDbViewportTable, AcDbViewportTableRecord, AcDbViewportTableIterator)
};

class AcDbViewTableIterator : public AcDbSymbolTableIterator {
 public:
  STANDIN_SYMBOL_ITERATOR_MEMBERS(AcDbViewTableIterator, AcDbViewTableRecord)

 private:
  friend class AcDbViewTable;
  using AcDbSymbolTableIterator::AcDbSymbolTableIterator;
};

class AcDbViewTable : public AcDbSymbolTable {
 public:
  ACRX_DECLARE_MEMBERS(AcDbViewTable);
  AcDbViewTable();
  ~AcDbViewTable() override;
  STANDIN_SYMBOL_TABLE_MEMBERS(AcDbViewTable, AcDbViewTableRecord, AcDbViewTableIterator)
};
