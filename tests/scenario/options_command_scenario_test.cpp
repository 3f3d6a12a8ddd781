// The -Vistamere command at the host's command line, in the full product
// and in LT: its prompts word for word, what each keyword and answer
// changes, and what the registry holds afterwards.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "cad/ed/host_commands.h"
#include "scenario/module_scenario.h"
#include "win32/commdlg.h"
#include "win32/dialog.h"

namespace hover_test {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;

class OptionsCommand : public ModuleScenario {
 protected:
  void TearDown() override {
    standin::ResetFontDialog();
    ModuleScenario::TearDown();
  }

  bool Full() const { return IsFullProduct(GetParam()); }

  // Starts over with value stored before the module loads.
  void LoadWith(const char* name, DWORD value) {
    StartOver();
    if (name != nullptr) StoreDword(HKEY_CURRENT_USER, kSettingsPath, name, value);
    Load();
  }

  int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  }
};

INSTANTIATE_TEST_SUITE_P(BothBuildsBothProducts, OptionsCommand, ::testing::ValuesIn(kBothBuildsBothProducts),
                         CaseName);

TEST_P(OptionsCommand, MainPromptOffersTheProductsKeywordsWithEnterOpposite) {
  struct Row {
    const char* name;
    DWORD enabled;
    const char* full;
    const char* lt;
  };
  const Row kRows[] = {
      {"enabled", 1, "Vistamere options [Autostart/Icon/Preserve/Font/Timer/Nested/Enable/<Disable>]: ",
       "Vistamere options [Icon/Preserve/Font/Timer/Nested/Enable/<Disable>]: "},
      {"disabled", 0, "Vistamere options [Autostart/Icon/Preserve/Font/Timer/Nested/<Enable>/Disable]: ",
       "Vistamere options [Icon/Preserve/Font/Timer/Nested/<Enable>/Disable]: "},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    LoadWith("Enabled", row.enabled);
    const std::string text = Type("-Vistamere\n\x1b");
    EXPECT_THAT(text, HasSubstr(std::string("-Vistamere\n") + (Full() ? row.full : row.lt) + "*Cancel*"));
    EXPECT_EQ(Stored("Enabled").AsDword(), row.enabled);
  }
}

TEST_P(OptionsCommand, SubPromptsOfferTheOppositeOfTheCurrentState) {
  struct Row {
    const char* name;
    const char* keyword;
    const char* preset;
    DWORD value;
    const char* prompt;
  };
  const Row kRows[] = {
      {"preserve, invasive", "Preserve", nullptr, 0, "Preserve 'Previous' selection set? [<Yes>/No]: "},
      {"preserve, preserving", "p", "Invasive", 0, "Preserve 'Previous' selection set? [Yes/<No>]: "},
      {"nested off", "Nested", nullptr, 0, "Show nested objects by default? [<Yes>/No]: "},
      {"nested on", "NESTED", "DefaultShowNested", 1, "Show nested objects by default? [Yes/<No>]: "},
      {"icon shown", "Icon", nullptr, 0, "Vistamere status bar icon [Show/<Hide>]: "},
      {"icon hidden", "i", "ShowButton", 0, "Vistamere status bar icon [<Show>/Hide]: "},
      // The timer prompt starts on a line of its own.
      {"timer", "Timer", nullptr, 0, "\nEnter a new timer interval (in milliseconds) <500>: "},
      {"timer stored", "t", "TimerInterval", 1250, "\nEnter a new timer interval (in milliseconds) <1250>: "},
      // Parentheses, not brackets.
      {"autostart on", "Autostart", nullptr, 0, "Vistamere Autostart (Enable/<Disable>): "},
      {"autostart off", "a", "AutoLoad", 0, "Vistamere Autostart (<Enable>/Disable): "},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    const bool autostart = std::string(row.prompt).starts_with("Vistamere Autostart");
    if (autostart && !Full()) continue;  // the LT refusal has a test of its own
    LoadWith(row.preset, row.value);
    const std::string text = Type(std::string("-Vistamere\n") + row.keyword + "\n\x1b");
    EXPECT_THAT(text, HasSubstr(std::string(row.prompt) + "*Cancel*"));
    EXPECT_THAT(text, EndsWith("Command: "));
  }
}

struct Action {
  const char* name;
  const char* preset;   // stored before the load, to 1 - expected
  const char* answers;  // typed after "-Vistamere\n"
  const char* setting;
  DWORD expected;
  bool fullOnly;
};

// Each row starts from the defaults (Enabled, Invasive, AutoLoad, ShowButton
// 1; DefaultShowNested 0; TimerInterval 500), with its preset changed.
const Action kActions[] = {
    {"Enter switches the popup off", nullptr, "\n", "Enabled", 0, false},
    {"Enter switches it on again", "Enabled", "\n", "Enabled", 1, false},
    {"Enable", "Enabled", "Enable\n", "Enabled", 1, false},
    {"e for Enable", "Enabled", "e\n", "Enabled", 1, false},
    {"ON", "Enabled", "ON\n", "Enabled", 1, false},
    {"Disable", nullptr, "Disable\n", "Enabled", 0, false},
    {"OFF", nullptr, "off\n", "Enabled", 0, false},
    {"Yes preserves at once", nullptr, "Yes\n", "Invasive", 0, false},
    {"No stops preserving at once", "Invasive", "No\n", "Invasive", 1, false},
    {"Show shows the button at once", "ShowButton", "Show\n", "ShowButton", 1, false},
    {"Hide hides it at once", nullptr, "h\n", "ShowButton", 0, false},
    {"Autostart, Enter negates", nullptr, "Autostart\n\n", "AutoLoad", 0, true},
    {"Autostart Enable", "AutoLoad", "A\nEnable\n", "AutoLoad", 1, true},
    {"Autostart ON", "AutoLoad", "A\nON\n", "AutoLoad", 1, true},
    {"Autostart Disable", nullptr, "A\nD\n", "AutoLoad", 0, true},
    {"Autostart OFF", nullptr, "A\nOFF\n", "AutoLoad", 0, true},
    {"Icon, Enter negates", nullptr, "Icon\n\n", "ShowButton", 0, false},
    {"Icon Show", "ShowButton", "I\nS\n", "ShowButton", 1, false},
    {"Icon ON", "ShowButton", "I\nON\n", "ShowButton", 1, false},
    {"Icon Hide", nullptr, "I\nHide\n", "ShowButton", 0, false},
    {"Icon OFF", nullptr, "I\nOFF\n", "ShowButton", 0, false},
    {"Preserve, Enter negates", nullptr, "Preserve\n\n", "Invasive", 0, false},
    {"Preserve No", "Invasive", "P\nN\n", "Invasive", 1, false},
    {"Preserve Yes", nullptr, "P\ny\n", "Invasive", 0, false},
    {"Nested, Enter negates", nullptr, "Nested\n\n", "DefaultShowNested", 1, false},
    {"Nested Yes", nullptr, "Nested\nYes\n", "DefaultShowNested", 1, false},
    {"Nested No", "DefaultShowNested", "Nested\nNo\n", "DefaultShowNested", 0, false},
    {"Timer", nullptr, "Timer\n750\n", "TimerInterval", 750, false},
    {"Timer 0 is taken", nullptr, "T\n0\n", "TimerInterval", 0, false},
    {"Timer at the limit of an integer", nullptr, "T\n32767\n", "TimerInterval", 32767, false},
};

TEST_P(OptionsCommand, EachKeywordChangesItsSettingAndStoresIt) {
  for (const Action& action : kActions) {
    SCOPED_TRACE(action.name);
    if (action.fullOnly && !Full()) continue;
    LoadWith(action.preset, 1 - action.expected);
    const std::string text = Type(std::string("-Vistamere\n") + action.answers);
    EXPECT_THAT(text, Not(HasSubstr("Invalid option keyword.")));
    EXPECT_THAT(text, EndsWith("Command: "));
    const StoredValue value = Stored(action.setting);
    ASSERT_TRUE(value.exists);
    EXPECT_EQ(value.AsDword(), action.expected);
  }
}

TEST_P(OptionsCommand, AutostartExistsOnlyInTheFullProduct) {
  Load();
  const std::string text = Type("-Vistamere\nAutostart\n\x1b");
  if (Full()) {
    EXPECT_THAT(text, HasSubstr("Vistamere Autostart (Enable/<Disable>): *Cancel*"));
  } else {
    // Not a keyword of the prompt: refused, and the prompt asked again.
    EXPECT_THAT(text, HasSubstr("Invalid option keyword."));
    EXPECT_EQ(Count(text, "Vistamere options [Icon/"), 2);
    EXPECT_THAT(text, Not(HasSubstr("Autostart (")));
  }
  EXPECT_EQ(Stored("AutoLoad").AsDword(), 1u);
}

TEST_P(OptionsCommand, AnUnknownKeywordIsAskedAgainAndCancelChangesNothing) {
  Load();
  const std::string text = Type("-Vistamere\nBogus\n\x1b");
  EXPECT_THAT(text, HasSubstr("Invalid option keyword."));
  EXPECT_EQ(Count(text, "Vistamere options ["), 2);
  EXPECT_EQ(Settings(), "(500 1 0 1 1 0 -1)");
}

TEST_P(OptionsCommand, OneRunMakesOneChange) {
  Load();
  // "No" comes after the command has ended: the host takes it for a
  // command name.
  const std::string text = Type("-Vistamere\nYes\nNo\n");
  EXPECT_THAT(text, HasSubstr("Unknown command \"NO\""));
  EXPECT_EQ(Stored("Invasive").AsDword(), 0u);
}

TEST_P(OptionsCommand, EnterAloneTogglesAndHidesAVisiblePopup) {
  Load();
  session().RestOn(kOnLine);
  Type("Peek\n");
  ASSERT_TRUE(session().PopupShown());
  // What the status-bar button sends: the command and two line feeds.
  Type("-Vistamere\n\n");
  EXPECT_FALSE(session().PopupShown());
  EXPECT_EQ(Stored("Enabled").AsDword(), 0u);
  session().RestOn(kOnLine);
  standin::AdvanceClock(1000);
  EXPECT_FALSE(session().PopupShown());
  // And back on: the next rest shows the popup again.
  Type("-Vistamere\n\n");
  EXPECT_EQ(Stored("Enabled").AsDword(), 1u);
  session().RestOn(kOnLine);
  standin::AdvanceClock(500);
  EXPECT_TRUE(session().PopupShown());
}

TEST_P(OptionsCommand, TimerRefusesNegativeValuesAndEnterKeepsTheInterval) {
  Load();
  std::string text = Type("-Vistamere\nTimer\n-5\n600\n");
  EXPECT_THAT(text, HasSubstr("Value must be positive."));
  EXPECT_EQ(Count(text, "Enter a new timer interval (in milliseconds) <500>: "), 2);
  EXPECT_EQ(Stored("TimerInterval").AsDword(), 600u);
  text = Type("-Vistamere\nTimer\nabc\n\n");
  EXPECT_THAT(text, HasSubstr("Requires an integer value."));
  EXPECT_EQ(Stored("TimerInterval").AsDword(), 600u);
  EXPECT_EQ(Settings(), "(600 1 0 1 1 0 -1)");
}

TEST_P(OptionsCommand, TimerZeroStopsHoveringButPeekStillShows) {
  Load();
  Type("-Vistamere\nTimer\n0\n");
  session().RestOn(kOnLine);
  standin::AdvanceClock(5000);
  EXPECT_FALSE(session().PopupShown());
  Type("Peek\n");
  EXPECT_TRUE(session().PopupShown());
}

LOGFONTA FaceFont(const char* face, LONG height, LONG weight) {
  LOGFONTA font{};
  std::strcpy(font.lfFaceName, face);
  font.lfHeight = height;
  font.lfWeight = weight;
  font.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
  return font;
}

TEST_P(OptionsCommand, FontIsChosenInTheFontDialogAndStored) {
  Load();
  standin::ResetFontDialog();
  standin::QueueFontDialogAnswer(FaceFont("Courier New", -16, 700));
  Type("-Vistamere\nFont\n");
  const auto events = standin::FontDialogEvents();
  ASSERT_EQ(events.size(), 1u);
  // The dialog opens on the stored font: the popup's built-in one, stored
  // at the first start.
  EXPECT_STREQ(events[0].initial.lfFaceName, "Arial");
  EXPECT_EQ(events[0].initial.lfHeight, -13);
  EXPECT_TRUE(events[0].confirmed);
  EXPECT_EQ(Stored("FontTypeface").AsString(), "Courier New");
  EXPECT_EQ(static_cast<LONG>(Stored("FontHeight").AsDword()), -16);
  EXPECT_EQ(Stored("FontWeight").AsDword(), 700u);
  EXPECT_EQ(Stored("FontFamily").AsDword(), static_cast<DWORD>(FIXED_PITCH | FF_MODERN));
  // The popup draws with it.
  LOGFONTA used{};
  GetObjectA(reinterpret_cast<HGDIOBJ>(SendMessageA(session().Popup(), WM_GETFONT, 0, 0)), sizeof used, &used);
  EXPECT_STREQ(used.lfFaceName, "Courier New");
  EXPECT_EQ(used.lfHeight, -16);
}

TEST_P(OptionsCommand, CancellingTheFontDialogKeepsTheStoredFont) {
  Load();
  const std::string before = Stored("FontTypeface").AsString();
  standin::ResetFontDialog();
  standin::QueueFontDialogCancel();
  Type("-Vistamere\nF\n");
  ASSERT_EQ(standin::FontDialogEvents().size(), 1u);
  EXPECT_STREQ(standin::FontDialogEvents()[0].initial.lfFaceName, before.c_str());
  EXPECT_EQ(Stored("FontTypeface").AsString(), before);
  EXPECT_EQ(static_cast<LONG>(Stored("FontHeight").AsDword()), -13);
}

TEST_P(OptionsCommand, VistamereOpensTheDialogInsteadOfTheOptions) {
  Load();
  standin::ResetDialogs();
  const std::string text = Type("Vistamere\nDisable\n");
  EXPECT_THAT(text, Not(HasSubstr("Vistamere options [")));
  ASSERT_EQ(standin::DialogEvents().size(), 1u);
  EXPECT_EQ(standin::DialogEvents()[0].caption, "Vistamere(tm) Settings");
  EXPECT_EQ(Stored("Enabled").AsDword(), 1u);
  standin::ResetDialogs();
}

TEST_P(OptionsCommand, RunsInsideAnotherCommandsPrompt) {
  Load();
  if (!standin::hasCommand("SELECT")) standin::addHostEditCommands();
  const std::string text = Type("SELECT\n'-Vistamere\nNested\nYes\n\x1b");
  EXPECT_THAT(text, HasSubstr("Show nested objects by default? [<Yes>/No]: "));
  EXPECT_EQ(Stored("DefaultShowNested").AsDword(), 1u);
  EXPECT_THAT(text, EndsWith("Command: "));
}

}  // namespace
}  // namespace hover_test
