// The listener list shared by the application object and the popup.
#include "core/listener_source.h"

namespace vistamere {

ListenerSource::~ListenerSource() {
  // A listener may remove itself (or another) while it is told: each node
  // leaves the list before its listener hears of it.
  while (!m_listeners.empty()) {
    Listener* listener = m_listeners.front();
    m_listeners.pop_front();
    listener->SourceDestroyed(this);
    listener->Release();
  }
}

void ListenerSource::AddListener(Listener* listener) {
  if (listener == nullptr) return;
  listener->Retain();
  m_listeners.push_front(listener);
}

void ListenerSource::RemoveListener(Listener* listener) {
  auto before = m_listeners.before_begin();
  for (auto it = m_listeners.begin(); it != m_listeners.end(); before = it++) {
    if (*it != listener) continue;
    m_listeners.erase_after(before);
    listener->Release();
    return;
  }
}

}  // namespace vistamere
