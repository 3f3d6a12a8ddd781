// The status-bar button library's module-wide state: what it found out about
// the host, the registered messages, the module's buttons, and its
// subclasses of the status bar, of the bar's children and of the host's
// main window, with their procedures.
#pragma once

#include <list>
#include <memory>
#include <vector>

#include "ui/free_span_list.h"
#include "ui/window_subclass.h"

namespace vistamere {

class StatusBarButtonImpl;

class StatusBarLibrary {
 public:
  // The state, made on first use: the host's main window function through
  // LoadLibraryA("Acad.exe"), the tray and alert exports of the host
  // program, the two messages and the gap.
  static StatusBarLibrary& Get();
  // The state if made, else null.
  static StatusBarLibrary* Existing();
  // Removes the subclasses, releases the host program and forgets it all.
  static void Release();

  StatusBarLibrary(const StatusBarLibrary&) = delete;
  StatusBarLibrary& operator=(const StatusBarLibrary&) = delete;
  ~StatusBarLibrary();

  // The status bar, found on first use (and subclassed with its children
  // and the main window then); nullptr without one.
  HWND StatusBar();
  // The status bar if found, without looking for it.
  HWND KnownStatusBar() const { return m_statusBar; }
  // The host's main window; nullptr without the function or the window.
  HWND MainWindow() const;

  UINT RefreshLayoutMessage() const { return m_refreshLayout; }
  UINT IsPositionInFluxMessage() const { return m_isPositionInFlux; }
  int Gap() const { return m_gap; }
  int TopMargin() const { return m_topMargin; }
  int RightMargin() const { return m_rightMargin; }

  // The module's buttons, in creation order.
  const std::vector<StatusBarButtonImpl*>& Buttons() const { return m_buttons; }
  void AddButton(StatusBarButtonImpl* button);
  void RemoveButton(StatusBarButtonImpl* button);

  // The window that last lost the focus to a button, if any.
  HWND& FocusBeforeButton() { return m_focusBeforeButton; }

  // The free stretches of the bar for placing `placing`, with the windows
  // of `ignore` not counted as obstacles.
  FreeSpanList FreeSpans(HWND placing, const std::vector<HWND>& ignore) const;

  // Re-places every button but the one whose window is skip: at their
  // offsets, in one deferred move, or with a new choice of offset each, in
  // creation order (each avoiding only the buttons before it).
  void RelayoutAll(HWND skip, bool recompute);

 private:
  StatusBarLibrary();
  void SubclassStatusBar(HWND bar);
  void WatchChild(HWND child);
  // Runs body with every automatic button in flux.
  template <typename Body>
  void WithAutomaticButtonsInFlux(Body&& body);
  template <typename Body>
  void WithButtonsInFlux(const std::vector<StatusBarButtonImpl*>& buttons, Body&& body);

  static LRESULT StatusBarProc(void* context, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) noexcept;
  static LRESULT ChildProc(void* context, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) noexcept;
  static LRESULT MainWindowProc(void* context, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) noexcept;
  LRESULT OnStatusBarMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT OnChildMessage(WindowSubclass& subclass, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT OnMainWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

  using MainWindowFunction = HWND (*)();
  HMODULE m_host = nullptr;
  MainWindowFunction m_mainWindow = nullptr;
  bool m_hasTray = false;
  int m_topMargin = 0;
  int m_rightMargin = 0;
  int m_gap = 0;
  UINT m_refreshLayout = 0;
  UINT m_isPositionInFlux = 0;
  HWND m_statusBar = nullptr;
  HWND m_focusBeforeButton = nullptr;
  std::vector<StatusBarButtonImpl*> m_buttons;
  WindowSubclass m_statusBarSubclass;
  // Nodes keep their place: each subclass's stub points at it.
  std::list<WindowSubclass> m_children;
  WindowSubclass m_mainWindowSubclass;
};

}  // namespace vistamere
