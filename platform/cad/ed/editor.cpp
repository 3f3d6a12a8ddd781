// The editor object, its reactor list and the host's quiescent state.
#include "cad/ed/editor.h"

#include <algorithm>
#include <vector>

#include "cad/ed/internal/editor_events.h"
#include "cad/rx/rx_class.h"

ACRX_NO_CONS_DEFINE_MEMBERS(AcEditorReactor, AcRxObject)
ACRX_NO_CONS_DEFINE_MEMBERS(AcEditor, AcRxObject)

namespace {

struct EditorState {
  AcEditor* editor = nullptr;
  std::vector<AcEditorReactor*> reactors;
  int busy = 0;
};

EditorState& state() {
  // Never destroyed: modules remove their reactors during their own static
  // destruction, which may come after ours.
  static auto* s = new EditorState();
  return *s;
}

bool is_added(const AcEditorReactor* reactor) {
  const auto& reactors = state().reactors;
  return std::find(reactors.begin(), reactors.end(), reactor) != reactors.end();
}

template <typename Call>
void notify(Call&& call) {
  const std::vector<AcEditorReactor*> snapshot = state().reactors;
  for (AcEditorReactor* reactor : snapshot) {
    if (!is_added(reactor)) continue;
    try {
      call(reactor);
    } catch (...) {
      // A reactor's failure is its own; the others still hear of it.
    }
  }
}

}  // namespace

AcEditor* standin_make_editor() { return new AcEditor(); }

namespace {

// The editor exists once the editor library is loaded, as the host's does
// before any module: its classes in the class dictionary, the object in the
// system registry.
[[maybe_unused]] const bool s_editorReady = [] {
  AcEditorReactor::rxInit();
  AcEditor::rxInit();
  state().editor = standin_make_editor();
  acrxSysRegistry()->atPut("AcEditor", state().editor);
  return true;
}();

}  // namespace

AcEditorReactor::~AcEditorReactor() = default;
void AcEditorReactor::commandWillStart(const ACHAR*) {}
void AcEditorReactor::commandEnded(const ACHAR*) {}
void AcEditorReactor::commandCancelled(const ACHAR*) {}
void AcEditorReactor::commandFailed(const ACHAR*) {}
void AcEditorReactor::unknownCommand(const ACHAR*, AcDbVoidPtrArray*) {}
void AcEditorReactor::lispWillStart(const ACHAR*) {}
void AcEditorReactor::lispEnded() {}
void AcEditorReactor::lispCancelled() {}

AcEditor::~AcEditor() = default;

void AcEditor::addReactor(AcEditorReactor* reactor) {
  if (reactor == nullptr || is_added(reactor)) return;
  state().reactors.push_back(reactor);
}

void AcEditor::removeReactor(AcEditorReactor* reactor) { std::erase(state().reactors, reactor); }

bool acedAcadInQuiescentState() { return state().busy == 0; }

namespace standin::internal {

void notify_editor_reactors(void (AcEditorReactor::*member)(const ACHAR*), const ACHAR* argument) {
  notify([&](AcEditorReactor* reactor) { (reactor->*member)(argument); });
}

void notify_editor_reactors(void (AcEditorReactor::*member)()) {
  notify([&](AcEditorReactor* reactor) { (reactor->*member)(); });
}

void notify_unknown_command(const ACHAR* name) {
  notify([&](AcEditorReactor* reactor) { reactor->unknownCommand(name, nullptr); });
}

BusyScope::BusyScope() { ++state().busy; }
BusyScope::~BusyScope() { --state().busy; }

}  // namespace standin::internal
