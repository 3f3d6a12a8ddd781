// AcDbXrecord: an application's list of groups.
#include "cad/db/objects/xrecord.h"

#include "cad/db/dxf_filer.h"
#include "cad/db/internal/resbuf_copy.h"

ACRX_DXF_DEFINE_MEMBERS(AcDbXrecord, AcDbObject, "XRECORD", "")

AcDbXrecord::AcDbXrecord() = default;
AcDbXrecord::~AcDbXrecord() = default;

namespace {
bool is_reserved_code(int code) {
  // Application data may hold any group but the ones that frame an object and
  // its extended data; the host itself writes 102 and 330 groups there.
  return code < 1 || code == 5 || code == 100 || (code >= 1000 && code <= 1071);
}
}  // namespace

Acad::ErrorStatus AcDbXrecord::rbChain(resbuf*& pRb, AcDbDatabase*) const {
  pRb = standin::internal::copy_chain(m_data.get());
  return Acad::eOk;
}

Acad::ErrorStatus AcDbXrecord::setFromRbChain(const resbuf& pRb, AcDbDatabase*) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  for (const resbuf* rb = &pRb; rb != nullptr; rb = rb->rbnext)
    if (is_reserved_code(rb->restype)) return Acad::eInvalidDxfCode;
  m_data.reset(standin::internal::copy_chain(&pRb));
  return Acad::eOk;
}

Acad::ErrorStatus AcDbXrecord::clear() {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  m_data.reset();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbXrecord::dxfOutFields(AcDbDxfFiler* filer) const {
  AcDbObject::dxfOutFields(filer);
  filer->writeSubclassMarker("AcDbXrecord");
  for (const resbuf* rb = m_data.get(); rb != nullptr; rb = rb->rbnext) filer->writeResBuf(*rb);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbXrecord::dxfInFields(AcDbDxfFiler* filer) {
  AcDbObject::dxfInFields(filer);
  if (!filer->atSubclassData("AcDbXrecord")) return Acad::eBadDxfSequence;
  standin::internal::ChainBuilder chain;
  resbuf rb;
  while (filer->readResBuf(&rb) == Acad::eOk) {
    if (is_reserved_code(rb.restype)) return Acad::eInvalidDxfCode;
    chain.append(rb);
  }
  m_data.reset(chain.release());
  return Acad::eOk;
}
