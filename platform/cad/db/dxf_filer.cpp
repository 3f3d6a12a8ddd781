// AcDbDxfFiler's typed writers and the result-buffer chain filers.
#include "cad/db/dxf_filer.h"

#include <cstring>

#include "cad/db/internal/chain_filer.h"
#include "cad/db/internal/resbuf_copy.h"
#include "cad/db/objects/object.h"

// Packs typed values into result buffers, gathers them in a chain, and walks such a chain to hand
// the groups back. The typed writers end in the virtual writeResBuf, whose ChainWriter form
// appends a copy, so the caller's buffer may be a temporary. ChainReader keeps pointers into the
// chain it is given, which must therefore outlive it. Reading goes one class level at a time:
// atSubclassData enters a level, readResBuf runs to its end, and only then is the next level asked
// for.
AcDbDxfFiler::~AcDbDxfFiler() = default;

Acad::ErrorStatus AcDbDxfFiler::writeString(int code, const ACHAR* value) {
  resbuf rb{};
  rb.restype = static_cast<short>(code);
  // The text is only borrowed through the cast, so a writeResBuf that keeps the group must copy
  // it.
  rb.resval.rstring = const_cast<ACHAR*>(value != nullptr ? value : "");
  return writeResBuf(rb);
}

Acad::ErrorStatus AcDbDxfFiler::writeInt16(int code, Adesk::Int16 value) {
  resbuf rb{};
  rb.restype = static_cast<short>(code);
  rb.resval.rint = value;
  return writeResBuf(rb);
}

Acad::ErrorStatus AcDbDxfFiler::writeInt32(int code, Adesk::Int32 value) {
  resbuf rb{};
  rb.restype = static_cast<short>(code);
  rb.resval.rlong = value;
  return writeResBuf(rb);
}

Acad::ErrorStatus AcDbDxfFiler::writeDouble(int code, double value) {
  resbuf rb{};
  rb.restype = static_cast<short>(code);
  rb.resval.rreal = value;
  return writeResBuf(rb);
}

Acad::ErrorStatus AcDbDxfFiler::writeAngle(int code, double radians) {
  return writeDouble(code, radians * 57.295779513082320877);
}

Acad::ErrorStatus AcDbDxfFiler::writePoint2d(int code, const AcGePoint2d& value) {
  resbuf rb{};
  rb.restype = static_cast<short>(code);
  rb.resval.rpoint[0] = value.x;
  rb.resval.rpoint[1] = value.y;
  rb.resval.rpoint[2] = 0.0;
  return writeResBuf(rb);
}

Acad::ErrorStatus AcDbDxfFiler::writePoint3d(int code, const AcGePoint3d& value) {
  resbuf rb{};
  rb.restype = static_cast<short>(code);
  rb.resval.rpoint[0] = value.x;
  rb.resval.rpoint[1] = value.y;
  rb.resval.rpoint[2] = value.z;
  return writeResBuf(rb);
}

Acad::ErrorStatus AcDbDxfFiler::writeVector3d(int code, const AcGeVector3d& value) {
  return writePoint3d(code, AcGePoint3d(value.x, value.y, value.z));
}

Acad::ErrorStatus AcDbDxfFiler::writeObjectId(int code, AcDbObjectId value) {
  if (value.isNull()) return Acad::eOk;
  resbuf rb{};
  rb.restype = static_cast<short>(code);
  rb.resval.rlname[0] = value.asOldId();
  rb.resval.rlname[1] = 0;
  return writeResBuf(rb);
}

Acad::ErrorStatus standin::readObjectId(const resbuf& rb, AcDbObjectId& id) {
  AcDbObjectId found;
  // The lookup fills a local, which is what leaves id alone on failure.
  if (acdbGetObjectId(found, rb.resval.rlname) != Acad::eOk) return Acad::eInvalidAdsName;
  id = found;
  return Acad::eOk;
}

namespace standin::internal {

Acad::ErrorStatus ChainWriter::writeResBuf(const resbuf& rb) {
  resbuf* copy = copy_resbuf(&rb);
  if (copy == nullptr) {
    // The flag lets a caller ignore the status of single writes and ask once at the end, as
    // acdbEntGetX does.
    m_failed = true;
    return Acad::eOutOfMemory;
  }
  copy->rbnext = nullptr;
  if (m_tail == nullptr) {
    m_head.reset(copy);
  } else {
    m_tail->rbnext = copy;
  }
  m_tail = copy;
  return Acad::eOk;
}

resbuf* ChainWriter::release() {
  // Without this reset a later write would link its group onto a chain the caller now owns.
  m_tail = nullptr;
  return m_head.release();
}

ChainReader::ChainReader(const resbuf* chain, AcDbDatabase* db) : m_db(db) {
  // The whole list is scanned up front because a marker anywhere in it changes how the first read
  // behaves.
  for (const resbuf* rb = chain; rb != nullptr; rb = rb->rbnext) {
    m_items.push_back(rb);
    if (rb->restype == 100) m_hasMarkers = true;
  }
}

Acad::ErrorStatus ChainReader::readResBuf(resbuf* rb) {
  if (m_next >= m_items.size()) return Acad::eEndOfFile;
  const resbuf* item = m_items[m_next];
  // A marker ends the current class level; it is read by atSubclassData.
  if (m_hasMarkers && item->restype == 100) return Acad::eEndOfFile;
  *rb = *item;
  // The copied link would otherwise lead the caller on into the source list.
  rb->rbnext = nullptr;
  ++m_next;
  m_readAny = true;
  return Acad::eOk;
}

void ChainReader::pushBackItem() {
  if (m_next > 0 && m_readAny) --m_next;
}

bool ChainReader::atSubclassData(const ACHAR* className) {
  if (!m_hasMarkers) {
    // A list without markers: every class level reads it all.
    m_next = 0;
    return true;
  }
  // The previous level must have been read to its end by now: a leftover group would pass the test
  // below whatever className is.
  if (m_next >= m_items.size()) return false;
  const resbuf* item = m_items[m_next];
  // Data before the first marker belongs to the level that asks first.
  if (item->restype != 100) return true;
  if (item->restype != 100 || item->resval.rstring == nullptr || className == nullptr ||
      std::strcmp(item->resval.rstring, className) != 0)
    return false;
  ++m_next;
  return true;
}

}  // namespace standin::internal
