// The framework's window wrapper, as far as dialogs need it: the handle and
// the window calls a dialog makes on itself.
#pragma once

#include "framework/afx_types.h"
#include "win32/help.h"
#include "win32/window.h"

class CWnd {
 public:
  CWnd() = default;
  virtual ~CWnd() = default;
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;

  HWND GetSafeHwnd() const { return m_hWnd; }
  // Centres the window on alternateOwner, else on its owner (its parent
  // for a child), else on the screen; kept inside the screen.
  void CenterWindow(CWnd* alternateOwner = nullptr);
  void GetWindowRect(LPRECT rect) const { ::GetWindowRect(m_hWnd, rect); }
  BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags);
  BOOL EnableWindow(BOOL enable = TRUE) { return ::EnableWindow(m_hWnd, enable); }

  HWND m_hWnd = nullptr;
};
