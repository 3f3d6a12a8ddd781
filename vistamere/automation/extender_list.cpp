// ExtenderList: extender bindings as protocol objects on their classes.
#include "automation/extender_list.h"

#include <new>
#include <string>

#include "automation/ansi_text.h"

namespace vistamere {

ExtenderList::~ExtenderList() {
  // Newest first, so that each class's chain unwinds from its head.
  while (!m_bindings.empty()) m_bindings.pop_front();
  m_retired.clear();
}

void ExtenderList::Binding::HandleScopeText(ScopeText& text, AcDbEntity* object) {
  struct Running {
    int& count;
    explicit Running(int& c) : count(c) { ++count; }
    ~Running() { --count; }
  } running(list.m_handlersRunning);
  sink->HandleScopeText(text, object);
}

bool ExtenderList::AddBinding(ExtenderSink* sink, std::u16string_view className) {
  RemoveBinding(sink);
  try {
    const std::string name = ToAnsi(className);
    // In place first: the protocol object keeps the binding as its sink.
    m_bindings.emplace_front(*this, sink);
    try {
      m_bindings.front().protocol = std::make_unique<VistamerePX>(name.c_str(), &m_bindings.front());
    } catch (...) {
      m_bindings.pop_front();
      throw;
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

bool ExtenderList::RemoveBinding(ExtenderSink* sink) {
  auto before = m_bindings.before_begin();
  for (auto it = m_bindings.begin(); it != m_bindings.end(); before = it++) {
    if (it->sink != sink) continue;
    if (m_handlersRunning > 0) {
      // Out of its class's chain now; its memory stays for the describe
      // that may be running it.
      it->protocol->retire();
      m_retired.splice_after(m_retired.before_begin(), m_bindings, before);
    } else {
      m_bindings.erase_after(before);
    }
    break;
  }
  DropRetired();
  return true;
}

bool ExtenderList::IsBound(const ExtenderSink* sink) const {
  for (const Binding& binding : m_bindings)
    if (binding.sink == sink) return true;
  return false;
}

void ExtenderList::DropRetired() {
  if (m_handlersRunning == 0) m_retired.clear();
}

}  // namespace vistamere
