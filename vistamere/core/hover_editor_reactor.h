// HoverEditorReactor: hides the popup whenever a command starts.
#pragma once

#include "host/host.h"

namespace vistamere {

class VistamereApp;

// Joins the host's editor on construction and leaves it on destruction. It
// has no run-time class of its own: isA reports the host's AcEditorReactor.
class HoverEditorReactor : public AcEditorReactor {
 public:
  explicit HoverEditorReactor(VistamereApp& app);
  ~HoverEditorReactor() override;
  HoverEditorReactor(const HoverEditorReactor&) = delete;
  HoverEditorReactor& operator=(const HoverEditorReactor&) = delete;

  // The class "AcEditorReactor" of the host's class dictionary.
  AcRxClass* isA() const override;
  // Hides the popup and stops the hover timer.
  void commandWillStart(const ACHAR* cmdStr) override;

 private:
  VistamereApp& m_app;
};

}  // namespace vistamere
