// The module's commands typed at the host's command line: Peek at the
// command prompt and inside another command, VistamereStart, and the names
// the host reaches them by.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "cad/ed/host_commands.h"
#include "scenario/module_scenario.h"
#include "win32/locale.h"

namespace hover_test {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;

class Commands : public ModuleScenario {
 protected:
  void SetUp() override {
    ModuleScenario::SetUp();
    if (!standin::hasCommand("SELECT")) standin::addHostEditCommands();
  }
  void TearDown() override {
    standin::SetIdleHandler(nullptr);
    ModuleScenario::TearDown();
  }

  // The user's next steps, one each time the host waits for input with
  // nothing typed.
  void WhenWaiting(std::vector<std::function<void()>> steps) {
    m_steps = std::move(steps);
    m_next = 0;
    standin::SetIdleHandler([this] {
      if (m_next >= m_steps.size()) return false;
      m_steps[m_next++]();
      return true;
    });
  }

 private:
  std::vector<std::function<void()>> m_steps;
  std::size_t m_next = 0;
};

INSTANTIATE_TEST_SUITE_P(BothBuilds, Commands, ::testing::ValuesIn(kBothBuilds), CaseName);

TEST_P(Commands, PeekShowsTheObjectUnderTheCursorAtOnce) {
  Load();
  session().RestOn(kOnLine);
  // No time passes: the hover timer has not run out.
  Type("Peek\n");
  ASSERT_TRUE(session().PopupShown());
  EXPECT_EQ(session().PopupText(), kLineText);
}

TEST_P(Commands, PeekRunsWhileAnotherCommandWaitsForInput) {
  Load();
  session().RestOn(kOnCircle);
  bool shownInsideSelect = false;
  std::string textInsideSelect;
  WhenWaiting({
      [] { standin::queueCommandInput("'Peek\n"); },
      [&] {
        shownInsideSelect = session().PopupShown();
        textInsideSelect = session().PopupText();
        standin::queueCommandInput("\x1b");
      },
  });
  const std::string text = Type("SELECT\n");
  EXPECT_TRUE(shownInsideSelect);
  EXPECT_THAT(textInsideSelect, ::testing::StartsWith("CIRCLE\n"));
  // SELECT asked again after Peek and was then cancelled.
  EXPECT_THAT(text, HasSubstr("Select objects: 'Peek"));
  EXPECT_THAT(text, HasSubstr("*Cancel*"));
  EXPECT_THAT(text, Not(HasSubstr("Unknown command")));
  EXPECT_THAT(text, EndsWith("Command: "));
}

TEST_P(Commands, GlobalAndTransparentNamesReachTheSameCommands) {
  Load();
  session().RestOn(kOnLine);
  const char* kTyped[] = {"peek", "_Peek", "'Peek", "'_PEEK"};
  for (const char* typed : kTyped) {
    SCOPED_TRACE(typed);
    Type("VistamereStart\n");  // any command start hides the popup
    ASSERT_FALSE(session().PopupShown());
    const std::string text = Type(std::string(typed) + "\n");
    EXPECT_THAT(text, Not(HasSubstr("Unknown command")));
    EXPECT_TRUE(session().PopupShown());
  }
}

TEST_P(Commands, AChineseHostTakesPeeksChineseLocalName) {
  struct LanguageScope {
    LANGID saved = standin::UiLanguage();
    ~LanguageScope() { standin::SetUiLanguage(saved); }
  } language;
  standin::SetUiLanguage(2052);
  Load();
  session().RestOn(kOnLine);
  // "\xcb\xd9\xc0\xc0" is the local name in code page 936; the global name
  // needs its "_", as every global name does in a localised host.
  EXPECT_THAT(Type("\xcb\xd9\xc0\xc0\n"), Not(HasSubstr("Unknown command")));
  EXPECT_TRUE(session().PopupShown());
  Type("VistamereStart\n");
  EXPECT_THAT(Type("_Peek\n"), Not(HasSubstr("Unknown command")));
  EXPECT_TRUE(session().PopupShown());
  EXPECT_THAT(Type("Peek\n"), HasSubstr("Unknown command \"PEEK\""));
  // Vistamere keeps one name for both.
  EXPECT_THAT(Type("-Vistamere\n\x1b"), Not(HasSubstr("Unknown command")));
  EXPECT_THAT(Type("_-Vistamere\n\x1b"), Not(HasSubstr("Unknown command")));
}

TEST_P(Commands, VistamereStartChangesNothing) {
  Load();
  const std::string text = Type("VistamereStart\n");
  EXPECT_THAT(text, Not(HasSubstr("Unknown command")));
  EXPECT_THAT(text, EndsWith("Command: "));
  EXPECT_EQ(Settings(), "(500 1 0 1 1 0 -1)");
}

}  // namespace
}  // namespace hover_test
