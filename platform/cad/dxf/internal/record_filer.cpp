// Class levels over a record's items, as the host's list filer makes them.
#include "cad/dxf/internal/record_filer.h"

#include <cstring>

namespace standin::internal {

namespace {
constexpr int kSubclassMarker = 100;
}

DxfRecordFiler::DxfRecordFiler(AcDbDatabase* database, std::span<const DxfItem> items, bool hasMarkers)
    : m_database(database), m_items(items), m_hasMarkers(hasMarkers) {}

bool DxfRecordFiler::is_marker(std::size_t index) const {
  return m_items[index].rb.restype == kSubclassMarker;
}

Acad::ErrorStatus DxfRecordFiler::writeResBuf(const resbuf&) { return Acad::eNotApplicable; }

Acad::ErrorStatus DxfRecordFiler::readResBuf(resbuf* rb) {
  if (rb == nullptr) return Acad::eNullObjectPointer;
  // A marker ends the current class level; atSubclassData reads it.
  if (m_next >= m_items.size()) {
    m_readPastTheEnd = true;
    return Acad::eEndOfFile;
  }
  if (m_hasMarkers && is_marker(m_next)) return Acad::eEndOfFile;
  *rb = m_items[m_next].rb;
  rb->rbnext = nullptr;
  ++m_next;
  m_lastRead = m_next;
  m_readPastTheEnd = false;
  return Acad::eOk;
}

void DxfRecordFiler::pushBackItem() {
  if (m_next > 0 && m_lastRead > 0) --m_next;
}

bool DxfRecordFiler::atSubclassData(const ACHAR* className) {
  if (!m_hasMarkers) {
    // A list without markers (R12, or a writer that leaves them out): every
    // class level reads it all.
    m_next = 0;
    return true;
  }
  if (m_next >= m_items.size()) return false;
  // Groups before a marker belong to the level that asks first.
  if (!is_marker(m_next)) return true;
  const char* text = m_items[m_next].rb.resval.rstring;
  if (text == nullptr || className == nullptr || std::strcmp(text, className) != 0) {
    m_refusedMarker = m_next + 1;
    return false;
  }
  ++m_next;
  m_refusedMarker = 0;
  m_enteredMarker = m_next;
  return true;
}

const DxfItem* DxfRecordFiler::blamedItem() const {
  if (m_items.empty()) return nullptr;
  if (m_refusedMarker > 0) return &m_items[m_refusedMarker - 1];
  if (m_enteredMarker > m_lastRead) return &m_items[m_enteredMarker - 1];
  if (m_lastRead > 0) return &m_items[m_lastRead - 1];
  return &m_items[m_next < m_items.size() ? m_next : m_items.size() - 1];
}

}  // namespace standin::internal
