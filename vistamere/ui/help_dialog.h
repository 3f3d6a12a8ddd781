// HelpDialog: a modal dialog with context help. F1 and the help commands
// open the dialog's topic (its template id); WM_HELP and the context-help
// command open the topic of a control. The caption carries the question
// mark (WS_EX_CONTEXTHELP).
#pragma once

#include "host/host.h"

namespace vistamere {

// The accelerator command of F1 and the framework's context-help command.
inline constexpr UINT kHelpKeyCommand = 0xA000;
inline constexpr UINT kContextHelpCommand = 0xE146;

class HelpDialog : public CDialog {
 public:
  explicit HelpDialog(UINT templateId, CWnd* parent = nullptr);

  // F1 pressed in the dialog becomes kHelpKeyCommand; its WM_KEYF1 is
  // dropped so no WM_HELP follows.
  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  // Adds WS_EX_CONTEXTHELP, then the base's initialisation.
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
  // The dialog's topic: HELP_CONTEXT with the template id (HELP_CONTENTS
  // for a dialog without one).
  void OnHelp();
  // A control's topic in a popup.
  void OnControlHelp(DWORD_PTR contextId);
};

}  // namespace vistamere
