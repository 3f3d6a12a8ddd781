// AcDbXrecord: a database object that holds any list of DXF groups for an
// application, usually as an entry of an extension dictionary.
#pragma once

#include "cad/db/objects/object.h"

class AcDbXrecord : public AcDbObject {
 public:
  ACRX_DECLARE_MEMBERS(AcDbXrecord);
  AcDbXrecord();
  ~AcDbXrecord() override;

  // A copy of the data (nullptr when empty) that the caller releases with
  // acutRelRb. Always eOk.
  Acad::ErrorStatus rbChain(resbuf*& pRb, AcDbDatabase* auxDb = nullptr) const;
  // Replaces the data with a copy of the chain starting at pRb. The record
  // must be open for write. Failure: eNotOpenForWrite, eInvalidDxfCode for a
  // group code below 1 or one of the codes an object keeps for itself (5,
  // 100, 102, 330, 1001..1071 belong to extended data); nothing changed.
  Acad::ErrorStatus setFromRbChain(const resbuf& pRb, AcDbDatabase* auxDb = nullptr);
  // Empties the data (open for write).
  Acad::ErrorStatus clear();

  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;

 private:
  standin::UniqueResbuf m_data;
};
