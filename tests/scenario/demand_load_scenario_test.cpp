// Demand loading and uninstall as a user meets them: the registration each
// build writes, a host restarted with the same profile loading the module
// at start or on its first command, and VistamereUninstall answered No and
// Yes, also from a module path holding a quote and a backslash or one too
// long to register.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "cad/app/host_document.h"
#include "cad/rx/product_key.h"
#include "scenario/module_scenario.h"
#include "win32/message_box.h"

namespace hover_test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

constexpr const char* kRoot = "Software\\Quorvane\\Vistamere\\3.0";
constexpr const char* kRelease15DemandLoad = "Software\\Quorvane\\Vistamere\\3.0\\15\\DemandLoad";
// The command names under Commands: each name is both value name and
// data, the English table giving each command the same global and local
// name. VistamereUninstall is not among them.
const std::set<std::string> kListedCommands = {"Vistamere", "-Vistamere", "Peek", "VistamereStart"};

std::string AppKey() { return std::string(acrxProductKey()) + "\\Applications\\Vistamere"; }

bool KeyExists(HKEY root, const std::string& path) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

// The values of a key whose data is its own name; "!" marks one whose data
// differs.
std::set<std::string> NamedValues(HKEY root, const std::string& path) {
  std::set<std::string> names;
  HKEY key = nullptr;
  if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return names;
  for (DWORD i = 0;; ++i) {
    char name[256];
    char data[256] = "";
    DWORD nameSize = sizeof name, dataSize = sizeof data, type = 0;
    if (RegEnumValueA(key, i, name, &nameSize, nullptr, &type, reinterpret_cast<BYTE*>(data), &dataSize) !=
        ERROR_SUCCESS)
      break;
    names.insert(type == REG_SZ && std::string(data) == name ? std::string(name) : std::string("!") + name);
  }
  RegCloseKey(key);
  return names;
}

class DemandLoad : public ModuleScenario {
 protected:
  void SetUp() override {
    ModuleScenario::SetUp();
    // Where modules are installed, users may write the machine's keys: the
    // release-15 build registers there.
    ASSERT_EQ(standin::SetRegistryProfile(session().profile().directory(), standin::RegistryUser::kAdministrator),
              ERROR_SUCCESS);
    standin::ResetMessageBoxes();
  }

  // The host exits (every module leaves) and starts again with the same
  // profile, with the test drawing open.
  void Restart() {
    standin::closeAllDocuments();
    acrxDynamicLinker->unloadAllOnExit();
    standin::stopHost();
    ASSERT_TRUE(standin::startHost({GetParam().host, GetParam().product}));
    session().OpenDrawing();
    standin::RunPendingMessages();
  }

  // VistamereUninstall with the user's answer; what the command line
  // showed.
  std::string Uninstall(int answer) {
    standin::QueueMessageBoxAnswer(answer);
    return Type("VistamereUninstall\n");
  }

  bool IsRelease16() const { return std::string(GetParam().path) == VISTAMERE_16_PATH; }
};

INSTANTIATE_TEST_SUITE_P(BothBuildsBothProducts, DemandLoad, ::testing::ValuesIn(kBothBuildsBothProducts), CaseName);

TEST_P(DemandLoad, EachBuildRegistersItsLayoutUnderTheProductKeyInTheFullProductOnly) {
  Load();
  const std::string app = AppKey();
  if (!IsFullProduct(GetParam())) {
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, app));
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, app));
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kRelease15DemandLoad));
    return;
  }
  if (IsRelease16()) {
    EXPECT_EQ(ReadStored(HKEY_CURRENT_USER, app.c_str(), "Loader").AsString(), GetParam().path);
    EXPECT_EQ(ReadStored(HKEY_CURRENT_USER, app.c_str(), "Description").AsString(), "Vistamere");
    const StoredValue flags = ReadStored(HKEY_CURRENT_USER, app.c_str(), "LoadCtrls");
    EXPECT_EQ(flags.type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(flags.AsDword(), 14u);
    EXPECT_EQ(NamedValues(HKEY_CURRENT_USER, app + "\\Commands"), kListedCommands);
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kRelease15DemandLoad));
    return;
  }
  const std::string demandLoad = kRelease15DemandLoad;
  EXPECT_EQ(NamedValues(HKEY_LOCAL_MACHINE, demandLoad + "\\Commands"), kListedCommands);
  EXPECT_EQ(ReadStored(HKEY_LOCAL_MACHINE, (demandLoad + "\\Loader").c_str(), "MODULE").AsString(), GetParam().path);
  EXPECT_EQ(NamedValues(HKEY_LOCAL_MACHINE, demandLoad + "\\Name"), std::set<std::string>{"Vistamere"});
  EXPECT_EQ(ReadStored(HKEY_LOCAL_MACHINE, app.c_str(), "RegPath").AsString(),
            "\\\\HKEY_LOCAL_MACHINE\\Software\\Quorvane\\Vistamere\\3.0\\15\\DemandLoad");
  // No Loader, Description or first LoadCtrls in the machine's key.
  EXPECT_FALSE(ReadStored(HKEY_LOCAL_MACHINE, app.c_str(), "Loader").exists);
  EXPECT_FALSE(ReadStored(HKEY_LOCAL_MACHINE, app.c_str(), "LoadCtrls").exists);
  EXPECT_FALSE(ReadStored(HKEY_CURRENT_USER, app.c_str(), "Loader").exists);
}

TEST_P(DemandLoad, ARestartedHostLoadsTheModuleAtStartOrOnItsFirstListedCommand) {
  if (!IsFullProduct(GetParam())) GTEST_SKIP() << "nothing is registered outside the full product";
  Load();
  Restart();
  // AutoLoad (on by default) keeps the start-up bit.
  EXPECT_TRUE(IsLoaded());
  Type("(vistamere nil nil nil 0)\n");
  Restart();
  EXPECT_FALSE(IsLoaded());
  // The release-16 registration also asks for loading on a listed
  // command; the release-15 one leaves its flags to AutoLoad alone.
  session().RestOn(kOnLine);
  const std::string shown = Type("Peek\n");
  EXPECT_EQ(IsLoaded(), IsRelease16());
  if (IsRelease16()) {
    EXPECT_THAT(shown, Not(HasSubstr("Unknown command")));
    // The command the name loaded the module for ran at once.
    EXPECT_TRUE(session().PopupShown());
    EXPECT_EQ(session().PopupText(), kLineText);
  } else {
    EXPECT_THAT(shown, HasSubstr("Unknown command \"PEEK\""));
  }
  // The uninstall command is not listed: it never loads the module.
  if (IsLoaded()) Unload();
  EXPECT_THAT(Type("VistamereUninstall\n"), HasSubstr("Unknown command \"VISTAMEREUNINSTALL\""));
  EXPECT_FALSE(IsLoaded());
}

TEST_P(DemandLoad, UninstallAnsweredNoKeepsEveryKeyAndStillUnloads) {
  Load();
  StoreDword(HKEY_LOCAL_MACHINE, kSettingsPath, "TimerInterval", 900);
  const bool registered = IsFullProduct(GetParam());
  const std::string shown = Uninstall(IDNO);
  const std::optional<standin::MessageBoxEvent> box = standin::LastMessageBox();
  ASSERT_TRUE(box.has_value());
  EXPECT_EQ(box->text,
            "Uninstall will remove all Vistamere registry keys. This will cause all personalized settings to be lost. "
            "Are you sure you want to continue?");
  EXPECT_EQ(box->caption, "Vistamere");
  EXPECT_EQ(box->type, static_cast<UINT>(MB_YESNO | MB_ICONERROR | MB_DEFBUTTON2));
  EXPECT_EQ(box->owner, adsw_acadMainWnd());
  EXPECT_EQ(box->result, IDNO);
  EXPECT_TRUE(Stored("Enabled").exists);
  EXPECT_TRUE(ReadStored(HKEY_LOCAL_MACHINE, kSettingsPath, "TimerInterval").exists);
  if (registered && IsRelease16()) {
    EXPECT_TRUE(ReadStored(HKEY_CURRENT_USER, AppKey().c_str(), "Loader").exists);
  }
  if (registered && !IsRelease16()) {
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, AppKey()));
  }
  EXPECT_FALSE(IsLoaded());
  EXPECT_THAT(shown, Not(HasSubstr("error")));
}

TEST_P(DemandLoad, UninstallAnsweredYesRemovesExactlyTheKeysAndUnloads) {
  Load();
  StoreDword(HKEY_LOCAL_MACHINE, kSettingsPath, "TimerInterval", 900);
  // Keys that are not the module's stay, as does the machine's half of the
  // release-16 application key and, outside the full product, any
  // application key.
  StoreDword(HKEY_CURRENT_USER, "Software\\Quorvane\\Other", "Kept", 1);
  StoreDword(HKEY_LOCAL_MACHINE, AppKey().c_str(), "MachineFlags", 1);
  if (!IsFullProduct(GetParam())) StoreDword(HKEY_CURRENT_USER, AppKey().c_str(), "LoadCtrls", 12);
  const std::string shown = Uninstall(IDYES);
  EXPECT_THAT(shown, Not(HasSubstr("error")));
  EXPECT_FALSE(IsLoaded());
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kRoot));
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kRoot));
  EXPECT_TRUE(ReadStored(HKEY_CURRENT_USER, "Software\\Quorvane\\Other", "Kept").exists);
  if (!IsFullProduct(GetParam())) {
    EXPECT_EQ(ReadStored(HKEY_CURRENT_USER, AppKey().c_str(), "LoadCtrls").AsDword(), 12u);
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, AppKey()));
  } else if (IsRelease16()) {
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, AppKey()));
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, AppKey()));
  } else {
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, AppKey()));
  }
  // The restarted host no longer loads it.
  Restart();
  EXPECT_FALSE(IsLoaded());
  EXPECT_THAT(Type("Peek\n"), HasSubstr("Unknown command \"PEEK\""));
}

// A copy of the module at a path of the test's own, unloaded at the end.
class ModuleCopy {
 public:
  ModuleCopy(const std::string& folder, const char* original) {
    std::filesystem::create_directories(folder);
    m_path = folder + "/" + std::filesystem::path(original).filename().string();
    std::filesystem::copy_file(original, m_path, std::filesystem::copy_options::overwrite_existing);
  }
  ~ModuleCopy() {
    if (acrxDynamicLinker->isModuleLoaded(m_path.c_str())) acrxUnloadModule(m_path.c_str());
    std::error_code ignored;
    std::filesystem::remove(m_path, ignored);
  }
  const std::string& path() const { return m_path; }

 private:
  std::string m_path;
};

TEST_P(DemandLoad, AModulePathWithAQuoteAndABackslashUninstallsAsAnyOther) {
  const ModuleCopy module(session().profile().directory() + "/it's \"quoted\" \\ (here)", GetParam().path);
  ASSERT_TRUE(acrxLoadModule(module.path().c_str(), false));
  standin::RunPendingMessages();
  if (IsFullProduct(GetParam()) && IsRelease16()) {
    EXPECT_EQ(ReadStored(HKEY_CURRENT_USER, AppKey().c_str(), "Loader").AsString(), module.path());
  }
  for (const int answer : {IDNO, IDYES}) {
    SCOPED_TRACE(answer == IDYES ? "yes" : "no");
    if (!acrxDynamicLinker->isModuleLoaded(module.path().c_str())) {
      ASSERT_TRUE(acrxLoadModule(module.path().c_str(), false));
    }
    const std::string shown = Uninstall(answer);
    EXPECT_THAT(shown, Not(HasSubstr("error")));
    EXPECT_FALSE(acrxDynamicLinker->isModuleLoaded(module.path().c_str()));
  }
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kRoot));
}

TEST_P(DemandLoad, AModulePathTooLongForTheHostIsNeitherRegisteredNorCut) {
  std::string folder = session().profile().directory();
  while (folder.size() < 300) folder += "/a-folder-name-that-makes-the-path-long";
  const ModuleCopy module(folder, GetParam().path);
  ASSERT_TRUE(acrxLoadModule(module.path().c_str(), false));
  standin::RunPendingMessages();
  EXPECT_FALSE(ReadStored(HKEY_CURRENT_USER, AppKey().c_str(), "Loader").exists);
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kRelease15DemandLoad));
  // The keys still go; the module, which cannot name itself, stays.
  const std::string shown = Uninstall(IDYES);
  EXPECT_THAT(shown, Not(HasSubstr("error")));
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kRoot));
  EXPECT_TRUE(acrxDynamicLinker->isModuleLoaded(module.path().c_str()));
}

}  // namespace
}  // namespace hover_test
