// HoverEditorReactor: the popup goes when any command starts.
#include "core/hover_editor_reactor.h"

#include "core/vistamere_app.h"
#include "hover/scope_popup.h"

namespace vistamere {

namespace {
AcEditor* HostEditor() { return acedEditor; }
}  // namespace

HoverEditorReactor::HoverEditorReactor(VistamereApp& app) : m_app(app) {
  if (AcEditor* editor = HostEditor()) editor->addReactor(this);
}

HoverEditorReactor::~HoverEditorReactor() {
  if (AcEditor* editor = HostEditor()) editor->removeReactor(this);
}

AcRxClass* HoverEditorReactor::isA() const {
  AcRxDictionary* classes = acrxClassDictionary;
  return classes != nullptr ? AcRxClass::cast(classes->at("AcEditorReactor")) : nullptr;
}

void HoverEditorReactor::commandWillStart(const ACHAR*) {
  try {
    m_app.Popup()->ArmTimer(0);
  } catch (...) {
    // The host's command goes on whatever happens to the popup.
  }
}

}  // namespace vistamere
