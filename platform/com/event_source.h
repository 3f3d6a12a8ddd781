// standin::EventSource: a ready connection point for an outgoing dispatch
// interface, kept as a member of the object that offers it.
//
//   class Widget : public IConnectionPointContainer, ... {
//     standin::EventSource m_events{*this, DIID__IWidgetEvents};
//     HRESULT FindConnectionPoint(REFIID iid, IConnectionPoint** point) override {
//       IConnectionPoint* const points[] = {&m_events};
//       return standin::FindConnectionPointIn(points, iid, point);
//     }
//     void Changed() { m_events.Fire(1, nullptr); }
//   };
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "com/com_ptr.h"
#include "com/connection_point.h"
#include "com/dispatch.h"

namespace standin {

class EventSource final : public IConnectionPoint {
 public:
  // `container` owns this point and outlives it; references taken on the
  // point are references on the container (AddRef/Release forward to it),
  // so a client holding the point keeps the object alive.
  EventSource(IConnectionPointContainer& container, REFIID eventInterface) noexcept;
  // Releases the sinks still connected.
  ~EventSource();
  EventSource(const EventSource&) = delete;
  EventSource& operator=(const EventSource&) = delete;

  // Answers IUnknown and IConnectionPoint: the point's own identity.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) noexcept override;
  ULONG STDMETHODCALLTYPE AddRef() noexcept override;
  ULONG STDMETHODCALLTYPE Release() noexcept override;
  HRESULT STDMETHODCALLTYPE GetConnectionInterface(IID* iid) noexcept override;
  HRESULT STDMETHODCALLTYPE GetConnectionPointContainer(IConnectionPointContainer** container) noexcept override;
  // Keeps the sink's answer to QueryInterface(eventInterface); cookies count
  // up from 1 and are never given twice by one point.
  HRESULT STDMETHODCALLTYPE Advise(IUnknown* sink, DWORD* cookie) noexcept override;
  HRESULT STDMETHODCALLTYPE Unadvise(DWORD cookie) noexcept override;
  HRESULT STDMETHODCALLTYPE EnumConnections(IEnumConnections** connections) noexcept override;

  // Calls IDispatch::Invoke(id, IID_NULL, LOCALE_USER_DEFAULT,
  // DISPATCH_METHOD, params, result, nullptr, nullptr) on each sink in
  // connection order, `params` null meaning no arguments. The number of sinks
  // is taken at the start; position i is read again before each call (a sink
  // that disconnects during the firing shifts the later ones), and each sink
  // is retained around its call, whose result is cleared. Returns the
  // HRESULT of the last call made, S_OK when none was. The outgoing interface
  // must be a dispatch interface (its sinks' pointers are IDispatch).
  HRESULT Fire(DISPID id, DISPPARAMS* params) noexcept;
  std::size_t SinkCount() const noexcept { return m_connections.size(); }
  // The sink at `position` as QueryInterface gave it (not retained), or
  // nullptr past the end: for outgoing interfaces called early-bound.
  IUnknown* SinkAt(std::size_t position) const noexcept;
  // Releases every sink, as the object does when it goes away.
  void DisconnectAll() noexcept;
  const IID& InterfaceId() const noexcept { return m_iid; }

 private:
  struct Connection {
    DWORD cookie;
    ComPtr<IUnknown> sink;
  };
  IConnectionPointContainer& m_container;
  IID m_iid;
  std::vector<Connection> m_connections;
  DWORD m_nextCookie = 1;
};

// FindConnectionPoint over an object's points: the one whose interface is
// `iid`, retained, or CONNECT_E_NOCONNECTION (E_POINTER for a null `point`).
HRESULT FindConnectionPointIn(std::span<IConnectionPoint* const> points, REFIID iid,
                              IConnectionPoint** point) noexcept;
// EnumConnectionPoints over an object's points, in the order given; the
// enumerator retains them. E_POINTER, E_OUTOFMEMORY.
HRESULT EnumConnectionPointsOf(std::span<IConnectionPoint* const> points,
                               IEnumConnectionPoints** result) noexcept;

}  // namespace standin
