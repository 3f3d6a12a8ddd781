// The IUnknown bookkeeping the run-time's own objects share: a reference
// count that deletes its object with the last reference, and the answer
// QueryInterface gives once the object has picked the interface.
#pragma once

#include <atomic>

#include "com/hresult.h"
#include "com/unknown.h"

namespace standin::internal {

// Starts at one reference (the creator's). Used as
//   ULONG AddRef() override { return m_references.add(); }
//   ULONG Release() override { return m_references.release([this] { delete this; }); }
// (the object deletes itself, so that its destructor may stay private).
class RefCount {
 public:
  ULONG add() noexcept { return ++m_count; }
  // Calls destroy, which deletes the owner, when the count reaches zero.
  template <typename Destroy>
  ULONG release(Destroy&& destroy) noexcept {
    const ULONG left = --m_count;
    if (left == 0) destroy();
    return left;
  }

 private:
  std::atomic<ULONG> m_count{1};
};

// *object gets found with a reference added (S_OK), or nullptr when the
// object answers no such interface (E_NOINTERFACE); E_POINTER for a null
// object.
inline HRESULT answer_query(IUnknown* found, void** object) noexcept {
  if (object == nullptr) return E_POINTER;
  *object = found;
  if (found == nullptr) return E_NOINTERFACE;
  found->AddRef();
  return S_OK;
}

}  // namespace standin::internal
