// A DXF filer over a result-buffer chain: writing builds a new chain (the
// data list of acdbEntGet), reading walks a given one (acdbEntMake).
#pragma once

#include <vector>

#include "cad/db/dxf_filer.h"

namespace standin::internal {

class ChainWriter : public AcDbDxfFiler {
 public:
  explicit ChainWriter(AcDbDatabase* db) : m_db(db) {}
  AcDbDatabase* database() const override { return m_db; }
  Acad::ErrorStatus writeResBuf(const resbuf& rb) override;
  Acad::ErrorStatus readResBuf(resbuf*) override { return Acad::eEndOfFile; }
  void pushBackItem() override {}
  bool atSubclassData(const ACHAR*) override { return false; }
  bool atEOF() const override { return true; }
  // Hands the chain over (the caller releases it).
  resbuf* release();
  bool failed() const { return m_failed; }

 private:
  AcDbDatabase* m_db;
  standin::UniqueResbuf m_head;
  resbuf* m_tail = nullptr;
  bool m_failed = false;
};

class ChainReader : public AcDbDxfFiler {
 public:
  // Reads the groups of chain (not owned) from its first element on.
  ChainReader(const resbuf* chain, AcDbDatabase* db);
  AcDbDatabase* database() const override { return m_db; }
  Acad::ErrorStatus writeResBuf(const resbuf&) override { return Acad::eNotApplicable; }
  Acad::ErrorStatus readResBuf(resbuf* rb) override;
  void pushBackItem() override;
  bool atSubclassData(const ACHAR* className) override;
  bool atEOF() const override { return m_next >= m_items.size(); }
  const ACHAR* standinNextSubclassMarker() const override {
    return m_next < m_items.size() && m_items[m_next]->restype == 100 ? m_items[m_next]->resval.rstring : nullptr;
  }

 private:
  AcDbDatabase* m_db;
  std::vector<const resbuf*> m_items;
  std::size_t m_next = 0;
  bool m_hasMarkers = false;
  bool m_readAny = false;
};

}  // namespace standin::internal
