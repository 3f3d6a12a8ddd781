// StatusBarButtonImpl: the button window of a StatusBarButton, its placing,
// its window procedure and the drag loop.
#pragma once

#include <optional>
#include <vector>

#include "ui/status_bar_button.h"
#include "ui/window_subclass.h"

namespace vistamere {

class StatusBarButtonImpl {
 public:
  StatusBarButtonImpl(StatusBarButton* owner, HBITMAP bitmap, ButtonStyle style, int width);
  // Destroys the window, leaves the module's list and removes the subclass.
  ~StatusBarButtonImpl();
  StatusBarButtonImpl(const StatusBarButtonImpl&) = delete;
  StatusBarButtonImpl& operator=(const StatusBarButtonImpl&) = delete;

  HWND Window() const { return m_window; }
  int Width() const { return m_width; }
  bool IsAutomatic() const { return m_automatic; }
  bool IsDragging() const { return m_dragging; }
  void SetInFlux(bool inFlux) { m_inFlux = inFlux; }

  void Show(bool show);
  int GetPosition() const;
  void SetPosition(int offset);
  void SetImage(HBITMAP bitmap);
  LRESULT CallPrevious(UINT message, WPARAM wParam, LPARAM lParam) const;

  // With recompute a new offset is chosen (the windows of ignore are no
  // obstacles) and offered to the owner. Moves the window at once, or into
  // the deferred move deferral names; returns the deferral to go on with
  // (nullptr when that move failed; the caller moves the rest at once).
  HDWP Place(bool recompute, std::optional<HDWP> deferral, const std::vector<HWND>& ignore);

  // The owner once it is attached (its implementation fully built).
  StatusBarButton* AttachedOwner() const;
  void OnClick();

 private:
  static LRESULT ButtonProc(void* context, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) noexcept;
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT DefaultProcessing(UINT message, WPARAM wParam, LPARAM lParam);
  void RunDragLoop();

  StatusBarButton* m_owner;
  bool m_toggle;
  HWND m_window = nullptr;
  int m_width = 0;
  int m_offset = 0;
  bool m_automatic = true;
  bool m_draggable = true;
  bool m_dragArmed = false;
  RECT m_dragThreshold{};
  int m_grabOffset = 0;
  bool m_dragging = false;
  bool m_inFlux = false;
  WindowSubclass m_subclass;
};

}  // namespace vistamere
