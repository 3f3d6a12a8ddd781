// The LISP function (vistamere ...) typed at the host's command line: what
// it returns, and what each argument changes, shown by the next call and by
// the registry.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "scenario/module_scenario.h"

namespace hover_test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class LispFunction : public ModuleScenario {};

INSTANTIATE_TEST_SUITE_P(BothBuilds, LispFunction, ::testing::ValuesIn(kBothBuilds), CaseName);

struct Preset {
  const char* name = nullptr;  // nullptr: nothing stored before the load
  DWORD value = 0;
};

struct Stored {
  const char* name = nullptr;  // nullptr: nothing to check
  DWORD value = 0;
};

struct LispCase {
  const char* name;
  Preset preset;
  const char* call;
  // What the call returns (the settings before it) and what the next
  // (vistamere) returns.
  const char* returned;
  const char* after;
  Stored stored;
};

// The default settings read (500 1 0 1 1 0 -1).
const LispCase kCases[] = {
    {"no argument only reads", {}, "(vistamere)", "(500 1 0 1 1 0 -1)", "(500 1 0 1 1 0 -1)", {}},
    {"an integer interval", {}, "(vistamere 750)", "(500 1 0 1 1 0 -1)", "(750 1 0 1 1 0 -1)", {"TimerInterval", 750}},
    {"a real interval is truncated", {}, "(vistamere 250.9)", "(500 1 0 1 1 0 -1)", "(250 1 0 1 1 0 -1)",
     {"TimerInterval", 250}},
    {"a negative real truncates toward zero to 0", {}, "(vistamere -0.5)", "(500 1 0 1 1 0 -1)",
     "(0 1 0 1 1 0 -1)", {"TimerInterval", 0}},
    {"a negative interval changes nothing", {}, "(vistamere -1)", "(500 1 0 1 1 0 -1)", "(500 1 0 1 1 0 -1)", {}},
    {"an interval of 0 is taken", {}, "(vistamere 0)", "(500 1 0 1 1 0 -1)", "(0 1 0 1 1 0 -1)",
     {"TimerInterval", 0}},
    // Beyond 16 bits the argument arrives as a 32-bit integer and is
    // stored whole; the list shows its low 16 bits.
    {"a long interval", {}, "(vistamere 70000)", "(500 1 0 1 1 0 -1)", "(4464 1 0 1 1 0 -1)",
     {"TimerInterval", 70000}},
    {"32768 comes back as -32768", {}, "(vistamere 32768)", "(500 1 0 1 1 0 -1)", "(-32768 1 0 1 1 0 -1)",
     {"TimerInterval", 32768}},
    // A real beyond any integer stops at the largest one.
    {"a huge real interval", {}, "(vistamere 1e20)", "(500 1 0 1 1 0 -1)", "(-1 1 0 1 1 0 -1)",
     {"TimerInterval", 0x7FFFFFFF}},
    {"a string interval changes nothing", {}, "(vistamere \"750\")", "(500 1 0 1 1 0 -1)", "(500 1 0 1 1 0 -1)", {}},
    {"nil T switches the popup off", {}, "(vistamere nil T)", "(500 1 0 1 1 0 -1)", "(500 0 0 1 1 0 -1)",
     {"Enabled", 0}},
    {"nil 0 switches the popup off", {}, "(vistamere nil 0)", "(500 1 0 1 1 0 -1)", "(500 0 0 1 1 0 -1)",
     {"Enabled", 0}},
    {"nil 1 switches the popup on", {"Enabled", 0}, "(vistamere nil 1)", "(500 0 0 1 1 0 -1)", "(500 1 0 1 1 0 -1)",
     {"Enabled", 1}},
    {"nil nil 1 preserves the Previous set", {}, "(vistamere nil nil 1)", "(500 1 0 1 1 0 -1)",
     "(500 1 1 1 1 0 -1)", {"Invasive", 0}},
    {"nil nil 0 stops preserving it", {"Invasive", 0}, "(vistamere nil nil 0)", "(500 1 1 1 1 0 -1)",
     "(500 1 0 1 1 0 -1)", {"Invasive", 1}},
    {"a string in third place stops preserving", {"Invasive", 0}, "(vistamere nil nil \"yes\")",
     "(500 1 1 1 1 0 -1)", "(500 1 0 1 1 0 -1)", {"Invasive", 1}},
    {"autoload off", {}, "(vistamere nil nil nil 0)", "(500 1 0 1 1 0 -1)", "(500 1 0 0 1 0 -1)", {"AutoLoad", 0}},
    {"T in fourth place switches autoload off", {}, "(vistamere nil nil nil T)", "(500 1 0 1 1 0 -1)",
     "(500 1 0 0 1 0 -1)", {"AutoLoad", 0}},
    {"button hidden", {}, "(vistamere nil nil nil nil 0)", "(500 1 0 1 1 0 -1)", "(500 1 0 1 0 0 -1)",
     {"ShowButton", 0}},
    {"nested by default", {}, "(vistamere nil nil nil nil nil 2.5)", "(500 1 0 1 1 0 -1)", "(500 1 0 1 1 1 -1)",
     {"DefaultShowNested", 1}},
    {"T in sixth place clears nested", {"DefaultShowNested", 1}, "(vistamere nil nil nil nil nil T)",
     "(500 1 0 1 1 1 -1)", "(500 1 0 1 1 0 -1)", {"DefaultShowNested", 0}},
    {"a button position", {}, "(vistamere nil nil nil nil nil nil 120)", "(500 1 0 1 1 0 -1)",
     "(500 1 0 1 1 0 120)", {"ButtonPosition", 120}},
    {"T sets automatic button placement", {"ButtonPosition", 120}, "(vistamere nil nil nil nil nil nil T)",
     "(500 1 0 1 1 0 120)", "(500 1 0 1 1 0 -1)", {"ButtonPosition", 0xFFFFFFFF}},
    // Any negative position is stored as automatic; the setting keeps it.
    {"a negative button position", {}, "(vistamere nil nil nil nil nil nil -5)", "(500 1 0 1 1 0 -1)",
     "(500 1 0 1 1 0 -5)", {"ButtonPosition", 0xFFFFFFFF}},
    {"every position at once", {}, "(vistamere 900 0 1 0 0 1 40)", "(500 1 0 1 1 0 -1)", "(900 0 1 0 0 1 40)",
     {"ButtonPosition", 40}},
    {"arguments after the seventh are ignored", {}, "(vistamere nil nil nil nil nil nil nil 0 0)",
     "(500 1 0 1 1 0 -1)", "(500 1 0 1 1 0 -1)", {}},
    // A list is one argument, whatever it holds.
    {"a list is one argument", {}, "(vistamere '(1 (2 3) 4) 0)", "(500 1 0 1 1 0 -1)", "(500 0 0 1 1 0 -1)",
     {"Enabled", 0}},
    {"a point list is one argument", {}, "(vistamere '(1.0 2.0 3.0) nil 1)", "(500 1 0 1 1 0 -1)",
     "(500 1 1 1 1 0 -1)", {"Invasive", 0}},
    {"values from an expression", {}, "(vistamere (+ 100 200) (= 1 2))", "(500 1 0 1 1 0 -1)",
     "(300 1 0 1 1 0 -1)", {"TimerInterval", 300}},
};

TEST_P(LispFunction, ReturnsTheSettingsBeforeItAndAppliesEachArgument) {
  for (const LispCase& c : kCases) {
    SCOPED_TRACE(c.name);
    StartOver();
    if (c.preset.name != nullptr) StoreDword(HKEY_CURRENT_USER, kSettingsPath, c.preset.name, c.preset.value);
    Load();
    const std::string text = Type(std::string(c.call) + "\n");
    EXPECT_THAT(text, Not(HasSubstr("; error")));
    EXPECT_EQ(LastSettingsList(text).value_or(text), c.returned);
    EXPECT_EQ(Settings(), c.after);
    if (c.stored.name != nullptr) {
      SCOPED_TRACE(c.stored.name);
      const StoredValue value = Stored(c.stored.name);
      ASSERT_TRUE(value.exists);
      EXPECT_EQ(value.AsDword(), c.stored.value);
    }
  }
}

TEST_P(LispFunction, SwitchingThePopupOffHidesIt) {
  Load();
  session().RestOn(kOnLine);
  Type("Peek\n");
  ASSERT_TRUE(session().PopupShown());
  Type("(vistamere nil 0)\n");
  EXPECT_FALSE(session().PopupShown());
  // Switched off, resting on the line shows nothing.
  session().RestOn(kOnLine);
  standin::AdvanceClock(1000);
  EXPECT_FALSE(session().PopupShown());
}

TEST_P(LispFunction, SettingsSurviveTheNextStart) {
  Load();
  Type("(vistamere 650 1 1 0 0 1 80)\n");
  Unload();
  Load();
  EXPECT_EQ(Settings(), "(650 1 1 0 0 1 80)");
}

}  // namespace
}  // namespace hover_test
