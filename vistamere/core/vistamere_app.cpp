// VistamereApp: settings, owned pieces, hooks, start-up and shut-down.
#include "core/vistamere_app.h"

#include <cstdio>
#include <cstdlib>

#include "automation/extender_list.h"
#include "core/hover_editor_reactor.h"
#include "core/module_file.h"
#include "core/settings_store.h"
#include "describe/describer_table.h"
#include "host/host_environment.h"
#include "host/module_strings.h"
#include "hover/scope_popup.h"
#include "ui/scope_status_button.h"
#include "ui/settings_dialog.h"

namespace vistamere {

namespace {

// The load banner in the string table.
constexpr UINT kBannerText = 2;

// The application object whose Startup installed the hooks: the hook
// procedures have no other way to reach it.
VistamereApp* s_hookOwner = nullptr;

// The mouse hook's reference point and movement threshold, set on its first
// call and kept for the life of the module.
struct MovementReference {
  bool initialised = false;
  POINT point{0, 0};
  int threshold = 0;
};

MovementReference& Reference() {
  static MovementReference reference;
  if (!reference.initialised) {
    reference.initialised = true;
    reference.point = POINT{0, 0};
    // The double-click distance serves both axes.
    reference.threshold = GetSystemMetrics(SM_CXDOUBLECLK);
  }
  return reference;
}

// Key-message flags of a keyboard hook: bit 31 the key is being released,
// bit 30 it was down before. They are equal on the first press and on the
// release, and differ for auto-repeat.
bool IsPressOrRelease(LPARAM flags) {
  const DWORD bits = static_cast<DWORD>(flags);
  return ((bits >> 31) & 1) == ((bits >> 30) & 1);
}

}  // namespace

VistamereApp::VistamereApp() {
  std::snprintf(m_appKeyPath, sizeof m_appKeyPath, "%s\\Applications\\Vistamere", acrxProductKey());
}

VistamereApp::~VistamereApp() {
  if (s_hookOwner == this) s_hookOwner = nullptr;
  m_extenders.reset();
  m_statusButton.reset();
  m_popup.reset();
}

ScopePopup* VistamereApp::Popup() {
  if (m_popup == nullptr) m_popup = std::make_unique<ScopePopup>(adsw_acadMainWnd());
  return m_popup.get();
}

ExtenderList* VistamereApp::Extenders() {
  if (m_extenders == nullptr && m_describers != nullptr) m_extenders = std::make_unique<ExtenderList>();
  return m_extenders.get();
}

ScopeStatusButton* VistamereApp::StatusButton() {
  if (m_statusButton == nullptr) m_statusButton = std::make_unique<ScopeStatusButton>(*this);
  return m_statusButton.get();
}

bool VistamereApp::IsHoverArmed() const {
  if (!m_enabled) return false;
  AcApDocManager* manager = acDocManagerPtr();
  return manager != nullptr && manager->curDocument() != nullptr;
}

void VistamereApp::RestartHover(bool arm) { Popup()->ArmTimer(arm ? static_cast<UINT>(m_timerInterval) : 0); }

void VistamereApp::Peek() {
  struct ClearForced {
    bool& forced;
    ~ClearForced() { forced = false; }
  };
  m_forced = true;
  ClearForced clear{m_forced};
  Popup()->ShowAtCursor();
}

void VistamereApp::RunSettingsDialog() {
  ModuleResourceScope resources;
  CWnd mainWindow;
  mainWindow.m_hWnd = adsw_acadMainWnd();
  SettingsDialog dialog(mainWindow.m_hWnd != nullptr ? &mainWindow : nullptr);
  dialog.DoModal();
}

BOOL VistamereApp::ShowHelp(UINT command, ULONG_PTR data) {
  if (m_helpPath.empty()) {
    const char* folder = ModuleDirectory(ModuleInstance());
    m_helpPath = std::string(folder != nullptr ? folder : "") + "Vistam.hlp";
  }
  return WinHelpA(adsw_acadMainWnd(), m_helpPath.c_str(), command, data);
}

bool VistamereApp::SetForced(bool forced) {
  const bool previous = m_forced;
  m_forced = forced;
  return previous;
}

int VistamereApp::SetTimerInterval(int interval) {
  const int previous = m_timerInterval;
  m_timerInterval = interval;
  WriteSetting("TimerInterval", static_cast<DWORD>(interval));
  return previous;
}

bool VistamereApp::SetEnabled(bool enabled) {
  const bool previous = m_enabled;
  m_enabled = enabled;
  if (m_statusButton != nullptr) m_statusButton->ShowEnabled(enabled);
  WriteSetting("Enabled", enabled ? 1 : 0);
  return previous;
}

bool VistamereApp::SetDefaultShowNested(bool nested) {
  const bool previous = m_defaultShowNested;
  m_defaultShowNested = nested;
  WriteSetting("DefaultShowNested", nested ? 1 : 0);
  return previous;
}

bool VistamereApp::SetInvasive(bool invasive) {
  const bool previous = m_invasive;
  m_invasive = invasive;
  WriteSetting("Invasive", invasive ? 1 : 0);
  return previous;
}

bool VistamereApp::SetAutoLoad(bool autoLoad) {
  const bool previous = m_autoLoad;
  m_autoLoad = autoLoad;
  WriteSetting("AutoLoad", autoLoad ? 1 : 0);
  if (IsProductAutoCAD()) UpdateLoadCtrls();
  return previous;
}

bool VistamereApp::SetShowButton(bool show) {
  const bool previous = m_showButton;
  m_showButton = show;
  if (m_statusButton != nullptr) m_statusButton->Show(show);
  WriteSetting("ShowButton", show ? 1 : 0);
  return previous;
}

int VistamereApp::SetButtonPosition(int position) {
  const int previous = m_buttonPosition;
  m_buttonPosition = position;
  if (m_statusButton != nullptr) m_statusButton->SetPosition(position);
  WriteSetting("ButtonPosition", position < 0 ? 0xFFFFFFFFu : static_cast<DWORD>(position));
  return previous;
}

bool VistamereApp::Startup() {
  {
    ModuleResourceScope resources;
    acutPrintf("%s", LoadModuleString(kBannerText));
  }
  acrxRegisterService(kServiceName);
  m_describers = std::make_unique<DescriberTable>();
  // Describers that could not be built leave their classes undescribed.
  (void)m_describers->Create();
  if (IsProductAutoCAD()) RegisterDemandLoad();
  StatusButton();
  Popup();
  LoadSettings();

  s_hookOwner = this;
  m_mouseHook = SetWindowsHookExA(WH_MOUSE, &VistamereApp::MouseHook, nullptr, GetCurrentThreadId());
  if (m_mouseHook == nullptr) return false;
  m_keyboardHook = SetWindowsHookExA(WH_KEYBOARD, &VistamereApp::KeyboardHook, nullptr, GetCurrentThreadId());
  if (m_keyboardHook == nullptr) return false;
  m_editorReactor = std::make_unique<HoverEditorReactor>(*this);
  return true;
}

void VistamereApp::Shutdown() {
  if (m_mouseHook != nullptr) UnhookWindowsHookEx(m_mouseHook);
  m_mouseHook = nullptr;
  if (m_keyboardHook != nullptr) UnhookWindowsHookEx(m_keyboardHook);
  m_keyboardHook = nullptr;
  if (s_hookOwner == this) s_hookOwner = nullptr;
  m_popup.reset();
  // The button's two pictures go with it; the library lets go of the status
  // bar once the module's last button is gone.
  m_statusButton.reset();
  StatusBarButton::ReleaseModuleState();
  m_extenders.reset();
  if (m_describers != nullptr) m_describers->Destroy();
  m_describers.reset();
  if (AcRxDictionary* services = acrxServiceDictionary) delete services->remove(kServiceName);
  m_editorReactor.reset();
}

LRESULT CALLBACK VistamereApp::MouseHook(int code, WPARAM wParam, LPARAM lParam) noexcept {
  VistamereApp* app = s_hookOwner;
  try {
    // The first call fixes the reference point and the threshold.
    Reference();
    if (app != nullptr && code == HC_ACTION && wParam >= WM_MOUSEMOVE && wParam <= WM_MOUSEWHEEL && lParam != 0)
      app->OnMouseMessage(static_cast<UINT>(wParam), *reinterpret_cast<const MOUSEHOOKSTRUCT*>(lParam));
  } catch (...) {
    // The host's mouse message goes on whatever the popup did.
  }
  return CallNextHookEx(app != nullptr ? app->m_mouseHook : nullptr, code, wParam, lParam);
}

LRESULT CALLBACK VistamereApp::KeyboardHook(int code, WPARAM wParam, LPARAM lParam) noexcept {
  VistamereApp* app = s_hookOwner;
  try {
    if (app != nullptr && code == HC_ACTION) app->OnKeyboardMessage(wParam, lParam);
  } catch (...) {
    // The host's key message goes on whatever the pick did.
  }
  return CallNextHookEx(app != nullptr ? app->m_keyboardHook : nullptr, code, wParam, lParam);
}

void VistamereApp::OnMouseMessage(UINT message, const MOUSEHOOKSTRUCT& info) {
  MovementReference& reference = Reference();
  switch (message) {
    case WM_MOUSEMOVE: {
      // Strictly farther than the double-click distance on either axis:
      // smaller movements leave the popup and the running timer alone.
      const int dx = std::abs(info.pt.x - reference.point.x);
      const int dy = std::abs(info.pt.y - reference.point.y);
      if (dx > reference.threshold || dy > reference.threshold) {
        RestartHover(IsHoverArmed());
        reference.point = info.pt;
      }
      break;
    }
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
      break;
    default:
      // A press, a release or the wheel hides the popup until the next
      // large movement, even when hovering is switched off.
      if (IsHoverArmed() || (m_popup != nullptr && m_popup->IsVisible())) Popup()->ArmTimer(0);
      break;
  }
}

void VistamereApp::OnKeyboardMessage(WPARAM key, LPARAM flags) {
  if (key != VK_CONTROL) return;
  if (m_popup == nullptr || !m_popup->IsVisible()) return;
  if (IsPressOrRelease(flags)) Peek();
}

namespace {
VistamereApp s_app;
}  // namespace

VistamereApp& App() { return s_app; }

}  // namespace vistamere
