// The connection point of an outgoing dispatch interface: connections by
// cookie, their enumeration, and firing events through each sink's Invoke.
#include "com/event_source.h"

#include <utility>

#include "com/internal/snapshot_enumerator.h"

namespace {

struct ConnectionTraits {
  struct Stored {
    DWORD cookie;
    standin::ComPtr<IUnknown> sink;
  };
  using Out = CONNECTDATA;
  static CONNECTDATA HandOut(const Stored& stored) {
    stored.sink->AddRef();
    return CONNECTDATA{stored.sink.get(), stored.cookie};
  }
};
using ConnectionEnumerator = standin::internal::SnapshotEnumerator<IEnumConnections, ConnectionTraits>;

struct PointTraits {
  using Stored = standin::ComPtr<IConnectionPoint>;
  using Out = IConnectionPoint*;
  static IConnectionPoint* HandOut(const Stored& stored) {
    stored->AddRef();
    return stored.get();
  }
};
using PointEnumerator = standin::internal::SnapshotEnumerator<IEnumConnectionPoints, PointTraits>;

}  // namespace

namespace standin {

EventSource::EventSource(IConnectionPointContainer& container, REFIID eventInterface) noexcept
    : m_container(container), m_iid(eventInterface) {}

EventSource::~EventSource() { DisconnectAll(); }

HRESULT EventSource::QueryInterface(REFIID iid, void** object) noexcept {
  if (object == nullptr) return E_POINTER;
  if (!(iid == IID_IUnknown) && !(iid == IID_IConnectionPoint)) {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  *object = static_cast<IConnectionPoint*>(this);
  AddRef();
  return S_OK;
}

ULONG EventSource::AddRef() noexcept { return m_container.AddRef(); }

ULONG EventSource::Release() noexcept { return m_container.Release(); }

HRESULT EventSource::GetConnectionInterface(IID* iid) noexcept {
  if (iid == nullptr) return E_POINTER;
  *iid = m_iid;
  return S_OK;
}

HRESULT EventSource::GetConnectionPointContainer(IConnectionPointContainer** container) noexcept {
  if (container == nullptr) return E_POINTER;
  m_container.AddRef();
  *container = &m_container;
  return S_OK;
}

HRESULT EventSource::Advise(IUnknown* sink, DWORD* cookie) noexcept {
  if (cookie == nullptr) return E_POINTER;
  *cookie = 0;
  if (sink == nullptr) return E_POINTER;
  if (m_nextCookie == 0) return CONNECT_E_ADVISELIMIT;
  void* outgoing = nullptr;
  if (FAILED(sink->QueryInterface(m_iid, &outgoing)) || outgoing == nullptr) {
    return CONNECT_E_CANNOTCONNECT;
  }
  ComPtr<IUnknown> held = ComPtr<IUnknown>::Adopt(static_cast<IUnknown*>(outgoing));
  try {
    m_connections.push_back(Connection{m_nextCookie, std::move(held)});
  } catch (...) {
    return E_OUTOFMEMORY;
  }
  *cookie = m_nextCookie++;
  return S_OK;
}

HRESULT EventSource::Unadvise(DWORD cookie) noexcept {
  for (auto it = m_connections.begin(); it != m_connections.end(); ++it) {
    if (it->cookie != cookie || cookie == 0) continue;
    // Released once out of the list: the sink's release may call back here.
    ComPtr<IUnknown> sink = std::move(it->sink);
    m_connections.erase(it);
    return S_OK;
  }
  return CONNECT_E_NOCONNECTION;
}

HRESULT EventSource::EnumConnections(IEnumConnections** connections) noexcept {
  if (connections == nullptr) return E_POINTER;
  *connections = nullptr;
  try {
    auto snapshot = std::make_shared<ConnectionEnumerator::Snapshot>();
    for (const Connection& c : m_connections) snapshot->push_back({c.cookie, c.sink});
    *connections = new ConnectionEnumerator(IID_IEnumConnections, std::move(snapshot), 0);
  } catch (...) {
    return E_OUTOFMEMORY;
  }
  return S_OK;
}

HRESULT EventSource::Fire(DISPID id, DISPPARAMS* params) noexcept {
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  HRESULT last = S_OK;
  const std::size_t count = m_connections.size();
  for (std::size_t position = 0; position < count; ++position) {
    if (position >= m_connections.size()) break;
    const ComPtr<IUnknown> sink = m_connections[position].sink;
    // The outgoing interface is a dispatch interface: its pointer is an
    // IDispatch whatever its IID.
    auto* dispatch = reinterpret_cast<IDispatch*>(sink.get());
    VARIANT result;
    VariantInit(&result);
    last = dispatch->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD,
                            params != nullptr ? params : &none, &result, nullptr, nullptr);
    VariantClear(&result);
  }
  return last;
}

IUnknown* EventSource::SinkAt(std::size_t position) const noexcept {
  return position < m_connections.size() ? m_connections[position].sink.get() : nullptr;
}

void EventSource::DisconnectAll() noexcept {
  std::vector<Connection> gone;
  gone.swap(m_connections);
}

HRESULT FindConnectionPointIn(std::span<IConnectionPoint* const> points, REFIID iid,
                              IConnectionPoint** point) noexcept {
  if (point == nullptr) return E_POINTER;
  *point = nullptr;
  for (IConnectionPoint* candidate : points) {
    IID offered = IID_NULL;
    if (candidate != nullptr && SUCCEEDED(candidate->GetConnectionInterface(&offered)) && offered == iid) {
      candidate->AddRef();
      *point = candidate;
      return S_OK;
    }
  }
  return CONNECT_E_NOCONNECTION;
}

HRESULT EnumConnectionPointsOf(std::span<IConnectionPoint* const> points,
                               IEnumConnectionPoints** result) noexcept {
  if (result == nullptr) return E_POINTER;
  *result = nullptr;
  try {
    auto snapshot = std::make_shared<PointEnumerator::Snapshot>();
    for (IConnectionPoint* point : points) snapshot->push_back(ComPtr<IConnectionPoint>(point));
    *result = new PointEnumerator(IID_IEnumConnectionPoints, std::move(snapshot), 0);
  } catch (...) {
    return E_OUTOFMEMORY;
  }
  return S_OK;
}

}  // namespace standin
