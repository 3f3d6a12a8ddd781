// The dynamic linker used again from inside its own callbacks: reactors and
// entry points that load and unload modules (themselves included) while a
// load or unload is in progress, exceptions from entry points, names
// without folders, messages to one module, and what failures print.
#include "cad/rx/dynamic_linker.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "cad/rx/rx_dictionary.h"

namespace {

constexpr const char* kA = LINKER_MODULE_PATH;
constexpr const char* kB = LINKER_MODULE_B_PATH;

// Everything that happened, in order: reactor events and the messages the
// fixture modules received ("A init", "B unload -> 0" for an action that
// returned false).
std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}

std::string Short(const std::string& name) {
  if (name.find("rx_linker_module_b") != std::string::npos) return "B";
  if (name.find("rx_linker_module") != std::string::npos) return "A";
  return "?";
}

const char* MessageName(int message) {
  switch (message) {
    case AcRx::kInitAppMsg:
      return "init";
    case AcRx::kUnloadAppMsg:
      return "unload";
    case AcRx::kLoadDwgMsg:
      return "loadDwg";
    case AcRx::kUnloadDwgMsg:
      return "unloadDwg";
    default:
      return "other";
  }
}

// The module whose entry point runs, as the linker says, at each record.
std::vector<std::string>& Running() {
  static std::vector<std::string> running;
  return running;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void LinkerModuleRecord(const char* module, int message,
                                                                         void*, int result) {
  const ACHAR* running = acrxDynamicLinker->standinRunningModule();
  Running().push_back(running != nullptr ? Short(running) : "none");
  std::string entry = std::string(std::string(module) == "LINKER_MODULE_B_" ? "B " : "A ") + MessageName(message);
  if (result >= 0) entry += result ? " -> 1" : " -> 0";
  Log().push_back(entry);
}

namespace {

class LoggingReactor : public AcRxDLinkerReactor {
 public:
  // Extra work done when the reactor hears an event ("willBeUnloaded A").
  std::vector<std::pair<std::string, std::function<void()>>> actions;

  void rxAppWillBeLoaded(const ACHAR* name) override { Hear("willBeLoaded", name); }
  void rxAppLoaded(const ACHAR* name) override { Hear("loaded", name); }
  void rxAppLoadAborted(const ACHAR* name) override { Hear("loadAborted", name); }
  void rxAppWillBeUnloaded(const ACHAR* name) override { Hear("willBeUnloaded", name); }
  void rxAppUnloaded(const ACHAR* name) override { Hear("unloaded", name); }
  void rxAppUnloadAborted(const ACHAR* name) override { Hear("unloadAborted", name); }

 private:
  void Hear(const char* what, const ACHAR* name) {
    const std::string event = std::string(what) + " " + Short(name);
    Log().push_back(event);
    for (auto& [on, action] : actions)
      if (on == event) action();
  }
};

constexpr const char* kSwitches[] = {"API", "INIT", "LOCK", "UNLOAD", "MDI",
                                     "ON_INIT", "ON_UNLOAD", "ON_LOADDWG", "ON_UNLOADDWG"};

void ClearSwitches() {
  for (const char* prefix : {"LINKER_MODULE_", "LINKER_MODULE_B_"})
    for (const char* name : kSwitches) unsetenv((std::string(prefix) + name).c_str());
}

class DynamicLinkerReentry : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearSwitches();
    Log().clear();
    acrxDynamicLinker->addReactor(&reactor);
  }
  void TearDown() override {
    acrxDynamicLinker->removeReactor(&reactor);
    ClearSwitches();
    for (const char* path : {kA, kB}) {
      if (!acrxDynamicLinker->isModuleLoaded(path)) continue;
      acrxUnlockApplication(acrxDynamicLinker->appIdOf(path));
      acrxUnloadModule(path);
    }
    standin::setLinkerMessagePrinter(nullptr);
  }
  static void Set(const char* name, const std::string& value) { setenv(name, value.c_str(), 1); }
  static bool Loaded(const char* path) { return acrxDynamicLinker->isModuleLoaded(path); }

  LoggingReactor reactor;
};

TEST_F(DynamicLinkerReentry, NestedRequestsForAModuleInTransitAreRefused) {
  struct Row {
    const char* name;
    // Switches and reactor actions, then the request under test.
    std::function<void(LoggingReactor&)> arrange;
    std::function<bool()> request;
    bool result;
    std::vector<std::string> log;
    bool aLoaded;
    bool bLoaded;
  };
  const std::string unloadA = std::string("unload ") + kA;
  const std::string unloadB = std::string("unload ") + kB;
  const std::string loadA = std::string("load ") + kA;
  auto loadBoth = [] { return acrxLoadModule(kB, false) && acrxLoadModule(kA, false); };
  const Row rows[] = {
      {"a reactor unloads the module it is told is unloading",
       [](LoggingReactor& r) {
         r.actions.push_back({"willBeUnloaded A", [] { Log().push_back(acrxUnloadModule(kA) ? "nested 1" : "nested 0"); }});
       },
       [] { return acrxLoadModule(kA, false) && acrxUnloadModule(kA); },
       true,
       {"willBeLoaded A", "A init", "loaded A", "willBeUnloaded A", "nested 0", "A unload", "unloaded A"},
       false,
       false},
      {"its entry point unloads itself while it unloads",
       [&](LoggingReactor&) { Set("LINKER_MODULE_ON_UNLOAD", unloadA); },
       [] { return acrxLoadModule(kA, false) && acrxUnloadModule(kA); },
       true,
       {"willBeLoaded A", "A init", "loaded A", "willBeUnloaded A", "A unload -> 0", "unloaded A"},
       false,
       false},
      {"each unloads the other from its unload",
       [&](LoggingReactor&) {
         Set("LINKER_MODULE_ON_UNLOAD", unloadB);
         Set("LINKER_MODULE_B_ON_UNLOAD", unloadA);
       },
       [&] { return loadBoth() && acrxUnloadModule(kA); },
       true,
       {"willBeLoaded B", "B init", "loaded B", "willBeLoaded A", "A init", "loaded A", "willBeUnloaded A",
        "willBeUnloaded B", "B unload -> 0", "unloaded B", "A unload -> 1", "unloaded A"},
       false,
       false},
      {"a module unloads itself while it initialises",
       [&](LoggingReactor&) { Set("LINKER_MODULE_ON_INIT", unloadA); },
       [] { return acrxLoadModule(kA, false); },
       true,
       {"willBeLoaded A", "A init -> 0", "loaded A"},
       true,
       false},
      {"a module unloads itself and then refuses to initialise",
       [&](LoggingReactor&) {
         Set("LINKER_MODULE_ON_INIT", unloadA);
         Set("LINKER_MODULE_INIT", "refuse");
       },
       [] { return acrxLoadModule(kA, false); },
       false,
       {"willBeLoaded A", "A init -> 0", "loadAborted A"},
       false,
       false},
      {"a module loads itself again while it initialises",
       [&](LoggingReactor&) { Set("LINKER_MODULE_ON_INIT", loadA); },
       [] { return acrxLoadModule(kA, false); },
       true,
       {"willBeLoaded A", "A init -> 0", "loaded A"},
       true,
       false},
      {"a reactor loads the module it is told will be loaded",
       [](LoggingReactor& r) {
         r.actions.push_back({"willBeLoaded A", [] { Log().push_back(acrxLoadModule(kA, false) ? "nested 1" : "nested 0"); }});
       },
       [] { return acrxLoadModule(kA, false); },
       true,
       {"willBeLoaded A", "nested 0", "A init", "loaded A"},
       true,
       false},
      {"a reactor unloads a module whose load was aborted",
       [](LoggingReactor& r) {
         setenv("LINKER_MODULE_INIT", "refuse", 1);
         r.actions.push_back({"loadAborted A", [] { Log().push_back(acrxUnloadModule(kA) ? "nested 1" : "nested 0"); }});
       },
       [] { return acrxLoadModule(kA, false); },
       false,
       {"willBeLoaded A", "A init", "loadAborted A", "nested 0"},
       false,
       false},
      {"a reactor loads the module again once it is unloaded",
       [](LoggingReactor& r) {
         r.actions.push_back({"unloaded A", [] { Log().push_back(acrxLoadModule(kA, false) ? "nested 1" : "nested 0"); }});
       },
       [] { return acrxLoadModule(kA, false) && acrxUnloadModule(kA); },
       true,
       {"willBeLoaded A", "A init", "loaded A", "willBeUnloaded A", "A unload", "unloaded A", "willBeLoaded A",
        "A init", "loaded A", "nested 1"},
       true,
       false},
      {"at exit the newer module unloads the older one",
       [&](LoggingReactor&) { Set("LINKER_MODULE_ON_UNLOAD", unloadB); },
       [&] {
         const bool loaded = loadBoth();
         acrxDynamicLinker->unloadAllOnExit();
         return loaded;
       },
       true,
       {"willBeLoaded B", "B init", "loaded B", "willBeLoaded A", "A init", "loaded A", "willBeUnloaded A",
        "willBeUnloaded B", "B unload", "unloaded B", "A unload -> 1", "unloaded A"},
       false,
       false},
      {"an entry point that throws refuses",
       [&](LoggingReactor&) { Set("LINKER_MODULE_ON_UNLOAD", "throw"); },
       [] { return acrxLoadModule(kA, false) && acrxUnloadModule(kA); },
       false,
       {"willBeLoaded A", "A init", "loaded A", "willBeUnloaded A", "unloadAborted A"},
       true,
       false},
      {"an entry point that throws at its start is not loaded",
       [&](LoggingReactor&) { Set("LINKER_MODULE_ON_INIT", "throw"); },
       [] { return acrxLoadModule(kA, false); },
       false,
       {"willBeLoaded A", "loadAborted A"},
       false,
       false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ClearSwitches();
    reactor.actions.clear();
    row.arrange(reactor);
    Log().clear();
    EXPECT_EQ(row.request(), row.result);
    EXPECT_EQ(Log(), row.log);
    EXPECT_EQ(Loaded(kA), row.aLoaded);
    EXPECT_EQ(Loaded(kB), row.bLoaded);
    reactor.actions.clear();
    TearDown();
    SetUp();
  }
}

TEST_F(DynamicLinkerReentry, DocumentMessagesSkipModulesUnloadedMeanwhile) {
  ASSERT_TRUE(acrxLoadModule(kA, false));
  ASSERT_TRUE(acrxLoadModule(kB, false));
  Set("LINKER_MODULE_ON_LOADDWG", std::string("unload ") + kB);
  Log().clear();
  int document = 0;
  acrxDynamicLinker->sendMessageToAll(AcRx::kLoadDwgMsg, &document);
  EXPECT_EQ(Log(), (std::vector<std::string>{"willBeUnloaded B", "B unload", "unloaded B", "A loadDwg -> 1"}));

  // A module whose entry point runs cannot be unloaded from inside it.
  Set("LINKER_MODULE_ON_LOADDWG", std::string("unload ") + kA);
  Log().clear();
  EXPECT_TRUE(acrxDynamicLinker->sendMessage(acrxDynamicLinker->appIdOf(kA), AcRx::kLoadDwgMsg, &document));
  EXPECT_EQ(Log(), (std::vector<std::string>{"A loadDwg -> 0"}));
  EXPECT_TRUE(Loaded(kA));
  EXPECT_FALSE(acrxDynamicLinker->sendMessage(nullptr, AcRx::kLoadDwgMsg, &document));
}

TEST_F(DynamicLinkerReentry, TheModuleWhoseEntryPointRunsIsKnown) {
  Set("LINKER_MODULE_ON_INIT", std::string("load ") + kB);
  Running().clear();
  ASSERT_TRUE(acrxLoadModule(kA, false));
  // B starts inside A's start: B runs, then A again.
  EXPECT_EQ(Running(), (std::vector<std::string>{"B", "A"}));
  EXPECT_EQ(acrxDynamicLinker->standinRunningModule(), nullptr);

  Log().clear();
  int packet = 0;
  EXPECT_EQ(acrxDynamicLinker->standinSendMessage("rx_linker_module_b.arx", AcRx::kLoadDwgMsg, &packet), AcRx::kRetOK);
  EXPECT_EQ(Log(), (std::vector<std::string>{"B loadDwg"}));
  EXPECT_EQ(acrxDynamicLinker->standinSendMessage("nosuch.arx", AcRx::kLoadDwgMsg, &packet), AcRx::kRetError);
}

TEST_F(DynamicLinkerReentry, ModulesAreFoundByTheirFileNameToo) {
  ASSERT_TRUE(acrxLoadModule(kA, false));
  const std::string path = kA;
  const std::string file = path.substr(path.rfind('/') + 1);         // rx_linker_module.arx
  const std::string stem = file.substr(0, file.size() - 4);          // rx_linker_module
  const std::string upper = "RX_LINKER_MODULE.ARX";
  const std::string noExtension = path.substr(0, path.size() - 4);   // the full path without .arx
  for (const std::string& name : {file, stem, upper, noExtension}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(acrxDynamicLinker->isModuleLoaded(name.c_str()));
    EXPECT_EQ(acrxDynamicLinker->appIdOf(name.c_str()), acrxDynamicLinker->appIdOf(kA));
  }
  // A name with a folder is a path: another folder is another module.
  EXPECT_FALSE(acrxDynamicLinker->isModuleLoaded(("/elsewhere/" + file).c_str()));
  EXPECT_FALSE(acrxDynamicLinker->isModuleLoaded("rx_linker"));
  // Loading by the name without its extension finds the file and the
  // module already loaded.
  Log().clear();
  EXPECT_TRUE(acrxLoadModule(noExtension.c_str(), false));
  EXPECT_TRUE(Log().empty());
  EXPECT_TRUE(acrxUnloadModule(stem.c_str()));
  EXPECT_FALSE(Loaded(kA));
  // The file without its extension loads as the file with it.
  ASSERT_TRUE(acrxLoadModule(noExtension.c_str(), false));
  EXPECT_EQ(acrxDynamicLinker->loadedModules(), (std::vector<std::string>{path}));
}

TEST_F(DynamicLinkerReentry, MdiAwarenessIsRecordedPerModule) {
  Set("LINKER_MODULE_MDI", "aware");
  ASSERT_TRUE(acrxLoadModule(kA, false));
  ASSERT_TRUE(acrxLoadModule(kB, false));
  EXPECT_TRUE(acrxDynamicLinker->isAppMDIAware(kA));
  EXPECT_FALSE(acrxDynamicLinker->isAppMDIAware(kB));
  EXPECT_TRUE(acrxDynamicLinker->registerAppNotMDIAware(acrxDynamicLinker->appIdOf(kA)));
  EXPECT_FALSE(acrxDynamicLinker->isAppMDIAware(kA));
  EXPECT_FALSE(acrxRegisterAppMDIAware(nullptr));
  EXPECT_FALSE(acrxDynamicLinker->isAppMDIAware("/nonexistent/module.arx"));
}

std::string& Printed() {
  static std::string printed;
  return printed;
}

TEST_F(DynamicLinkerReentry, FailuresPrintTheirReasonWhenAsked) {
  standin::setLinkerMessagePrinter([](const char* text) { Printed() += text; });
  struct Row {
    const char* name;
    std::function<bool()> request;
    const char* printed;
  };
  const Row rows[] = {
      {"no such file", [] { return acrxDynamicLinker->loadModule("/nonexistent/x.arx", true); },
       "\nUnable to load /nonexistent/x.arx: the file cannot be loaded"},
      {"another release",
       [] {
         setenv("LINKER_MODULE_API", "wrong", 1);
         const bool loaded = acrxDynamicLinker->loadModule(kA, true);
         unsetenv("LINKER_MODULE_API");
         return loaded;
       },
       "\nUnable to load " LINKER_MODULE_PATH ": the module is built for another host release"},
      {"refused to start",
       [] {
         setenv("LINKER_MODULE_INIT", "refuse", 1);
         const bool loaded = acrxDynamicLinker->loadModule(kA, true);
         unsetenv("LINKER_MODULE_INIT");
         return loaded;
       },
       "\nUnable to load " LINKER_MODULE_PATH ": the module refused to initialise"},
      {"not loaded", [] { return acrxDynamicLinker->unloadModule("nosuch.arx", true); },
       "\nUnable to unload nosuch.arx: it is not loaded"},
      {"locked",
       [] {
         setenv("LINKER_MODULE_LOCK", "keep", 1);
         const bool unloaded = acrxDynamicLinker->loadModule(kA, true) && acrxDynamicLinker->unloadModule(kA, true);
         acrxUnlockApplication(acrxDynamicLinker->appIdOf(kA));
         acrxUnloadModule(kA);
         unsetenv("LINKER_MODULE_LOCK");
         return unloaded;
       },
       "\nUnable to unload " LINKER_MODULE_PATH ": it is locked"},
      {"refused to stop",
       [] {
         setenv("LINKER_MODULE_UNLOAD", "refuse", 1);
         const bool unloaded = acrxDynamicLinker->loadModule(kA, true) && acrxDynamicLinker->unloadModule(kA, true);
         unsetenv("LINKER_MODULE_UNLOAD");
         acrxUnloadModule(kA);
         return unloaded;
       },
       "\nUnable to unload " LINKER_MODULE_PATH ": the module refused to unload"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Printed().clear();
    EXPECT_FALSE(row.request());
    EXPECT_EQ(Printed(), row.printed);
  }
  // Without printIt nothing is printed.
  Printed().clear();
  EXPECT_FALSE(acrxDynamicLinker->loadModule("/nonexistent/x.arx", false));
  EXPECT_FALSE(acrxUnloadModule("nosuch.arx"));
  EXPECT_EQ(Printed(), "");
}

}  // namespace
