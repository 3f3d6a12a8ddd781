// WindowSubclass: puts a window's messages through an object of the module
// by making a small procedure at run time (a stub) the window's procedure.
//
//   WindowSubclass subclass;
//   subclass.Install(bar, &Handler, this);   // Handler(this, hwnd, message, ...)
//   ...                                      // Handler calls subclass.CallPrevious
//   subclass.Remove();                       // or when subclass goes
//
// A stub routes each message to the handler. Removing it puts the previous
// procedure back when the window still has the stub as its procedure; when
// another module has subclassed the window since, the stub is turned into
// one that forwards every message to the previous procedure through
// CallWindowProcA and is left in place for good: it no longer needs this
// module's code, so the other module's chain keeps working after this
// module has been unloaded.
//
// Stub memory is never writable and executable at once: the code is written
// into read-write pages that are then made execute-read.
#pragma once

#include "host/host.h"

namespace vistamere {

class WindowSubclass {
 public:
  using Handler = LRESULT (*)(void* context, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) noexcept;

  WindowSubclass() = default;
  // Removes the subclass.
  ~WindowSubclass();
  WindowSubclass(const WindowSubclass&) = delete;
  WindowSubclass& operator=(const WindowSubclass&) = delete;

  // Subclasses hwnd: from now on handler(context, ...) receives its
  // messages. False, with nothing changed, when hwnd is no window, this
  // object already subclasses one, or no stub can be made.
  [[nodiscard]] bool Install(HWND hwnd, Handler handler, void* context);
  // Undoes Install (see above); does nothing when not installed.
  void Remove();
  // The window's procedure from before Install, with these arguments; 0
  // when not installed.
  LRESULT CallPrevious(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) const;

  bool IsInstalled() const { return m_stub != nullptr; }
  HWND Window() const { return m_hwnd; }
  // The stub, the window's procedure while installed; nullptr otherwise.
  WNDPROC Procedure() const { return reinterpret_cast<WNDPROC>(m_stub); }

 private:
  static LRESULT Route(WindowSubclass* self, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) noexcept;

  HWND m_hwnd = nullptr;
  WNDPROC m_previous = nullptr;
  Handler m_handler = nullptr;
  void* m_context = nullptr;
  void* m_stub = nullptr;
};

}  // namespace vistamere
