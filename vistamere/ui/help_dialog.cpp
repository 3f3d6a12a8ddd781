// HelpDialog: the help key, the help commands and WM_HELP, all through the
// application's help call.
#include "ui/help_dialog.h"

#include "core/vistamere_app.h"

namespace vistamere {

HelpDialog::HelpDialog(UINT templateId, CWnd* parent) : CDialog(templateId, parent) {}

BOOL HelpDialog::PreTranslateMessage(MSG* msg) {
  if (msg->message != WM_KEYDOWN || msg->wParam != VK_F1) return CDialog::PreTranslateMessage(msg);
  SendMessageA(m_hWnd, WM_COMMAND, MAKEWPARAM(kHelpKeyCommand, 1), 0);
  MSG pending;
  while (PeekMessageA(&pending, nullptr, WM_KEYF1, WM_KEYF1, PM_REMOVE)) {
  }
  return TRUE;
}

BOOL HelpDialog::OnInitDialog() {
  SetWindowLongA(m_hWnd, GWL_EXSTYLE, GetWindowLongA(m_hWnd, GWL_EXSTYLE) | WS_EX_CONTEXTHELP);
  return CDialog::OnInitDialog();
}

BOOL HelpDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case kHelpKeyCommand:
    case IDHELP:
      OnHelp();
      return TRUE;
    case kContextHelpCommand: {
      // The innermost visible child under the cursor of the message.
      const DWORD position = GetMessagePos();
      POINT point{static_cast<short>(LOWORD(position)), static_cast<short>(HIWORD(position))};
      HWND under = m_hWnd;
      for (;;) {
        POINT local = point;
        ScreenToClient(under, &local);
        HWND child = ChildWindowFromPointEx(under, local, CWP_SKIPINVISIBLE);
        if (child == nullptr || child == under) break;
        under = child;
      }
      OnControlHelp(under != m_hWnd ? static_cast<DWORD_PTR>(GetDlgCtrlID(under)) : 0);
      return TRUE;
    }
    default:
      return CDialog::OnCommand(wParam, lParam);
  }
}

BOOL HelpDialog::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  if (message == WM_COMMANDHELP) {
    OnHelp();
    result = TRUE;
    return TRUE;
  }
  if (message == WM_HELP && lParam != 0) {
    const auto* info = reinterpret_cast<const HELPINFO*>(lParam);
    OnControlHelp(info->dwContextId != 0 ? info->dwContextId : static_cast<DWORD_PTR>(info->iCtrlId));
    result = TRUE;
    return TRUE;
  }
  return CDialog::OnMessage(message, wParam, lParam, result);
}

void HelpDialog::OnHelp() {
  if (m_nIDHelp != 0) {
    App().ShowHelp(HELP_CONTEXT, m_nIDHelp);
  } else {
    App().ShowHelp(HELP_CONTENTS, 0);
  }
}

void HelpDialog::OnControlHelp(DWORD_PTR contextId) { App().ShowHelp(HELP_CONTEXTPOPUP, contextId); }

}  // namespace vistamere
