// CWnd: window calls on the wrapped handle.
#include "framework/cwnd.h"

#include "win32/system_metrics.h"

void CWnd::CenterWindow(CWnd* alternateOwner) {
  if (m_hWnd == nullptr) return;
  HWND around = alternateOwner != nullptr ? alternateOwner->m_hWnd : nullptr;
  const bool child = (GetWindowLongA(m_hWnd, GWL_STYLE) & WS_CHILD) != 0;
  if (around == nullptr) around = child ? ::GetParent(m_hWnd) : ::GetWindow(m_hWnd, GW_OWNER);
  RECT self{};
  ::GetWindowRect(m_hWnd, &self);
  const int width = self.right - self.left;
  const int height = self.bottom - self.top;
  const RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  RECT target = screen;
  if (around != nullptr && ::IsWindowVisible(around)) ::GetWindowRect(around, &target);
  int x = (target.left + target.right - width) / 2;
  int y = (target.top + target.bottom - height) / 2;
  // Kept on the screen, the top-left corner first.
  if (x + width > screen.right) x = screen.right - width;
  if (y + height > screen.bottom) y = screen.bottom - height;
  if (x < screen.left) x = screen.left;
  if (y < screen.top) y = screen.top;
  POINT origin{x, y};
  if (child) ::ScreenToClient(::GetParent(m_hWnd), &origin);
  ::SetWindowPos(m_hWnd, nullptr, origin.x, origin.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags) {
  return ::SetWindowPos(m_hWnd, insertAfter != nullptr ? insertAfter->m_hWnd : nullptr, x, y, cx, cy, flags);
}
