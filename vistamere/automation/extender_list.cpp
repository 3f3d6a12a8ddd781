// ExtenderList: extender bindings as protocol objects on their classes.
#include "automation/extender_list.h"

#include <new>
#include <string>

#include "automation/ansi_text.h"

namespace vistamere {

ExtenderList::~ExtenderList() {
  // Newest first, so that each class's chain unwinds from its head.
  while (!m_bindings.empty()) m_bindings.pop_front();
}

bool ExtenderList::AddBinding(ExtenderSink* sink, std::u16string_view className) {
  RemoveBinding(sink);
  try {
    const std::string name = ToAnsi(className);
    auto protocol = std::make_unique<VistamerePX>(name.c_str(), sink);
    m_bindings.push_front(Binding{sink, std::move(protocol)});
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

bool ExtenderList::RemoveBinding(ExtenderSink* sink) {
  auto before = m_bindings.before_begin();
  for (auto it = m_bindings.begin(); it != m_bindings.end(); before = it++) {
    if (it->sink != sink) continue;
    m_bindings.erase_after(before);
    break;
  }
  return true;
}

bool ExtenderList::IsBound(const ExtenderSink* sink) const {
  for (const Binding& binding : m_bindings)
    if (binding.sink == sink) return true;
  return false;
}

}  // namespace vistamere
