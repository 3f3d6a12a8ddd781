// The loader's filer: one record's items as the AcDbDxfFiler stream an
// object reads with dxfInFields, with the subclass levels its markers (100)
// make, and the item each failure points at.
#pragma once

#include <span>

#include "cad/db/dxf_filer.h"
#include "cad/dxf/internal/record_items.h"

namespace standin::internal {

class DxfRecordFiler final : public AcDbDxfFiler {
 public:
  // `hasMarkers`: whether any of the items is a subclass marker (100).
  DxfRecordFiler(AcDbDatabase* database, std::span<const DxfItem> items, bool hasMarkers);

  AcDbDatabase* database() const override { return m_database; }
  // The reader's filer only reads: eNotApplicable.
  Acad::ErrorStatus writeResBuf(const resbuf& rb) override;
  Acad::ErrorStatus readResBuf(resbuf* rb) override;
  void pushBackItem() override;
  bool atSubclassData(const ACHAR* className) override;
  bool atEOF() const override { return m_next >= m_items.size(); }

  // The item a failing dxfInFields stumbled on, for the error text: a
  // subclass marker no level asked for, else the item read last (or the
  // marker of the level when it read nothing), else the next; nullptr for
  // an empty record.
  const DxfItem* blamedItem() const;
  // True when the class's last read found the end of the items: a failure
  // then refuses the groups together rather than one of them.
  bool refusedAfterTheLastGroup() const { return m_readPastTheEnd; }

 private:
  bool is_marker(std::size_t index) const;

  AcDbDatabase* m_database;
  std::span<const DxfItem> m_items;
  std::size_t m_next = 0;
  // One past the item read last; 0 before any read.
  std::size_t m_lastRead = 0;
  // One past the marker atSubclassData entered last; 0 when none.
  std::size_t m_enteredMarker = 0;
  // One past the marker atSubclassData refused last; 0 when none.
  std::size_t m_refusedMarker = 0;
  bool m_hasMarkers;
  bool m_readPastTheEnd = false;
};

}  // namespace standin::internal
