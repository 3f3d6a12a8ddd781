// What the host's windows and documents share: the one host state, the
// host's window classes and the guard every window procedure runs under.
#pragma once

#include <memory>
#include <vector>

#include "cad/app/host_document.h"
#include "cad/rx/host_profile.h"
#include "win32/message.h"
#include "win32/win32_types.h"

namespace standin::internal {

struct HostState {
  HWND mainFrame = nullptr;
  HWND mdiClient = nullptr;
  HWND commandLine = nullptr;
  HWND statusBar = nullptr;
  std::vector<std::unique_ptr<HostDocument>> documents;
  HostDocument* current = nullptr;
  int nextFrameId = 0;
  // The host's own CoInitialize on its user-interface thread, undone as it stops.
  bool comInitialized = false;
};

HostState& host_state();
// The instance the host's classes and windows belong to: the main program.
HINSTANCE host_instance();

// Caption of the main frame: the product name, with the current
// document's name in brackets while one is open.
void update_main_caption();
// Fits every document frame to the MDI client's client area.
void fit_document_frames();
// Closes every document without activating another in between.
void close_all_documents();

bool register_document_classes();
void unregister_document_classes();
bool register_status_bar_class();
void unregister_status_bar_class();
// Creates the status bar and its panes for that host; nullptr on failure.
HWND create_status_bar(HWND mainFrame, HostVersion version);

// A character typed into a document view or the command line goes to the
// command line's input, as the host's drawing area passes keys on: Enter
// ends a line, ESC cancels, backspace takes back a character not yet
// entered.
void type_into_command_line(char character);

// Runs a window procedure's body; an exception becomes result 0, so none
// leaves the procedure.
template <typename Body>
LRESULT guarded_window_proc(Body&& body) noexcept {
  try {
    return body();
  } catch (...) {
    return 0;
  }
}

}  // namespace standin::internal
