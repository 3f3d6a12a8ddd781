// What the command processor and the prompts tell the editor: the
// notifications to fire and the activity that ends the quiescent state.
#pragma once

#include "cad/base/ac_char.h"

class AcEditorReactor;

namespace standin::internal {

// Calls member on every editor reactor, in the order they were added, with
// the reactors added at the start of the call; one removed meanwhile is
// skipped. An exception from a reactor is swallowed.
void notify_editor_reactors(void (AcEditorReactor::*member)(const ACHAR*), const ACHAR* argument);
void notify_editor_reactors(void (AcEditorReactor::*member)());
void notify_unknown_command(const ACHAR* name);

// Marks the host as busy (not quiescent) for the life of the scope: a
// command that runs, or a prompt that waits. Scopes nest.
class BusyScope {
 public:
  BusyScope();
  ~BusyScope();
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;
};

}  // namespace standin::internal
