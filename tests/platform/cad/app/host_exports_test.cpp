// The host program's exports as modules find them: "Acad.exe" through
// LoadLibraryA, the main window function, and the exports that tell one
// release's host from another's.
#include "cad/app/host_exports.h"

#include "platform/cad/app/host_test_support.h"
#include "cad/base/ads_types.h"
#include "cad/ed/command_line.h"
#include "win32/module.h"

namespace standin::testing {
namespace {

struct ExportCase {
  const char* name;
  HostVersion version;
  bool alert;
  bool trayItem;
};

const ExportCase kCases[] = {
    {"2000", HostVersion::k2000, true, false},
    {"2002", HostVersion::k2002, true, false},
    {"2004", HostVersion::k2004, false, true},
    {"2006", HostVersion::k2006, false, true},
};

class HostExports : public HostTest {};

TEST_F(HostExports, EachReleaseExportsTheMainWindowAndItsOwnMarks) {
  for (const ExportCase& c : kCases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(startHost({c.version, HostProduct::kAutoCAD}));
    HMODULE acad = LoadLibraryA("Acad.exe");
    ASSERT_EQ(acad, GetModuleHandleA(nullptr));
    const auto mainWindow = reinterpret_cast<HWND (*)()>(GetProcAddress(acad, "adsw_acadMainWnd"));
    ASSERT_NE(mainWindow, nullptr);
    EXPECT_EQ(mainWindow(), adsw_acadMainWnd());
    EXPECT_NE(mainWindow(), nullptr);
    EXPECT_EQ(GetProcAddress(acad, "ads_alert") != nullptr, c.alert);
    EXPECT_EQ(GetProcAddress(acad, "??0AcTrayItem@@QAE@XZ") != nullptr, c.trayItem);
    FreeLibrary(acad);
  }
}

TEST_F(HostExports, AHostWithoutAnExportAndAStoppedHostHaveNone) {
  setHostExports(kHostExportTrayItem);
  HMODULE acad = LoadLibraryA("Acad.exe");
  ASSERT_NE(acad, nullptr);
  EXPECT_EQ(GetProcAddress(acad, "adsw_acadMainWnd"), nullptr);
  EXPECT_NE(GetProcAddress(acad, "??0AcTrayItem@@QAE@XZ"), nullptr);
  EXPECT_EQ(hostExports(), static_cast<unsigned>(kHostExportTrayItem));

  stopHost();
  EXPECT_EQ(hostExports(), 0u);
  EXPECT_EQ(LoadLibraryA("Acad.exe"), nullptr);
  EXPECT_EQ(GetProcAddress(GetModuleHandleA(nullptr), "??0AcTrayItem@@QAE@XZ"), nullptr);
}

TEST_F(HostExports, TheOldAlertWritesItsMessageToTheCommandLine) {
  ASSERT_TRUE(startHost({HostVersion::k2002, HostProduct::kAutoCAD}));
  const auto alert = reinterpret_cast<int (*)(const char*)>(GetProcAddress(GetModuleHandleA(nullptr), "ads_alert"));
  ASSERT_NE(alert, nullptr);
  clearCommandLine();
  EXPECT_EQ(alert("Drawing saved."), RTNORM);
  EXPECT_NE(commandLineText().find("Drawing saved."), std::string::npos);
}

}  // namespace
}  // namespace standin::testing
