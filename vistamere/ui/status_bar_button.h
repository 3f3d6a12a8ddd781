// StatusBarButton: a small picture button in the host's status bar, kept at
// a fixed distance from the bar's right edge or, automatic, in the first
// free gap from the right; it avoids the bar's panes and the buttons other
// modules place the same way, and the user drags it with the left button.
//
//   class MyButton : public StatusBarButton {
//    public:
//     MyButton(HBITMAP picture) : StatusBarButton(picture, kToggle, 0) {}
//     void OnClick() override { ... }
//   };
//   auto button = std::make_unique<MyButton>(picture);   // hidden, automatic
//   button->Show(true);
//   button->SetPosition(120);      // 120 pixels from the right edge
//   button.reset();
//   StatusBarButton::ReleaseModuleState();   // at the module's unload
//
// Positions (offsets) are pixels from the status bar's right client edge to
// the button's right edge. Buttons of several modules cooperate through the
// registered messages "AcadStatusBarButtonRefreshLayout" and
// "AcadStatusBarButtonIsPositionInFlux". Without the host's main window
// function or its status bar no button window exists, and every operation
// does nothing visible. User-interface thread only.
#pragma once

#include <memory>

#include "host/host.h"

namespace vistamere {

class StatusBarButtonImpl;

// The registered message names.
inline constexpr const char* kRefreshLayoutMessage = "AcadStatusBarButtonRefreshLayout";
inline constexpr const char* kIsPositionInFluxMessage = "AcadStatusBarButtonIsPositionInFlux";
// The status bar: this child of the host's main window.
inline constexpr int kStatusBarId = 0xE801;
// GetPosition while the user drags the button, and for automatic placement.
inline constexpr int kPositionDragging = -2;
inline constexpr int kPositionAutomatic = -1;

enum class ButtonStyle { kPush, kToggle };

class StatusBarButton {
 public:
  // Creates the button window in the status bar, hidden, automatic, with
  // the bar's font and the bitmap (may be null), and places it. width 0:
  // the bitmap's width plus two borders, or without a bitmap the bar's
  // height below its top margin.
  StatusBarButton(HBITMAP bitmap, ButtonStyle style, int width);
  // Destroys the button window and removes the button.
  virtual ~StatusBarButton();
  StatusBarButton(const StatusBarButton&) = delete;
  StatusBarButton& operator=(const StatusBarButton&) = delete;

  // The button window's messages, after the library's own handling; the
  // default passes them to the window's previous procedure.
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // Asked with the offset a layout chose; returns the offset to use
  // (default: unchanged).
  virtual int OnPositionChanged(int proposed);
  // A click on the button (BN_CLICKED). Default: nothing.
  virtual void OnClick();
  // True when the owner handles WM_CONTEXTMENU itself (default false).
  virtual bool HandlesContextMenu();

  // The button window; nullptr without a status bar.
  HWND Window() const;
  void Show(bool show);
  // kPositionDragging while dragged, kPositionAutomatic when automatic,
  // otherwise the offset.
  int GetPosition() const;
  // kPositionAutomatic makes the button automatic; any other value fixes
  // it there (where it fits). The button is placed at once and the other
  // buttons are asked to re-place themselves.
  void SetPosition(int offset);
  // Shows bitmap on the button (BS_BITMAP, BM_SETIMAGE); the caller keeps
  // owning the bitmap.
  void SetImage(HBITMAP bitmap);
  // The button window's procedure from before the library subclassed it.
  LRESULT CallPreviousWindowProc(UINT message, WPARAM wParam, LPARAM lParam);

  // Removes the library's subclasses of the status bar, its children and
  // the host's main window and forgets what it found; call at the module's
  // unload, after the last button is gone.
  static void ReleaseModuleState();

 private:
  friend class StatusBarButtonImpl;
  // Null until the implementation is fully constructed: only then does the
  // owner receive the virtual calls.
  std::unique_ptr<StatusBarButtonImpl> m_impl;
};

}  // namespace vistamere
