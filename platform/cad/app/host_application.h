// The host application's windows: the main frame with its MDI-like client,
// the command-line window and the status bar, created as real windows of
// the window system.
//
//   standin::startHost({standin::HostVersion::k2006, standin::HostProduct::kAutoCAD});
//   HWND main = adsw_acadMainWnd();          // caption "AutoCAD"
//   HWND bar = GetDlgItem(main, 0xE801);     // the status bar
//   auto* doc = standin::openDocument(std::make_unique<AcDbDatabase>(), "Drawing1.dwg");
//   adsw_acadDocWnd();                       // doc->viewWindow()
//   standin::stopHost();                     // every window and document gone
//
// Layout of the main frame's client area, top to bottom: the MDI client
// (the documents), the command-line window, the status bar. Each document
// is a frame window filling the MDI client, holding one view (see
// host_document.h); the current document's frame is on top.
#pragma once

#include "cad/rx/host_profile.h"
#include "win32/win32_types.h"

// Child identifiers, as the host's framework numbers them.
inline constexpr int kHostStatusBarId = 0xE801;
inline constexpr int kHostCommandLineId = 0xE810;
inline constexpr int kHostMdiClientId = 0xE900;
// A document frame's view; frames themselves count from 0xFF00.
inline constexpr int kHostViewId = 0xE900;
inline constexpr int kHostFirstDocumentFrameId = 0xFF00;

// Window classes of the host's own windows (registered by startHost with
// the main program's instance, unregistered by stopHost).
inline constexpr const char* kHostMainFrameClass = "CadHostMainFrame";
inline constexpr const char* kHostMdiClientClass = "CadHostMDIClient";
inline constexpr const char* kHostDocumentFrameClass = "CadHostDocFrame";
inline constexpr const char* kHostViewClass = "CadHostView";
inline constexpr const char* kHostCommandLineClass = "CadHostCommandLine";
inline constexpr const char* kHostStatusBarClass = "CadHostStatusBar";

// The main frame's first placement: restored, on a screen of the default
// size.
inline constexpr int kHostMainFrameX = 0;
inline constexpr int kHostMainFrameY = 0;
inline constexpr int kHostMainFrameWidth = 1024;
inline constexpr int kHostMainFrameHeight = 768;
inline constexpr int kHostCommandLineHeight = 60;
inline constexpr int kHostStatusBarHeight = 22;

extern "C" {

// The host's main frame window; nullptr while the host is not running.
HWND adsw_acadMainWnd();
// The current document's view window (the drawing area); nullptr when no
// document is open or the host is not running.
HWND adsw_acadDocWnd();

}  // extern "C"

namespace standin {

// Makes profile the host's profile and creates the host's windows, shown
// and active, with no document open; the command-line input queue starts
// empty. The applications registered under the product key to load at
// start are loaded once the host's message loop first runs (see
// cad/rx/demand_loading.h). A host that is running is stopped first, so every start is clean.
// Returns false, with nothing left behind, when a window cannot be created.
bool startHost(const HostProfile& profile);
// Closes every document (each gets its kUnloadDwgMsg, as on start-up's
// reverse), destroys the host's windows, unregisters their classes and
// empties the command-line input queue. Does nothing when not running.
void stopHost();
bool isHostRunning();

// The host's other windows; nullptr while the host is not running.
HWND hostMdiClientWindow();
HWND hostCommandLineWindow();
HWND hostStatusBarWindow();

}  // namespace standin
