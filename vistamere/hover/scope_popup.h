// ScopePopup: the scope window, a small bordered window in the tooltip
// colours beside the cursor, sized to the description of the object under
// it, and the one-shot hover timer that shows it.
//
//   ScopePopup popup(adsw_acadMainWnd());
//   popup.ArmTimer(500);     // hidden now; after 500 ms at rest it shows itself
//   popup.ShowAtCursor();    // or at once: hidden, picked, shown 5 pixels off the cursor
//   popup.Hide();
//
// Other code sees the popup only through the window system:
// FindWindowExA(main, nullptr, "VISTAMERE", nullptr), IsWindowVisible,
// GetWindowRect, GetWindowTextA. User-interface thread only.
#pragma once

#include "core/listener_source.h"
#include "host/host.h"

namespace vistamere {

inline constexpr const char* kScopeWindowClass = "VISTAMERE";
inline constexpr const char* kHideScopeMessageName = "Quorvane/Vistamere/HideScope";
// The hover timer on the popup window.
inline constexpr UINT_PTR kHoverTimerId = 1141;

// The registered HideScope message: wParam non-zero re-arms the hover timer
// with lParam milliseconds. Registered when the module is loaded.
UINT HideScopeMessage();

// Registers the window class "VISTAMERE" for the module's instance, as the
// module's static initialisation does; true when it is registered now. A
// test that resets the window system registers it again.
bool RegisterScopeWindowClass();
// Unregisters it (static destruction of the module); false while a popup
// window exists.
bool UnregisterScopeWindowClass();

class ScopePopup : public ListenerSource {
 public:
  // Creates the hidden popup window as a child of parent, with the built-in
  // font. When the window cannot be created the popup has no window and no
  // font and never shows.
  explicit ScopePopup(HWND parent);
  // Hides, destroys the window and deletes the font; the listeners hear of
  // it last (ListenerSource).
  ~ScopePopup() override;

  // Hides the popup at once (synchronously) and, unless interval is 0,
  // restarts the hover timer with the full interval.
  void ArmTimer(UINT interval);
  // Stops the timer and hides the popup.
  void Hide();
  // Hides, asks the hover engine for the text under the cursor and, when
  // there is some, shows it 5 pixels right of and below the cursor, kept
  // inside the parent's client area on the right, left and bottom.
  void ShowAtCursor();

  // Creates a font from font and posts it to the window: it applies when the
  // message is dispatched, and the popup keeps its size until shown again.
  void SetPopupFont(const LOGFONTA& font);
  // The font the window draws with now; font untouched when there is none.
  void GetPopupFont(LOGFONTA& font) const;
  // Runs the font dialog from font; true when the user chose one, which is
  // then in font. Applies nothing.
  bool ChoosePopupFont(LOGFONTA& font) const;

  HWND Window() const { return m_window; }
  bool IsVisible() const { return m_visible != 0; }

 private:
  friend bool RegisterScopeWindowClass();
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) noexcept;
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void Paint();
  LRESULT PassToParent(UINT message, WPARAM wParam, LPARAM lParam);
  void DropPendingFonts();

  HWND m_window = nullptr;
  HFONT m_font = nullptr;
  BOOL m_visible = FALSE;
  // The drawing window whose redrawing a show on release 16.2 suspended.
  HWND m_frozenView = nullptr;
};

}  // namespace vistamere
