// Reading `#com` steps as a script holds them: every verb's shape, the
// literal arguments with their kinds, and what a mistyped step is told.
#include "automation_step.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host_script.h"

namespace cadhost {
namespace {

using Kind = ComValue::Kind;

// An argument as the row writes it: kind and the value read back.
struct Argument {
  Kind kind;
  const char* shown;  // FormatComValue of the value.
};

struct StepRow {
  const char* name;
  const char* line;
  ComVerb verb;
  const char* object;
  const char* result;
  const char* member;
  std::vector<Argument> arguments;
  const char* parameter = "";
  bool hasAnswer = false;
  const char* answer = "";
};

const StepRow kStepRows[] = {
    {"create by ProgID", "#com create app Vistamere.Application", ComVerb::kCreate, "app", "",
     "Vistamere.Application", {}},
    {"a versioned ProgID", "#com create ext Vistamere.Extender.1", ComVerb::kCreate, "ext", "",
     "Vistamere.Extender.1", {}},
    {"get", "#com get app Enabled", ComVerb::kGet, "app", "", "Enabled", {}},
    {"get naming the result", "#com get sw = app ScopeWindow", ComVerb::kGet, "app", "sw", "ScopeWindow", {}},
    {"put an integer", "#com put app TimerInterval 750", ComVerb::kPut, "app", "", "TimerInterval",
     {{Kind::kInteger, "750"}}},
    {"put the smallest 32-bit integer", "#com put app TimerInterval -2147483648", ComVerb::kPut, "app", "",
     "TimerInterval", {{Kind::kInteger, "-2147483648"}}},
    {"put the largest 32-bit integer", "#com put app TimerInterval 2147483647", ComVerb::kPut, "app", "",
     "TimerInterval", {{Kind::kInteger, "2147483647"}}},
    {"booleans are case-blind", "#com put app Enabled tRUE", ComVerb::kPut, "app", "", "Enabled",
     {{Kind::kBoolean, "True"}}},
    {"a string with every escape", R"(#com put ext ObjectClass "a \"b\" \\ c\nd\te\r")", ComVerb::kPut, "ext", "",
     "ObjectClass", {{Kind::kString, R"("a \"b\" \\ c\nd\te\r")"}}},
    {"an empty string", R"(#com put ext ObjectClass "")", ComVerb::kPut, "ext", "", "ObjectClass",
     {{Kind::kString, R"("")"}}},
    {"a string keeps its inner spaces and UTF-8", "#com put ext ObjectClass \"  Größe  \"", ComVerb::kPut, "ext",
     "", "ObjectClass", {{Kind::kString, "\"  Größe  \""}}},
    {"an object as the value", "#com put app DefaultScopeFont font", ComVerb::kPut, "app", "", "DefaultScopeFont",
     {{Kind::kObject, "font"}}},
    {"call without arguments", "#com call sw Engage", ComVerb::kCall, "sw", "", "Engage", {}},
    {"call with every kind, in written order", "#com call obj Method 1 -2.5 1e3 \"x y\" False other",
     ComVerb::kCall, "obj", "", "Method",
     {{Kind::kInteger, "1"},
      {Kind::kReal, "-2.5"},
      {Kind::kReal, "1000.0"},
      {Kind::kString, "\"x y\""},
      {Kind::kBoolean, "False"},
      {Kind::kObject, "other"}}},
    {"a real keeps its shortest form", "#com call obj Method 0.1", ComVerb::kCall, "obj", "", "Method",
     {{Kind::kReal, "0.1"}}},
    {"call naming the result", "#com call sw = app ScopeWindow", ComVerb::kCall, "app", "sw", "ScopeWindow", {}},
    {"tabs separate too", "#com\tcall\tsw\tEngage\tTrue", ComVerb::kCall, "sw", "", "Engage",
     {{Kind::kBoolean, "True"}}},
    {"sink", "#com sink ext", ComVerb::kSink, "ext", "", "", {}},
    {"answer the last string parameter", "#com answer ext AddScopeText \"Owner: survey\"", ComVerb::kAnswer,
     "ext", "", "AddScopeText", {}, "", true, "Owner: survey"},
    {"answer a named parameter", "#com answer ext AddScopeText Body \"Owner\"", ComVerb::kAnswer, "ext", "",
     "AddScopeText", {}, "Body", true, "Owner"},
    {"an empty answer is a line too", "#com answer ext AddScopeText Prefix \"\"", ComVerb::kAnswer, "ext", "",
     "AddScopeText", {}, "Prefix", true, ""},
    {"answer nothing any more", "#com answer ext AddScopeText", ComVerb::kAnswer, "ext", "", "AddScopeText", {}},
    {"raise", "#com raise ext AddScopeText \"No owner on record\"", ComVerb::kRaise, "ext", "", "AddScopeText", {},
     "", true, "No owner on record"},
    {"release", "#com release sw", ComVerb::kRelease, "sw", "", "", {}},
};

TEST(AutomationStep, ReadsEveryVerbWithItsArguments) {
  for (const StepRow& row : kStepRows) {
    SCOPED_TRACE(row.name);
    std::vector<ScriptStep> steps;
    std::string error;
    ASSERT_TRUE(ParseHostScript(row.line, "s.txt", steps, error)) << error;
    ASSERT_EQ(steps.size(), 1u);
    ASSERT_EQ(steps[0].kind, StepKind::kCom);
    ASSERT_NE(steps[0].com, nullptr);
    const ComStep& step = *steps[0].com;
    EXPECT_EQ(step.verb, row.verb);
    EXPECT_EQ(step.name, row.object);
    EXPECT_EQ(step.resultName, row.result);
    EXPECT_EQ(step.member, row.member);
    ASSERT_EQ(step.arguments.size(), row.arguments.size());
    for (std::size_t i = 0; i < row.arguments.size(); ++i) {
      EXPECT_EQ(step.arguments[i].kind, row.arguments[i].kind) << i;
      EXPECT_EQ(FormatComValue(step.arguments[i]), row.arguments[i].shown) << i;
    }
    EXPECT_EQ(step.parameter, row.parameter);
    EXPECT_EQ(step.hasAnswer, row.hasAnswer);
    EXPECT_EQ(step.answer, row.answer);
  }
}

TEST(AutomationStep, ValuesKeepWhatWasWritten) {
  ComStep step;
  std::string problem;
  ASSERT_TRUE(ParseComStep(R"(call o M -7 2.25 "tab\there" True)", step, problem)) << problem;
  ASSERT_EQ(step.arguments.size(), 4u);
  EXPECT_EQ(step.arguments[0].integer, -7);
  EXPECT_DOUBLE_EQ(step.arguments[1].real, 2.25);
  EXPECT_EQ(step.arguments[2].text, "tab\there");
  EXPECT_TRUE(step.arguments[3].boolean);
}

struct ErrorRow {
  const char* name;
  const char* line;
  const char* error;
};

const ErrorRow kErrorRows[] = {
    {"no verb", "#com", "e.txt:1: #com: expected #com a verb (create, get, put, call, sink, answer, raise, release)"},
    {"unknown verb", "#com delete app",
     "e.txt:1: #com: unknown #com verb delete (create, get, put, call, sink, answer, raise, release)"},
    {"verbs are lower case", "#com Create app X.Y",
     "e.txt:1: #com: unknown #com verb Create (create, get, put, call, sink, answer, raise, release)"},
    {"create without a ProgID", "#com create app",
     "e.txt:1: #com: expected #com create NAME PROGID, found create app"},
    {"create with a quoted ProgID", "#com create app \"Vistamere.Application\"",
     "e.txt:1: #com: expected a ProgID (Vistamere.Application), found \"Vistamere.Application\""},
    {"a name starting with a digit", "#com create 2app Vistamere.Application",
     "e.txt:1: #com: expected an object's name (letters, digits, _), found 2app"},
    {"a name with a dot", "#com get app.Enabled x",
     "e.txt:1: #com: expected an object's name (letters, digits, _), found app.Enabled"},
    {"get with a value", "#com get app Enabled True",
     "e.txt:1: #com: expected #com get [RESULT =] NAME PROPERTY, found get app Enabled True"},
    {"get naming the result without a property", "#com get sw = app",
     "e.txt:1: #com: expected #com get [RESULT =] NAME PROPERTY, found get sw = app"},
    {"put without a value", "#com put app TimerInterval",
     "e.txt:1: #com: expected #com put NAME PROPERTY VALUE, found put app TimerInterval"},
    {"put with two values", "#com put app TimerInterval 1 2",
     "e.txt:1: #com: expected #com put NAME PROPERTY VALUE, found put app TimerInterval 1 2"},
    {"an integer past 32 bits", "#com put app TimerInterval 2147483648",
     "e.txt:1: #com: the integer 2147483648 does not fit in 32 bits (write it as a real: 2147483648.0)"},
    {"an integer below 32 bits", "#com put app TimerInterval -2147483649",
     "e.txt:1: #com: the integer -2147483649 does not fit in 32 bits (write it as a real: -2147483649.0)"},
    {"not a value", "#com put app TimerInterval 7ms",
     "e.txt:1: #com: expected a value (an integer, a real, a \"string\", True, False or an object's name), found "
     "7ms"},
    {"a hexadecimal number is not a value", "#com put app TimerInterval 0x10",
     "e.txt:1: #com: expected a value (an integer, a real, a \"string\", True, False or an object's name), found "
     "0x10"},
    {"an unclosed string", "#com put ext ObjectClass \"AcDbLine",
     "e.txt:1: #com: the string \"AcDbLine has no closing quote"},
    {"a string ending in a backslash", "#com put ext ObjectClass \"AcDbLine\\",
     "e.txt:1: #com: the string \"AcDbLine\\ has no closing quote"},
    {"an unknown escape", "#com put ext ObjectClass \"C:\\dir\"",
     "e.txt:1: #com: unknown escape \\d in a string (\\\" \\\\ \\n \\t \\r)"},
    {"a string run on into a word", "#com put ext ObjectClass \"Ac\"DbLine",
     "e.txt:1: #com: a string must be followed by a space or the end of the line"},
    {"a quote inside a word", "#com put ext ObjectClass Ac\"DbLine\"",
     "e.txt:1: #com: a quote inside a word: put a space before the string"},
    {"call without a method", "#com call sw",
     "e.txt:1: #com: expected #com call [RESULT =] NAME METHOD [ARGUMENTS...], found call sw"},
    {"sink of two objects", "#com sink a b", "e.txt:1: #com: expected #com sink NAME, found sink a b"},
    {"release of nothing", "#com release", "e.txt:1: #com: expected #com release NAME, found release"},
    {"answer with an unquoted line", "#com answer ext AddScopeText Body Owner",
     "e.txt:1: #com: expected #com answer NAME EVENT [PARAMETER] \"LINE\" (or answer NAME EVENT, to stop "
     "answering), found answer ext AddScopeText Body Owner"},
    {"answer with a quoted parameter", "#com answer ext AddScopeText \"Body\" \"Owner\"",
     "e.txt:1: #com: expected an object's name (letters, digits, _), found \"Body\""},
    {"raise without a description", "#com raise ext AddScopeText",
     "e.txt:1: #com: expected #com raise NAME EVENT \"DESCRIPTION\", found raise ext AddScopeText"},
    {"raise with an unquoted description", "#com raise ext AddScopeText Owner",
     "e.txt:1: #com: expected #com raise NAME EVENT \"DESCRIPTION\", found raise ext AddScopeText Owner"},
    {"answer without an event", "#com answer ext",
     "e.txt:1: #com: expected #com answer NAME EVENT [PARAMETER] \"LINE\" (or answer NAME EVENT, to stop "
     "answering), found answer ext"},
};

TEST(AutomationStep, RefusesAMalformedStepWithWhatWasExpected) {
  for (const ErrorRow& row : kErrorRows) {
    SCOPED_TRACE(row.name);
    std::vector<ScriptStep> steps(1);
    std::string error;
    EXPECT_FALSE(ParseHostScript(row.line, "e.txt", steps, error));
    EXPECT_EQ(error, row.error);
    EXPECT_EQ(steps.size(), 1u) << "the steps are untouched";
  }
}

}  // namespace
}  // namespace cadhost
