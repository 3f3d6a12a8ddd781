// Objects kept per drawing and dropped when the drawing goes.
//
//   PerDrawing<Indexes>& all = ...;                     // one static store
//   Indexes& mine = all.get(db, [&] { auto p = std::make_unique<Indexes>(); db.addReactor(p.get()); return p; });
//   void Indexes::goodbye(const AcDbDatabase* db) noexcept { all.retire(db); }
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

class AcDbDatabase;

namespace standin::internal {

template <class T>
class PerDrawing {
 public:
  // The drawing's object, nullptr when it has none.
  T* find(const AcDbDatabase* db) {
    m_retired.clear();
    auto it = m_byDatabase.find(db);
    return it == m_byDatabase.end() ? nullptr : it->second.get();
  }
  // The drawing's object; make() gives it on first use (and attaches what
  // will call retire when the drawing goes).
  template <class Make>
  T& get(AcDbDatabase& db, Make make) {
    m_retired.clear();
    std::unique_ptr<T>& entry = m_byDatabase[&db];
    if (entry == nullptr) entry = make();
    return *entry;
  }
  // Forgets the drawing's object, so that a drawing made later at the same
  // address starts with none. Called from the drawing's goodbye, which the
  // object's own reactor may be running: it is freed at the next lookup.
  void retire(const AcDbDatabase* db) noexcept {
    auto it = m_byDatabase.find(db);
    if (it == m_byDatabase.end()) return;
    try {
      m_retired.push_back(std::move(it->second));
    } catch (...) {
      // Out of memory: the object outlives the call by being kept forever.
      (void)it->second.release();
    }
    m_byDatabase.erase(it);
  }

 private:
  std::unordered_map<const AcDbDatabase*, std::unique_ptr<T>> m_byDatabase;
  std::vector<std::unique_ptr<T>> m_retired;
};

}  // namespace standin::internal
