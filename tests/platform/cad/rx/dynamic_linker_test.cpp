// Module loading through the dynamic linker: messages, locks, reactors.
#include "cad/rx/dynamic_linker.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "cad/rx/host_profile.h"
#include "cad/rx/rx_dictionary.h"
#include "win32/module.h"

namespace {

class RecordingReactor : public AcRxDLinkerReactor {
 public:
  std::vector<std::string> events;
  void rxAppWillBeLoaded(const ACHAR* name) override { record("willBeLoaded", name); }
  void rxAppLoaded(const ACHAR* name) override { record("loaded", name); }
  void rxAppLoadAborted(const ACHAR* name) override { record("loadAborted", name); }
  void rxAppWillBeUnloaded(const ACHAR* name) override { record("willBeUnloaded", name); }
  void rxAppUnloaded(const ACHAR* name) override { record("unloaded", name); }
  void rxAppUnloadAborted(const ACHAR* name) override { record("unloadAborted", name); }

 private:
  void record(const char* what, const ACHAR* name) {
    events.push_back(std::string(what) + (std::string(name).find("rx_linker_module") != std::string::npos ? "" : "?"));
  }
};

class DynamicLinker : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* v : {"LINKER_MODULE_API", "LINKER_MODULE_INIT", "LINKER_MODULE_LOCK",
                          "LINKER_MODULE_UNLOAD"})
      unsetenv(v);
    acrxDynamicLinker->addReactor(&reactor);
  }
  void TearDown() override {
    acrxDynamicLinker->removeReactor(&reactor);
    unsetenv("LINKER_MODULE_UNLOAD");
    if (acrxDynamicLinker->isModuleLoaded(kPath)) {
      acrxUnlockApplication(acrxDynamicLinker->appIdOf(kPath));
      acrxUnloadModule(kPath);
    }
  }
  static constexpr const char* kPath = LINKER_MODULE_PATH;
  RecordingReactor reactor;
};

TEST_F(DynamicLinker, ReactorsSeeEveryLoadAndUnloadInOrder) {
  ASSERT_TRUE(acrxLoadModule(kPath, false));
  EXPECT_TRUE(acrxDynamicLinker->isModuleLoaded(kPath));
  EXPECT_TRUE(acrxLoadModule(kPath, false));  // already loaded: no second init
  ASSERT_TRUE(acrxUnloadModule(kPath));
  EXPECT_FALSE(acrxDynamicLinker->isModuleLoaded(kPath));
  const std::vector<std::string> expected = {"willBeLoaded", "loaded", "willBeUnloaded",
                                             "unloaded"};
  EXPECT_EQ(reactor.events, expected);
}

// A module's command asking for its own unload: the unload waits until the
// outermost of its commands has returned, so its code is never unmapped
// under it.
TEST_F(DynamicLinker, AnUnloadAskedForWhileTheModulesCommandRunsWaitsForItsReturn) {
  ASSERT_TRUE(acrxLoadModule(kPath, false));
  acrxUnlockApplication(acrxDynamicLinker->appIdOf(kPath));
  const std::string path = acrxDynamicLinker->loadedModules().back();
  const unsigned long long outer = acrxDynamicLinker->standinEnterCommand(path.c_str());
  const unsigned long long inner = acrxDynamicLinker->standinEnterCommand(path.c_str());
  ASSERT_NE(outer, 0u);
  EXPECT_TRUE(acrxUnloadModule(kPath));
  EXPECT_TRUE(acrxDynamicLinker->isModuleLoaded(kPath));
  acrxDynamicLinker->standinLeaveCommand(inner);
  EXPECT_TRUE(acrxDynamicLinker->isModuleLoaded(kPath));
  reactor.events.clear();
  acrxDynamicLinker->standinLeaveCommand(outer);
  EXPECT_FALSE(acrxDynamicLinker->isModuleLoaded(kPath));
  EXPECT_EQ(reactor.events, (std::vector<std::string>{"willBeUnloaded", "unloaded"}));
  // Commands of no module, and a module gone meanwhile, change nothing.
  EXPECT_EQ(acrxDynamicLinker->standinEnterCommand("/no/such/module.arx"), 0u);
  acrxDynamicLinker->standinLeaveCommand(outer);
}

TEST_F(DynamicLinker, ALockedModuleIsNotUnloaded) {
  setenv("LINKER_MODULE_LOCK", "keep", 1);
  ASSERT_TRUE(acrxLoadModule(kPath, false));
  EXPECT_TRUE(acrxApplicationIsLocked(kPath));
  EXPECT_FALSE(acrxUnloadModule(kPath));
  EXPECT_TRUE(acrxDynamicLinker->isModuleLoaded(kPath));
  EXPECT_TRUE(acrxUnlockApplication(acrxDynamicLinker->appIdOf(kPath)));
  EXPECT_TRUE(acrxUnloadModule(kPath));
}

TEST_F(DynamicLinker, RefusalsAbortTheLoadOrUnload) {
  struct Row {
    const char* name;
    const char* variable;
    const char* value;
  };
  const Row rows[] = {
      {"init refused", "LINKER_MODULE_INIT", "refuse"},
      {"built for another release", "LINKER_MODULE_API", "wrong"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    reactor.events.clear();
    setenv(row.variable, row.value, 1);
    EXPECT_FALSE(acrxLoadModule(kPath, false));
    unsetenv(row.variable);
    EXPECT_FALSE(acrxDynamicLinker->isModuleLoaded(kPath));
    EXPECT_EQ(reactor.events, (std::vector<std::string>{"willBeLoaded", "loadAborted"}));
  }
  reactor.events.clear();
  EXPECT_FALSE(acrxLoadModule("/nonexistent/module.arx", false));
  EXPECT_EQ(reactor.events, (std::vector<std::string>{"willBeLoaded?", "loadAborted?"}));

  reactor.events.clear();
  ASSERT_TRUE(acrxLoadModule(kPath, false));
  setenv("LINKER_MODULE_UNLOAD", "refuse", 1);
  EXPECT_FALSE(acrxUnloadModule(kPath));
  EXPECT_TRUE(acrxDynamicLinker->isModuleLoaded(kPath));
  EXPECT_EQ(reactor.events, (std::vector<std::string>{"willBeLoaded", "loaded", "willBeUnloaded",
                                                      "unloadAborted"}));
}

TEST_F(DynamicLinker, AReactorMayRemoveItselfWhileCalled) {
  struct SelfRemoving : AcRxDLinkerReactor {
    int calls = 0;
    void rxAppWillBeLoaded(const ACHAR*) override {
      ++calls;
      acrxDynamicLinker->removeReactor(this);
    }
  } selfRemoving;
  acrxDynamicLinker->addReactor(&selfRemoving);
  ASSERT_TRUE(acrxLoadModule(kPath, false));
  ASSERT_TRUE(acrxUnloadModule(kPath));
  ASSERT_TRUE(acrxLoadModule(kPath, false));
  EXPECT_EQ(selfRemoving.calls, 1);
}

TEST(HostProfile, ReleaseDecidesTheApiVersion) {
  const standin::HostProfile saved = standin::hostProfile();
  standin::setHostProfile({standin::HostVersion::k2002, standin::HostProduct::kAutoCADLT});
  EXPECT_EQ(standin::hostRelease(), 15);
  EXPECT_EQ(standin::hostApiVersion(), 0xF0000UL);
  EXPECT_STREQ(standin::hostAcadVer(), "15.06");
  EXPECT_STREQ(standin::hostProductName(), "AutoCAD LT");
  standin::setHostProfile(saved);
  EXPECT_EQ(standin::hostApiVersion(), 0x100000UL);
  EXPECT_STREQ(standin::hostAcadVer(), "16.2s (LMS Tech)");
}

}  // namespace

namespace {

TEST(DynamicLinkerExit, UnloadsLockedModulesToo) {
  setenv("LINKER_MODULE_LOCK", "keep", 1);
  ASSERT_TRUE(acrxLoadModule(LINKER_MODULE_PATH, false));
  unsetenv("LINKER_MODULE_LOCK");
  ASSERT_TRUE(acrxApplicationIsLocked(LINKER_MODULE_PATH));
  acrxDynamicLinker->unloadAllOnExit();
  EXPECT_FALSE(acrxDynamicLinker->isModuleLoaded(LINKER_MODULE_PATH));
  EXPECT_TRUE(acrxDynamicLinker->loadedModules().empty());
}

TEST(DynamicLinkerExit, KeepsAModuleThatRefusesMappedUntilItAccepts) {
  ASSERT_TRUE(acrxLoadModule(LINKER_MODULE_PATH, false));
  setenv("LINKER_MODULE_UNLOAD", "refuse", 1);
  acrxDynamicLinker->unloadAllOnExit();
  EXPECT_TRUE(acrxDynamicLinker->isModuleLoaded(LINKER_MODULE_PATH));
  // Its code is still there: the entry point answers.
  EXPECT_NE(GetModuleHandleA(LINKER_MODULE_PATH), nullptr);
  unsetenv("LINKER_MODULE_UNLOAD");
  acrxDynamicLinker->unloadAllOnExit();
  EXPECT_FALSE(acrxDynamicLinker->isModuleLoaded(LINKER_MODULE_PATH));
}

}  // namespace
