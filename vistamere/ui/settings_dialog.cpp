// SettingsDialog: initialisation from the application object, the font
// chooser, OK with validation, and the remembered position.
#include "ui/settings_dialog.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/registry_key.h"
#include "core/vistamere_app.h"
#include "host/host_environment.h"
#include "host/module_strings.h"
#include "hover/scope_popup.h"

namespace vistamere {

namespace {

// The font caption's format, "%s (%s pt)".
constexpr UINT kFontCaptionText = 143;

// The leading integer of text as atoi reads it (blanks, a sign, digits),
// saturated at the int range: a stored value is outside input.
int leading_integer(const char* text) {
  while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r' || *text == '\f' || *text == '\v') ++text;
  bool negative = false;
  if (*text == '-' || *text == '+') negative = *text++ == '-';
  long long value = 0;
  for (; *text >= '0' && *text <= '9'; ++text) {
    if (value <= static_cast<long long>(INT_MAX) + 1) value = value * 10 + (*text - '0');
  }
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

}  // namespace

bool ParseDialogPosition(const char* text, POINT& position) {
  if (text == nullptr || *text == '\0') return false;
  const char* comma = std::strchr(text, ',');
  if (comma == nullptr || comma == text) return false;
  position.x = leading_integer(text);
  position.y = leading_integer(comma + 1);
  return true;
}

SettingsDialog::SettingsDialog(CWnd* parent) : HelpDialog(kSettingsDialogId, parent) {}

BOOL SettingsDialog::OnInitDialog() {
  HelpDialog::OnInitDialog();
  CenterWindow();
  MoveToStoredPosition();

  VistamereApp& app = App();
  m_timer = app.TimerInterval();
  m_loadAtStartup = app.AutoLoad() ? 1 : 0;
  m_showButton = app.ShowButton() ? 1 : 0;
  m_enabled = app.Enabled() ? 1 : 0;
  m_preserve = app.Invasive() ? 0 : 1;
  m_nested = app.DefaultShowNested() ? 1 : 0;
  app.LoadFont(m_font);

  BuildFontCaption();
  UpdateData(FALSE);
  if (!IsProductAutoCAD()) ::EnableWindow(::GetDlgItem(m_hWnd, settings_item::kLoadAtStartup), FALSE);
  return TRUE;
}

void SettingsDialog::DoDataExchange(CDataExchange* dx) {
  HelpDialog::DoDataExchange(dx);
  DDX_Check(dx, settings_item::kLoadAtStartup, m_loadAtStartup);
  DDX_Check(dx, settings_item::kEnabled, m_enabled);
  DDX_Text(dx, settings_item::kFontCaption, m_fontCaption);
  DDX_Text(dx, settings_item::kTimer, m_timer);
  DDV_MinMaxInt(dx, m_timer, 0, 32767);
  DDX_Check(dx, settings_item::kShowButton, m_showButton);
  DDX_Check(dx, settings_item::kPreserve, m_preserve);
  DDX_Check(dx, settings_item::kNested, m_nested);
}

BOOL SettingsDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  const bool clicked = HIWORD(wParam) == BN_CLICKED;
  switch (LOWORD(wParam)) {
    case settings_item::kOk:
      if (clicked) OnOK();
      return TRUE;
    case settings_item::kFont:
      if (clicked) OnFont();
      return TRUE;
    case settings_item::kHelp:
      if (clicked) OnHelp();
      return TRUE;
    default:
      return HelpDialog::OnCommand(wParam, lParam);
  }
}

BOOL SettingsDialog::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  // Whenever the dialog loses the activation (another window, the font
  // dialog, its own closing) its position is stored.
  if (message == WM_ACTIVATE && LOWORD(wParam) == WA_INACTIVE) StorePosition();
  return HelpDialog::OnMessage(message, wParam, lParam, result);
}

void SettingsDialog::OnOK() {
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
  VistamereApp& app = App();
  app.SetAutoLoad(m_loadAtStartup != 0);
  app.SetShowButton(m_showButton != 0);
  app.SetEnabled(m_enabled != 0);
  app.SetTimerInterval(m_timer);
  app.SetInvasive(m_preserve == 0);
  app.SetDefaultShowNested(m_nested != 0);
  app.SaveFont(m_font);
}

// Only the caption follows the chosen font: what the user changed in the
// other controls since the dialog opened stays as it is.
void SettingsDialog::OnFont() {
  App().Popup()->ChoosePopupFont(m_font);
  BuildFontCaption();
  ::SetDlgItemTextA(m_hWnd, settings_item::kFontCaption, m_fontCaption);
}

void SettingsDialog::BuildFontCaption() {
  HDC dc = ::GetDC(m_hWnd);
  const int dpi = dc != nullptr ? ::GetDeviceCaps(dc, LOGPIXELSY) : 96;
  if (dc != nullptr) ::ReleaseDC(m_hWnd, dc);
  // The height comes from the registry: its magnitude is taken without
  // overflowing at the int minimum.
  const long long height = m_font.lfHeight < 0 ? -static_cast<long long>(m_font.lfHeight) : m_font.lfHeight;
  const int points = ::MulDiv(height > INT_MAX ? INT_MAX : static_cast<int>(height), 72, dpi > 0 ? dpi : 96);
  char number[16];
  std::snprintf(number, sizeof number, "%d", points);
  char face[LF_FACESIZE + 1] = {};
  std::memcpy(face, m_font.lfFaceName, LF_FACESIZE);
  const CString format = LoadModuleString(kFontCaptionText);
  m_fontCaption.Format(format, face, number);
}

void SettingsDialog::MoveToStoredPosition() {
  RegistryKey root(kSettingsRootPath, HKEY_CURRENT_USER, KeyCreation::kCreateIfMissing, KeyAccess::kReadWrite);
  if (root.Handle() == nullptr) return;
  RegistryKey key(kSettingsDialogKeyPath, root.Handle(), KeyCreation::kOpenExisting, KeyAccess::kReadOnly);
  if (key.Handle() == nullptr) return;
  POINT position{};
  if (!ParseDialogPosition(key.ReadString("Position"), position)) return;
  RECT rect{};
  GetWindowRect(&rect);
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  // A position stored for another screen must not leave the dialog out of
  // reach: it is moved back inside the screen.
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  if (position.x > screenWidth - width) position.x = screenWidth - width;
  if (position.y > screenHeight - height) position.y = screenHeight - height;
  if (position.x < 0) position.x = 0;
  if (position.y < 0) position.y = 0;
  SetWindowPos(nullptr, position.x, position.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void SettingsDialog::StorePosition() {
  RECT rect{};
  GetWindowRect(&rect);
  RegistryKey root(kSettingsRootPath, HKEY_CURRENT_USER, KeyCreation::kCreateIfMissing, KeyAccess::kReadWrite);
  if (root.Handle() == nullptr) return;
  RegistryKey key(kSettingsDialogKeyPath, root.Handle(), KeyCreation::kCreateIfMissing, KeyAccess::kReadWrite);
  char text[32];
  std::snprintf(text, sizeof text, "%d,%d", static_cast<int>(rect.left), static_cast<int>(rect.top));
  // A failing write leaves the old position; nothing else depends on it.
  (void)key.WriteString("Position", text);
}

}  // namespace vistamere
