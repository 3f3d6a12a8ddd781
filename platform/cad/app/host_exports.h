// The host program's own exports that modules look up at run time, as
// LoadLibraryA("acad.exe") and GetProcAddress find them: the main window
// function, the old alert function and the tray item's constructor, which
// tell a module what kind of host it runs in.
//
//   HMODULE acad = LoadLibraryA("Acad.exe");                 // the host program
//   auto mainWnd = GetProcAddress(acad, "adsw_acadMainWnd");  // found
//   standin::setHostExports(standin::kHostExportAlert);      // a host without it
#pragma once

#include "cad/rx/host_profile.h"

// The host program's module name.
inline constexpr const char* kHostProgramName = "acad.exe";

namespace standin {

enum HostExport : unsigned {
  kHostExportMainWindow = 1,  // "adsw_acadMainWnd"
  kHostExportAlert = 2,       // "ads_alert"
  kHostExportTrayItem = 4,    // "??0AcTrayItem@@QAE@XZ", AcTrayItem's constructor
};

// What a host of that release exports: every host the main window
// function; release 15 (2000 to 2002) also ads_alert, release 16 (2004 on)
// the status bar's tray and so the tray item.
unsigned defaultHostExports(HostVersion version);
// Publishes exactly those exports under the host program's name (startHost
// publishes the defaults of its release, stopHost withdraws them all).
// Modules that looked an export up before keep what they found.
void setHostExports(unsigned exports);
unsigned hostExports();

}  // namespace standin
