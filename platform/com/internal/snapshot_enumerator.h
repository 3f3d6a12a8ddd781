// An enumerator over a snapshot of items, shared by its clones, for the
// IEnum* interfaces of connection points.
#pragma once

#include <memory>
#include <new>
#include <vector>

#include "com/internal/ref_count.h"
#include "com/unknown.h"

namespace standin::internal {

// Interface: the IEnum* interface; Traits::Stored the snapshot's item (holding
// its references), Traits::Out the item handed out, Traits::HandOut(stored)
// giving one retained for the receiver.
template <typename Interface, typename Traits>
class SnapshotEnumerator final : public Interface {
 public:
  using Snapshot = std::vector<typename Traits::Stored>;

  SnapshotEnumerator(const IID& iid, std::shared_ptr<const Snapshot> items, std::size_t position)
      : m_iid(iid), m_items(std::move(items)), m_position(position) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) noexcept override {
    const bool known = iid == IID_IUnknown || iid == m_iid;
    return answer_query(known ? static_cast<Interface*>(this) : nullptr, object);
  }
  ULONG STDMETHODCALLTYPE AddRef() noexcept override { return m_references.add(); }
  ULONG STDMETHODCALLTYPE Release() noexcept override { return m_references.release([this] { delete this; }); }

  HRESULT STDMETHODCALLTYPE Next(ULONG count, typename Traits::Out* items, ULONG* fetched) noexcept override {
    if (items == nullptr || (fetched == nullptr && count != 1)) return E_POINTER;
    ULONG done = 0;
    while (done < count && m_position < m_items->size()) {
      items[done++] = Traits::HandOut((*m_items)[m_position++]);
    }
    if (fetched != nullptr) *fetched = done;
    return done == count ? S_OK : S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE Skip(ULONG count) noexcept override {
    const std::size_t left = m_items->size() - m_position;
    if (count > left) {
      m_position = m_items->size();
      return S_FALSE;
    }
    m_position += count;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Reset() noexcept override {
    m_position = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Clone(Interface** copy) noexcept override {
    if (copy == nullptr) return E_POINTER;
    *copy = new (std::nothrow) SnapshotEnumerator(m_iid, m_items, m_position);
    return *copy != nullptr ? S_OK : E_OUTOFMEMORY;
  }

 private:
  ~SnapshotEnumerator() = default;

  LiveComObject m_live;
  RefCount m_references;
  IID m_iid;
  std::shared_ptr<const Snapshot> m_items;
  std::size_t m_position;
};

}  // namespace standin::internal
