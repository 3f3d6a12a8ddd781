// The editor: reactors told when commands start and end, and whether the
// host is idle.
//
//   class HideOnCommand : public AcEditorReactor {
//     void commandWillStart(const ACHAR* cmdStr) override { ... }   // "ZOOM"
//   };
//   HideOnCommand reactor;
//   acedEditor->addReactor(&reactor);
//   ...
//   acedEditor->removeReactor(&reactor);
#pragma once

#include "cad/base/ac_char.h"
#include "cad/db/db_types.h"
#include "cad/rx/rx_dictionary.h"
#include "cad/rx/rx_object.h"

// Receives the editor's notifications; every callback does nothing unless
// overridden. Command names are the command's global name in capitals
// ("ZOOM" for "_zoom" or "-Zoom" typed).
class AcEditorReactor : public AcRxObject {
 public:
  ACRX_DECLARE_MEMBERS(AcEditorReactor);
  ~AcEditorReactor() override;

  // Before the command's first prompt; the host is no longer quiescent.
  virtual void commandWillStart(const ACHAR* cmdStr);
  // The command ran to its end.
  virtual void commandEnded(const ACHAR* cmdStr);
  // The user cancelled one of its prompts (ESC), or a prompt could not get
  // an answer.
  virtual void commandCancelled(const ACHAR* cmdStr);
  // The command's function failed (it threw).
  virtual void commandFailed(const ACHAR* cmdStr);
  // A name typed at the command prompt names no command. al is the host's
  // list for a module that would supply one; this host passes nullptr.
  virtual void unknownCommand(const ACHAR* cmdStr, AcDbVoidPtrArray* al);
  // LISP evaluation from the command line.
  virtual void lispWillStart(const ACHAR* firstLine);
  virtual void lispEnded();
  virtual void lispCancelled();

 protected:
  AcEditorReactor() = default;
};

// The one editor object, registered as "AcEditor" in the system registry.
// Reactors are kept in the order they were added and called in that order;
// one added while a notification runs hears the next one, one removed while
// it runs (itself or another) is not called again.
class AcEditor : public AcRxObject {
 public:
  ACRX_DECLARE_MEMBERS(AcEditor);
  ~AcEditor() override;

  // Adding a reactor that is already added, or nullptr, does nothing.
  void addReactor(AcEditorReactor* reactor);
  // Removing one that is not added does nothing.
  void removeReactor(AcEditorReactor* reactor);

 private:
  friend AcEditor* standin_make_editor();
  AcEditor() = default;
};

#define acedEditor AcEditor::cast(acrxSysRegistry()->at("AcEditor"))

// True when the host is idle at its command prompt: no command runs and no
// prompt waits for input (a module's prompt outside a command included).
bool acedAcadInQuiescentState();
