// cadhost --display: the host's main window shown in a real window on an
// X11 desktop. The window shows the stand-in's screen where the main window
// lies, redrawn whenever those pixels change; real pointer motion, buttons,
// the wheel and keys go into the stand-in's input queue as hardware input
// would.
//
//   std::string error;
//   std::unique_ptr<X11Display> display = X11Display::Open(error);   // nullptr: no display
//   while (display->Pump(15)) { ... }                                // until the window closes
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "win32/win32_types.h"

namespace cadhost {

class X11Display {
 public:
  // Connects to the X server $DISPLAY names. Failure: nullptr and the
  // reason for the user in error.
  static std::unique_ptr<X11Display> Open(std::string& error);
  ~X11Display();
  X11Display(const X11Display&) = delete;
  X11Display& operator=(const X11Display&) = delete;

  // Creates and maps the window for the host's main window (its size and
  // caption). false when the host has no main window.
  bool Show();
  // Takes the X events that arrived into the input queue, lets the host
  // handle its messages (the virtual clock follows real time) and presents
  // what changed; then waits up to waitMs for more events or for standard
  // input (when watchInput). false once the window is closed.
  bool Pump(int waitMs, bool watchInput = false);
  bool isClosed() const { return m_closed; }
  // The X window's id (for tools that capture it).
  unsigned long windowId() const { return m_window; }

 private:
  struct Connection;
  X11Display() = default;
  void HandleEvents();
  void Present(bool force);

  std::unique_ptr<Connection> m_x;
  unsigned long m_window = 0;
  RECT m_area{};  // the main window on the stand-in's screen
  std::vector<std::uint32_t> m_shown;
  bool m_closed = false;
};

// The virtual key for an X key symbol (letters, digits, the keys of the
// US layout, function and editing keys, modifiers); 0 for one the stand-in
// has no key for.
UINT VirtualKeyFromKeySym(unsigned long keysym);

}  // namespace cadhost
