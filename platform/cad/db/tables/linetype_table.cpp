// AcDbLinetypeTable and AcDbLinetypeTableRecord.
#include "cad/db/tables/linetype_table.h"

#include <cmath>

#include "cad/db/dxf_filer.h"

// Keeps a linetype's description and its list of dashes and carries both to and from DXF. The dash
// vector is the single source: the count and the total length are worked out from it whenever they
// are asked for or written. A caller building a pattern sizes the list with setNumDashes first and
// then fills it through setDashLengthAt, which does not grow it. The table part supplies the typed
// iterator.
ACRX_DXF_DEFINE_MEMBERS(AcDbLinetypeTableRecord, AcDbSymbolTableRecord, "LTYPE", "")
ACRX_DXF_DEFINE_MEMBERS(AcDbLinetypeTable, AcDbSymbolTable, "TABLE", "")

AcDbLinetypeTableRecord::AcDbLinetypeTableRecord() = default;
AcDbLinetypeTableRecord::~AcDbLinetypeTableRecord() = default;

Acad::ErrorStatus AcDbLinetypeTableRecord::comments(ACHAR*& pString) const {
  ACHAR* copy = acutNewString(m_comments.c_str());
  if (copy == nullptr) return Acad::eOutOfMemory;
  pString = copy;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLinetypeTableRecord::setComments(const ACHAR* pString) {
  m_comments = pString != nullptr ? pString : "";
  return Acad::eOk;
}

// Gaps count by their size, so the dashes 0.5, -0.25, 0, -0.25 give 1.0 where a signed sum would
// give 0. An empty list gives 0.
double AcDbLinetypeTableRecord::patternLength() const {
  double total = 0.0;
  for (double dash : m_dashes) total += std::fabs(dash);
  return total;
}

double AcDbLinetypeTableRecord::dashLengthAt(int index) const {
  return index >= 0 && index < numDashes() ? m_dashes[static_cast<std::size_t>(index)] : 0.0;
}

Acad::ErrorStatus AcDbLinetypeTableRecord::setDashLengthAt(int index, double value) {
  if (index < 0 || index >= numDashes()) return Acad::eInvalidIndex;
  m_dashes[static_cast<std::size_t>(index)] = value;
  return Acad::eOk;
}

// Growing keeps the present dashes and appends zeros, shrinking drops the last ones, and a
// negative count empties the list.
void AcDbLinetypeTableRecord::setNumDashes(int count) { m_dashes.resize(count > 0 ? static_cast<std::size_t>(count) : 0); }

Acad::ErrorStatus AcDbLinetypeTableRecord::dxfOutFields(AcDbDxfFiler* filer) const {
  AcDbSymbolTableRecord::dxfOutFields(filer);
  filer->writeSubclassMarker("AcDbLinetypeTableRecord");
  outNameAndFlags(filer);
  filer->writeString(3, m_comments);
  filer->writeInt16(72, 65);
  filer->writeInt16(73, static_cast<Adesk::Int16>(m_dashes.size()));
  filer->writeDouble(40, patternLength());
  for (double dash : m_dashes) {
    filer->writeDouble(49, dash);
    filer->writeInt16(74, 0);
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLinetypeTableRecord::dxfInFields(AcDbDxfFiler* filer) {
  AcDbSymbolTableRecord::dxfInFields(filer);
  if (Acad::ErrorStatus es = enterRecordLevel(filer, "AcDbLinetypeTableRecord"); es != Acad::eOk) return es;
  // Dashes are appended as they arrive, so the old ones must go first or a second read would add
  // to them. Groups 73 and 40 are not read back: the number of 49 groups decides the count.
  m_dashes.clear();
  resbuf rb;
  while (filer->readResBuf(&rb) == Acad::eOk) {
    if (inNameOrFlags(rb)) continue;
    if (rb.restype == 3) m_comments = rb.resval.rstring != nullptr ? rb.resval.rstring : "";
    if (rb.restype == 49) m_dashes.push_back(rb.resval.rreal);
  }
  return Acad::eOk;
}

AcDbLinetypeTable::AcDbLinetypeTable() = default;
AcDbLinetypeTable::~AcDbLinetypeTable() = default;

Acad::ErrorStatus AcDbLinetypeTable::newIterator(AcDbLinetypeTableIterator*& pIterator, bool atBeginning,
                                                 bool skipDeleted) const {
  pIterator = new AcDbLinetypeTableIterator(this);
  pIterator->start(atBeginning, skipDeleted);
  return Acad::eOk;
}
