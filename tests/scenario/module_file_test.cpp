// The built module files: their exports, the release check of the host and
// the string tables they carry.
#include <gtest/gtest.h>

#include <string>

#include "cad/rx/dynamic_linker.h"
#include "cad/rx/host_profile.h"
#include "cad/rx/rx_dictionary.h"
#include "win32/module.h"
#include "win32/resource.h"

namespace {

struct ModuleRow {
  const char* name;
  const char* path;
  unsigned long apiVersion;
  standin::HostVersion host;
};

const ModuleRow kModules[] = {
    {"release 16", VISTAMERE_16_PATH, 0x100000UL, standin::HostVersion::k2006},
    {"release 15", VISTAMERE_15_PATH, 0xF0000UL, standin::HostVersion::k2002},
};

class HostProfileScope {
 public:
  explicit HostProfileScope(standin::HostVersion version) : m_saved(standin::hostProfile()) {
    standin::setHostProfile({version, standin::HostProduct::kAutoCAD});
  }
  ~HostProfileScope() { standin::setHostProfile(m_saved); }

 private:
  standin::HostProfile m_saved;
};

TEST(ModuleFile, ExportsTheEntryPointsAndItsRelease) {
  for (const ModuleRow& row : kModules) {
    SCOPED_TRACE(row.name);
    HMODULE module = LoadLibraryA(row.path);
    ASSERT_NE(module, nullptr);
    auto version = reinterpret_cast<AcRxGetApiVersionFn>(GetProcAddress(module, "acrxGetApiVersion"));
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version(), row.apiVersion);
    EXPECT_NE(GetProcAddress(module, "acrxEntryPoint"), nullptr);
    EXPECT_TRUE(FreeLibrary(module));
  }
}

TEST(ModuleFile, CarriesBothStringTables) {
  for (const ModuleRow& row : kModules) {
    SCOPED_TRACE(row.name);
    HMODULE module = LoadLibraryA(row.path);
    ASSERT_NE(module, nullptr);
    // String block 8 holds ids 112 to 127.
    for (WORD language : {WORD{1033}, WORD{2052}}) {
      SCOPED_TRACE(language);
      HRSRC block = FindResourceExA(module, MAKEINTRESOURCEA(6), MAKEINTRESOURCEA(8), language);
      EXPECT_NE(block, nullptr);
    }
    char text[64];
    EXPECT_EQ(LoadStringA(module, 112, text, sizeof text), 5);
    EXPECT_STREQ(text, "Color");
    FreeLibrary(module);
  }
}

TEST(ModuleFile, HostLoadsOnlyTheModuleOfItsRelease) {
  for (const ModuleRow& row : kModules) {
    SCOPED_TRACE(row.name);
    HostProfileScope host(row.host);
    const char* other = row.path == kModules[0].path ? kModules[1].path : kModules[0].path;
    EXPECT_FALSE(acrxLoadModule(other, false));
    ASSERT_TRUE(acrxLoadModule(row.path, false));
    EXPECT_TRUE(acrxDynamicLinker->isModuleLoaded(row.path));
    EXPECT_TRUE(acrxUnloadModule(row.path));
    EXPECT_FALSE(acrxDynamicLinker->isModuleLoaded(row.path));
  }
}

}  // namespace
