// ScopeStatusButton: the module's button in the host's status bar. Its
// picture and pushed state show whether the popup is enabled; a click
// switches it, the right button opens a menu of the main options and the
// settings dialog, and a drag moves it (the position is remembered).
//
//   ScopeStatusButton button(App());   // hidden, automatic, disabled picture
//   button.ShowEnabled(true);           // colour picture, pushed
//   button.Show(true);
#pragma once

#include <memory>
#include <type_traits>

#include "ui/status_bar_button.h"

namespace vistamere {

class VistamereApp;

// Menu item identifiers.
inline constexpr UINT kMenuExit = 0x200;
inline constexpr UINT kMenuLoadAtStartup = 0x201;
inline constexpr UINT kMenuEnabled = 0x202;
inline constexpr UINT kMenuPreservePrevious = 0x203;
inline constexpr UINT kMenuShowNested = 0x204;
inline constexpr UINT kMenuSettingsDialog = 0x205;

// The two pictures, loaded from the module before the button exists and
// deleted after its window has gone.
struct ScopeButtonBitmaps {
  struct Deleter {
    void operator()(HBITMAP bitmap) const { DeleteObject(bitmap); }
  };
  using Bitmap = std::unique_ptr<std::remove_pointer_t<HBITMAP>, Deleter>;

  // Bitmap 215 (disabled), then bitmap 214 (enabled); either may be null
  // when it cannot be loaded.
  ScopeButtonBitmaps();
  Bitmap enabled;
  Bitmap disabled;
};

class ScopeStatusButton : private ScopeButtonBitmaps, public StatusBarButton {
 public:
  // A toggle button with the disabled picture, its width the picture's.
  explicit ScopeStatusButton(VistamereApp& app);

  // The colour picture and the pushed state when enabled, the grey picture
  // and the released state otherwise.
  void ShowEnabled(bool enabled);

  // The right button opens the menu; the menu's commands are carried out.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // Writes a settled position the layout moved the button to back to
  // ButtonPosition; the proposal is kept.
  int OnPositionChanged(int proposed) override;
  // Switches the popup on or off: at once with no drawing open, else through
  // the options command at the host's command line.
  void OnClick() override;

 private:
  void ShowMenu(LPARAM point);
  void Carry(UINT command);

  VistamereApp& m_app;
};

}  // namespace vistamere
