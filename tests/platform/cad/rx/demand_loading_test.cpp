// Demand loading from the application keys under the host's product key:
// which flags load an application at start, for a listed command and on
// request, in both registry layouts.
#include "cad/rx/demand_loading.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "cad/rx/dynamic_linker.h"
#include "cad/rx/product_key.h"
#include "platform/win32/registry_test_support.h"
#include "win32/registry.h"

namespace {

constexpr const char* kPath = LINKER_MODULE_PATH;

std::string ApplicationKey(const char* name) { return std::string(acrxProductKey()) + "\\Applications\\" + name; }

class DemandLoading : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* v : {"LINKER_MODULE_API", "LINKER_MODULE_INIT", "LINKER_MODULE_LOCK", "LINKER_MODULE_UNLOAD"})
      unsetenv(v);
    ASSERT_EQ(standin::SetRegistryProfile(m_profile.directory(), standin::RegistryUser::kAdministrator),
              ERROR_SUCCESS);
  }
  void TearDown() override {
    if (acrxDynamicLinker->isModuleLoaded(kPath)) {
      acrxUnlockApplication(acrxDynamicLinker->appIdOf(kPath));
      acrxUnloadModule(kPath);
    }
  }

  static void Set(HKEY root, const std::string& path, const char* name, const std::string& text) {
    registry_test::Key key;
    ASSERT_EQ(registry_test::create(root, path.c_str(), key), ERROR_SUCCESS);
    ASSERT_EQ(registry_test::set_string(key.get(), name, text), ERROR_SUCCESS);
  }
  static void Set(HKEY root, const std::string& path, const char* name, DWORD value) {
    registry_test::Key key;
    ASSERT_EQ(registry_test::create(root, path.c_str(), key), ERROR_SUCCESS);
    ASSERT_EQ(registry_test::set_dword(key.get(), name, value), ERROR_SUCCESS);
  }

  // The release-16 layout under the current user: Loader and Commands.
  void RegisterAsRelease16(DWORD flags) {
    const std::string app = ApplicationKey("Fixture");
    Set(HKEY_CURRENT_USER, app, "Loader", kPath);
    Set(HKEY_CURRENT_USER, app, "LoadCtrls", flags);
    Set(HKEY_CURRENT_USER, app + "\\Commands", "FIXTURECMD", "FIXTURECMD");
    Set(HKEY_CURRENT_USER, app + "\\Commands", "LocalName", "FixtureLocal");
  }
  // The release-15 layout: the machine's key names the registration
  // (RegPath) and the flags live in the current user's key.
  void RegisterAsRelease15(DWORD flags) {
    const std::string registration = "Software\\Fixture\\DemandLoad";
    Set(HKEY_LOCAL_MACHINE, registration + "\\Loader", "MODULE", kPath);
    Set(HKEY_LOCAL_MACHINE, registration + "\\Commands", "FIXTURECMD", "FIXTURECMD");
    Set(HKEY_LOCAL_MACHINE, registration + "\\Commands", "LocalName", "FixtureLocal");
    Set(HKEY_LOCAL_MACHINE, ApplicationKey("Fixture"), "RegPath", "\\\\HKEY_LOCAL_MACHINE\\" + registration);
    Set(HKEY_CURRENT_USER, ApplicationKey("Fixture"), "LoadCtrls", flags);
  }

  bool Loaded() const { return acrxDynamicLinker->isModuleLoaded(kPath); }
  void Unload() {
    acrxUnlockApplication(acrxDynamicLinker->appIdOf(kPath));
    ASSERT_TRUE(acrxUnloadModule(kPath));
  }

 private:
  registry_test::TempProfile m_profile;
};

struct FlagsRow {
  const char* name;
  DWORD flags;
  bool atStart;
  bool onCommand;
  bool onRequest;
};

constexpr FlagsRow kFlags[] = {
    {"none", 0, false, false, false},
    {"start-up", 2, true, false, false},
    {"command", 4, false, true, false},
    {"request", 8, false, false, true},
    {"all three (what the module writes)", 14, true, true, true},
    {"start-up and command", 6, true, true, false},
    // Disabled wins over every other flag.
    {"all three but disabled", 14 | 16, false, false, false},
};

TEST_F(DemandLoading, EachFlagLoadsTheApplicationOnItsOccasionInBothLayouts) {
  for (const bool release15 : {false, true}) {
    for (const FlagsRow& row : kFlags) {
      SCOPED_TRACE(std::string(release15 ? "release 15: " : "release 16: ") + row.name);
      if (release15) {
        RegisterAsRelease15(row.flags);
      } else {
        RegisterAsRelease16(row.flags);
      }
      EXPECT_EQ(standin::loadStartupApplications(), row.atStart ? 1 : 0);
      EXPECT_EQ(Loaded(), row.atStart);
      if (Loaded()) Unload();

      // By the global or the local name, with the prefixes a user may type.
      for (const char* typed : {"fixturecmd", "_FIXTURECMD", "'FixtureLocal"}) {
        SCOPED_TRACE(typed);
        EXPECT_EQ(standin::demandLoadForCommand(typed), row.onCommand);
        EXPECT_EQ(Loaded(), row.onCommand);
        if (Loaded()) Unload();
      }
      EXPECT_FALSE(standin::demandLoadForCommand("OTHERCMD"));

      EXPECT_EQ(acrxLoadApp("Fixture"), row.onRequest);
      EXPECT_EQ(Loaded(), row.onRequest);
      if (Loaded()) Unload();
    }
  }
}

TEST_F(DemandLoading, TheCurrentUsersValuesComeBeforeTheMachines) {
  const std::string app = ApplicationKey("Fixture");
  // The machine says start-up, the user says nothing at start.
  Set(HKEY_LOCAL_MACHINE, app, "Loader", kPath);
  Set(HKEY_LOCAL_MACHINE, app, "LoadCtrls", 2u);
  EXPECT_EQ(standin::loadStartupApplications(), 1);
  Unload();
  Set(HKEY_CURRENT_USER, app, "LoadCtrls", 4u);
  EXPECT_EQ(standin::loadStartupApplications(), 0);
  EXPECT_FALSE(Loaded());
}

TEST_F(DemandLoading, NothingLoadsForApplicationsWithoutAModuleOrThatAreLoadedAlready) {
  Set(HKEY_CURRENT_USER, ApplicationKey("NoLoader"), "LoadCtrls", 14u);
  Set(HKEY_CURRENT_USER, ApplicationKey("Missing"), "LoadCtrls", 14u);
  Set(HKEY_CURRENT_USER, ApplicationKey("Missing"), "Loader", "/nonexistent/Missing.arx");
  Set(HKEY_CURRENT_USER, ApplicationKey("Missing") + "\\Commands", "MISSINGCMD", "MISSINGCMD");
  EXPECT_EQ(standin::loadStartupApplications(), 0);
  EXPECT_FALSE(standin::demandLoadForCommand("MISSINGCMD"));
  EXPECT_FALSE(acrxLoadApp("NoLoader"));
  EXPECT_FALSE(acrxLoadApp("NotRegistered"));
  EXPECT_FALSE(acrxLoadApp(nullptr));

  RegisterAsRelease16(14);
  ASSERT_TRUE(acrxLoadModule(kPath, false));
  EXPECT_EQ(standin::loadStartupApplications(), 0);
  // The command is unknown although its application is there: nothing is
  // loaded for it a second time.
  EXPECT_FALSE(standin::demandLoadForCommand("FIXTURECMD"));
  EXPECT_TRUE(acrxLoadApp("Fixture"));
}

}  // namespace
