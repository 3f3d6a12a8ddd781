// SettingsDialog: every option at once, modal. The members are a working
// copy of the settings; a successful OK applies them through the
// application object's setters, Cancel drops them. The dialog keeps its
// screen position in the registry.
//
//   ModuleResourceScope resources;      // the template is the module's
//   SettingsDialog dialog(&mainWindow);
//   dialog.DoModal();
#pragma once

#include "host/host.h"
#include "ui/help_dialog.h"

namespace vistamere {

inline constexpr UINT kSettingsDialogId = 500;
// The registry key of the position, below the settings root key.
inline constexpr const char* kSettingsDialogKeyPath = "Dialogs\\VistamereSettings";

namespace settings_item {
inline constexpr int kOk = 1016;
inline constexpr int kCancel = IDCANCEL;
inline constexpr int kHelp = 1017;
inline constexpr int kEnabled = 1018;
inline constexpr int kTimer = 1002;
inline constexpr int kFont = 1003;
inline constexpr int kFontCaption = 1004;
inline constexpr int kNested = 1022;
inline constexpr int kPreserve = 1021;
inline constexpr int kShowButton = 1020;
inline constexpr int kLoadAtStartup = 1019;
}  // namespace settings_item

class SettingsDialog : public HelpDialog {
 public:
  // Template 500; every flag and the timer 0, the caption empty.
  explicit SettingsDialog(CWnd* parent = nullptr);

  // The members, in the order of the data exchange.
  int m_loadAtStartup = 0;
  int m_enabled = 0;
  CString m_fontCaption;
  int m_timer = 0;
  int m_showButton = 0;
  int m_preserve = 0;
  int m_nested = 0;
  LOGFONTA m_font{};

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

 private:
  void OnFont();
  void BuildFontCaption();
  void MoveToStoredPosition();
  void StorePosition();
};

// The dialog's top-left corner from a stored "Position" text: "x,y" with
// leading integers read as atoi reads them (saturated instead of
// overflowing). False when the text has no comma after its first
// character.
bool ParseDialogPosition(const char* text, POINT& position);

}  // namespace vistamere
