// The host program's exports, published on its behalf by the platform.
//
// Status: ads_alert writes its message to the command line (the stand-in
// has no alert box); the tray item's constructor is found but there is no
// tray to put an item in, so calling it does nothing.
#include "cad/app/host_exports.h"

#include "cad/app/host_application.h"
#include "cad/base/ads_types.h"
#include "cad/ed/command_line.h"
#include "win32/module.h"

namespace {

int alert(const char* message) noexcept {
  try {
    acutPrintf("\n%s\n", message != nullptr ? message : "");
  } catch (...) {
    // The alert is lost; the caller goes on.
  }
  return RTNORM;
}

void tray_item_constructor() noexcept {}

struct ExportRow {
  standin::HostExport bit;
  const char* name;
  FARPROC address;
};

const ExportRow kExports[] = {
    {standin::kHostExportMainWindow, "adsw_acadMainWnd", reinterpret_cast<FARPROC>(&adsw_acadMainWnd)},
    {standin::kHostExportAlert, "ads_alert", reinterpret_cast<FARPROC>(&alert)},
    {standin::kHostExportTrayItem, "??0AcTrayItem@@QAE@XZ", reinterpret_cast<FARPROC>(&tray_item_constructor)},
};

unsigned s_exports = 0;

}  // namespace

namespace standin {

unsigned defaultHostExports(HostVersion version) {
  switch (version) {
    case HostVersion::k2000:
    case HostVersion::k2000i:
    case HostVersion::k2002:
      return kHostExportMainWindow | kHostExportAlert;
    case HostVersion::k2004:
    case HostVersion::k2005:
    case HostVersion::k2006:
      return kHostExportMainWindow | kHostExportTrayItem;
  }
  return kHostExportMainWindow;
}

void setHostExports(unsigned exports) {
  s_exports = exports;
  SetProgramModuleName(exports != 0 ? kHostProgramName : "");
  for (const ExportRow& row : kExports) SetProgramExport(row.name, (exports & row.bit) != 0 ? row.address : nullptr);
}

unsigned hostExports() { return s_exports; }

}  // namespace standin
