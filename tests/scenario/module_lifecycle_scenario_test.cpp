// The module's life in the host: what loading registers, what unloading
// takes away again, and what the documents the host opens and closes get.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "cad/app/host_document.h"
#include "cad/rx/rx_class.h"
#include "cad/rx/rx_dictionary.h"
#include "framework/afx.h"
#include "cad/rx/product_key.h"
#include "scenario/module_scenario.h"
#include "win32/module.h"

namespace hover_test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Local names, then global ones.
constexpr const char* kCommandNames[] = {
    "VistamereStart", "Peek", "-Vistamere", "Vistamere", "_VistamereStart", "_Peek", "_-Vistamere", "_Vistamere",
};

// The framework's resource chain: how many libraries the module has in it.
std::size_t LibrariesOf(HMODULE module) {
  std::size_t count = 0;
  for (const CDynLinkLibrary* library : AfxGetAppModuleState()->m_libraryList)
    if (library->m_hModule == module) ++count;
  return count;
}

bool HasProtocolClass() {
  AcRxDictionary* classes = acrxClassDictionary;
  return classes != nullptr && classes->at("VistamerePX") != nullptr;
}

class ModuleLifecycle : public ModuleScenario {
 protected:
  void SetUp() override {
    ModuleScenario::SetUp();
    m_chainLength = AfxGetAppModuleState()->m_libraryList.size();
  }

  // What a user can see of the module being there: commands, the service,
  // the protocol class, and a popup that describes the line once.
  void ExpectPresent() {
    for (const char* name : kCommandNames) {
      SCOPED_TRACE(name);
      EXPECT_TRUE(standin::hasCommand(name));
    }
    EXPECT_TRUE(acrxServiceIsRegistered("Quorvane.Vistamere"));
    EXPECT_TRUE(HasProtocolClass());
    // Attached to the framework once, so that its resources are found.
    EXPECT_EQ(LibrariesOf(GetModuleHandleA(GetParam().path)), 1u);
    session().RestOn(kOnLine);
    Type("Peek\n");
    ASSERT_TRUE(session().PopupShown());
    // Describers bound twice would add their lines twice.
    EXPECT_EQ(session().PopupText(), kLineText);
    EXPECT_EQ(Settings(), "(500 1 0 1 1 0 -1)");
  }
  void ExpectGone() {
    for (const char* name : kCommandNames) {
      SCOPED_TRACE(name);
      EXPECT_FALSE(standin::hasCommand(name));
    }
    EXPECT_FALSE(acrxServiceIsRegistered("Quorvane.Vistamere"));
    EXPECT_FALSE(HasProtocolClass());
    EXPECT_EQ(AfxGetAppModuleState()->m_libraryList.size(), m_chainLength);
    EXPECT_EQ(session().Popup(), nullptr);
    // With demand loading off, the typed name meets no command (with it on,
    // the host would load the module again for the name it registered).
    StoreDword(HKEY_CURRENT_USER, (std::string(acrxProductKey()) + "\\Applications\\Vistamere").c_str(), "LoadCtrls",
               0);
    EXPECT_THAT(Type("Peek\n"), HasSubstr("Unknown command \"PEEK\""));
    // The function went with the module; the host says so and goes on.
    const std::string text = Type("(vistamere)\n");
    EXPECT_THAT(text, HasSubstr("; error: no function definition: VISTAMERE"));
    EXPECT_EQ(LastSettingsList(text), std::nullopt);
  }

 private:
  std::size_t m_chainLength = 0;
};

INSTANTIATE_TEST_SUITE_P(BothBuilds, ModuleLifecycle, ::testing::ValuesIn(kBothBuilds), CaseName);

TEST_P(ModuleLifecycle, LoadUnloadAndReloadLeaveOneOfEachPiece) {
  standin::clearCommandLine();
  Load();
  EXPECT_THAT(standin::commandLineText(), HasSubstr("Vistamere loaded."));
  {
    SCOPED_TRACE("first load");
    ExpectPresent();
  }
  Unload();
  {
    SCOPED_TRACE("unloaded");
    ExpectGone();
  }
  Load();
  {
    SCOPED_TRACE("loaded again");
    ExpectPresent();
  }
  Unload();
  {
    SCOPED_TRACE("unloaded again");
    ExpectGone();
  }
}

TEST_P(ModuleLifecycle, EveryDocumentGetsTheLispFunction) {
  Load();
  EXPECT_EQ(Settings(), "(500 1 0 1 1 0 -1)");
  standin::HostDocument* first = session().document();
  // A drawing opened after the load, current now.
  standin::HostDocument* second = standin::openDocument(nullptr, "Second.dwg");
  ASSERT_NE(second, nullptr);
  ASSERT_EQ(standin::currentDocument(), second);
  Type("(vistamere 750)\n");
  EXPECT_EQ(Settings(), "(750 1 0 1 1 0 -1)");
  // Both documents reach the one module.
  ASSERT_TRUE(standin::activateDocument(first));
  EXPECT_EQ(Settings(), "(750 1 0 1 1 0 -1)");
  // Closing the second takes its definition only.
  ASSERT_TRUE(standin::closeDocument(second));
  EXPECT_EQ(Settings(), "(750 1 0 1 1 0 -1)");
}

TEST_P(ModuleLifecycle, ClosingADocumentHidesAVisiblePopup) {
  Load();
  standin::HostDocument* other = standin::openDocument(nullptr, "Other.dwg");
  ASSERT_NE(other, nullptr);
  ASSERT_TRUE(standin::activateDocument(session().document()));
  session().RestOn(kOnLine);
  Type("Peek\n");
  ASSERT_TRUE(session().PopupShown());
  ASSERT_TRUE(standin::closeDocument(other));
  EXPECT_FALSE(session().PopupShown());
  // The hover timer went with it: resting longer shows nothing.
  standin::AdvanceClock(1000);
  EXPECT_FALSE(session().PopupShown());
}

}  // namespace
}  // namespace hover_test
