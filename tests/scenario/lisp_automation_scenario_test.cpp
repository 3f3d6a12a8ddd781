// The module's automation server driven from the host's command line
// through LISP's COM bridge, as a user types it: the application object by
// its ProgID, its settings read and changed, its scope window and font.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "cad/ed/lisp/lisp_host.h"
#include "scenario/automation_scenario.h"

namespace hover_test {
namespace {

using ::testing::EndsWith;

class LispAutomation : public AutomationScenario {
 protected:
  void SetUp() override {
    standin::resetLispSession();
    AutomationScenario::SetUp();
  }
  void TearDown() override {
    // The session's objects go while the module is still there.
    standin::resetLispSession();
    AutomationScenario::TearDown();
  }
};

INSTANTIATE_TEST_SUITE_P(BothBuilds, LispAutomation, ::testing::ValuesIn(kBothBuilds), CaseName);

TEST_P(LispAutomation, AUserAtTheCommandLineDrivesTheApplicationObject) {
  Load();
  // Each value is shown on its own line before the next prompt.
  const char* const kPrompt = "\nCommand: ";
  EXPECT_TRUE(std::regex_search(Type("(setq app (vlax-create-object \"Vistamere.Application\"))\n"),
                                std::regex("\n#<VLA-OBJECT IApplication [0-9a-f]{8}>\nCommand: $")));
  EXPECT_TRUE(std::regex_search(Type("(setq sw (vlax-get-property app 'ScopeWindow))\n"),
                                std::regex("\n#<VLA-OBJECT IScopeWindow [0-9a-f]{8}>\nCommand: $")));
  struct Step {
    const char* name;
    const char* typed;
    const char* shown;  // the end of what the command line shows
  };
  static constexpr Step kSteps[] = {
      {"a setting", "(vlax-get-property app 'TimerInterval)\n", "\n500"},
      {"a boolean setting", "(vlax-get-property app 'Enabled)\n", "\n:vlax-true"},
      {"changed", "(vlax-put-property app 'TimerInterval 750)\n", "\nnil"},
      {"switched off", "(vlax-put-property app 'Enabled :vlax-false)\n", "\nnil"},
      {"hidden", "(vlax-get-property sw 'Visible)\n", "\n:vlax-false"},
      {"its members as type information tells",
       "(list (vlax-method-applicable-p sw 'Engage) (vlax-property-available-p sw 'Visible T))\n", "\n(T nil)"},
      {"the font is an object too", "(type (vlax-get-property app 'DefaultScopeFont))\n", "\nVLA-OBJECT"},
      {"an unknown member", "(vlax-get-property app 'Colour)\n",
       "\n; error: ActiveX Server returned the error: unknown name: COLOUR"},
      {"released", "(progn (vlax-release-object sw) (vlax-object-released-p sw))\n", "\nT"},
  };
  for (const Step& step : kSteps) {
    SCOPED_TRACE(step.name);
    EXPECT_THAT(Type(step.typed), EndsWith(std::string(step.shown) + kPrompt));
  }
  // What the puts changed, as the module's own LISP function reads it.
  EXPECT_EQ(Settings(), "(750 0 0 1 1 0 -1)");
  const StoredValue interval = Stored("TimerInterval");
  ASSERT_TRUE(interval.exists);
  EXPECT_EQ(interval.AsDword(), 750u);
}

}  // namespace
}  // namespace hover_test
