// VistamereApp: the one application object. It holds the settings, owns
// the popup, the hooks and the editor reactor, decides when the hover timer
// restarts and when the popup goes, and runs the module's start-up and
// shut-down.
//
//   VistamereApp& app = App();
//   app.Startup();                          // on the host's initialisation message
//   int before = app.SetTimerInterval(750); // applied and written to the registry
//   app.Peek();                             // an explicit show at the cursor
//   app.Shutdown();                         // on the unload message
//
// User-interface thread only.
#pragma once

#include <memory>
#include <string>

#include "core/listener_source.h"
#include "host/host.h"

namespace vistamere {

class DescriberTable;
class ExtenderList;
class HoverEditorReactor;
class ScopePopup;
class ScopeStatusButton;

// The registry path of the settings (under HKEY_CURRENT_USER).
inline constexpr const char* kSettingsRootPath = "Software\\Quorvane\\Vistamere\\3.0";
inline constexpr const char* kSettingsKeyName = "Settings";
// The service other modules look for to see that this one is loaded.
inline constexpr const char* kServiceName = "Quorvane.Vistamere";
// The size of the application key path, with its terminator.
inline constexpr std::size_t kAppKeyPathSize = 512;

class VistamereApp : public ListenerSource {
 public:
  // The settings at their defaults; no window, hook or reactor yet. The
  // application key path is built from the host's product key now.
  VistamereApp();
  // Deletes what Shutdown has not; the listeners hear of it last.
  ~VistamereApp() override;

  // The popup, created on first use with the host's main window as parent.
  ScopePopup* Popup();
  // The popup if it exists, else null.
  ScopePopup* ExistingPopup() const { return m_popup.get(); }
  // The extender bindings, created on first use while the module is
  // started; null before Startup and after Shutdown, when no protocol
  // object may be built because the protocol class may be gone.
  ExtenderList* Extenders();
  // The status-bar button, created on first use (hidden, automatic).
  ScopeStatusButton* StatusButton();
  // The status-bar button if it exists, else null.
  ScopeStatusButton* ExistingStatusButton() const { return m_statusButton.get(); }

  // Runs the settings dialog modally with the module's own resources
  // current; the previous resource handle is restored afterwards.
  void RunSettingsDialog();
  // WinHelpA owned by the host's main window on "Vistam.hlp" in the
  // module's folder (the path is built on the first call); its result.
  BOOL ShowHelp(UINT command, ULONG_PTR data);

  // Enabled and a document is current.
  bool IsHoverArmed() const;
  // Hides the popup at once and, when arm is true, restarts the hover timer
  // with TimerInterval.
  void RestartHover(bool arm);
  // An explicit show at the cursor: forced for its duration.
  void Peek();
  // Sets the forced flag and returns its previous value.
  bool SetForced(bool forced);
  bool IsForced() const { return m_forced; }

  // Each setter stores the value, applies it, writes it to the registry
  // (WriteSetting) and returns the previous value. None hides the popup or
  // touches the timer.
  int SetTimerInterval(int interval);
  bool SetEnabled(bool enabled);
  bool SetDefaultShowNested(bool nested);
  bool SetInvasive(bool invasive);
  // Afterwards, on AutoCAD, brings LoadCtrls into line (UpdateLoadCtrls).
  bool SetAutoLoad(bool autoLoad);
  bool SetShowButton(bool show);
  // Any negative position is stored as -1 (automatic); the field keeps the
  // argument.
  int SetButtonPosition(int position);

  bool Enabled() const { return m_enabled; }
  int TimerInterval() const { return m_timerInterval; }
  bool DefaultShowNested() const { return m_defaultShowNested; }
  bool Invasive() const { return m_invasive; }
  bool AutoLoad() const { return m_autoLoad; }
  bool ShowButton() const { return m_showButton; }
  int ButtonPosition() const { return m_buttonPosition; }
  // The host's product key followed by "\Applications\Vistamere", cut to
  // 511 bytes.
  const char* AppKeyPath() const { return m_appKeyPath; }

  // Banner, service, describers, popup, stored settings, hooks and editor
  // reactor, in that order. False, with nothing undone, when a hook cannot
  // be installed (the keyboard hook is then not tried after the mouse hook).
  bool Startup();
  // Removes the hooks, the popup, the describers, the service and the
  // reactor. The settings keep their values.
  void Shutdown();

  // The settings store (settings_store.cpp).
  //
  // Fills font from the popup's current font (if there is a popup), then
  // from the stored font values when the Settings key exists.
  void LoadFont(LOGFONTA& font);
  // Gives font to the popup and stores its face, height, weight, italic and
  // family.
  void SaveFont(const LOGFONTA& font);
  // Applies the stored font and every stored setting through its setter
  // (so each is written back); on a first start writes the defaults.
  void LoadSettings();
  // Sets or clears the start-up bit (2) of LoadCtrls under the application
  // key as AutoLoad says, keeping the other bits of a REG_DWORD value.
  void UpdateLoadCtrls();

  // Demand loading and uninstall (shell/demand_load.cpp, shell/uninstall.cpp).
  //
  // Writes the host's demand-load registration in the layout of this
  // build's release; nothing when the module's path does not fit 260
  // characters or the keys cannot be created.
  void RegisterDemandLoad();
  // Asks the user (string 11, Yes/No, No the default); on Yes deletes the
  // settings under both roots and, on AutoCAD, the application key, and
  // returns true. No: false, nothing changed. The unload is the command's.
  bool Uninstall();

 private:
  static LRESULT CALLBACK MouseHook(int code, WPARAM wParam, LPARAM lParam) noexcept;
  static LRESULT CALLBACK KeyboardHook(int code, WPARAM wParam, LPARAM lParam) noexcept;
  void OnMouseMessage(UINT message, const MOUSEHOOKSTRUCT& info);
  void OnKeyboardMessage(WPARAM key, LPARAM flags);

  char m_appKeyPath[kAppKeyPathSize] = {};
  bool m_enabled = true;
  int m_timerInterval = 500;
  bool m_defaultShowNested = false;
  bool m_invasive = true;
  bool m_autoLoad = true;
  bool m_showButton = true;
  int m_buttonPosition = -1;
  std::unique_ptr<ScopePopup> m_popup;
  std::unique_ptr<ExtenderList> m_extenders;
  std::unique_ptr<ScopeStatusButton> m_statusButton;
  bool m_forced = false;
  HHOOK m_mouseHook = nullptr;
  HHOOK m_keyboardHook = nullptr;
  std::unique_ptr<HoverEditorReactor> m_editorReactor;
  std::unique_ptr<DescriberTable> m_describers;
  std::string m_helpPath;
};

// The one application object, constructed when the module is loaded.
VistamereApp& App();

}  // namespace vistamere
