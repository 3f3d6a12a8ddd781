// #answer dialog and #answer box in host scripts: the actions and buttons
// they queue, and the answers refused with what was expected.
#include "dialog_answer.h"
#include "host_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cadhost {
namespace {

using Kind = standin::DialogAction::Kind;

std::string Describe(const std::vector<standin::DialogAction>& actions) {
  std::string out;
  for (const auto& a : actions) {
    static const char* const kNames[] = {"text",   "click",  "check", "uncheck", "enter",
                                           "escape", "help", "focus", "helpon"};
    out += kNames[static_cast<int>(a.kind)];
    out += a.item.empty() ? "(" + std::to_string(a.id) : "(\"" + a.item + "\"";
    if (a.kind == Kind::kSetText) out += ", \"" + a.text + "\"";
    out += ") ";
  }
  return out;
}

TEST(DialogAnswer, ScriptsQueueTheActionsAndButtonsTheyName) {
  struct Row {
    const char* name;
    const char* line;
    ScriptStep::AnswerKind kind;
    const char* actions;  // the dialog's, described
    int box;
  };
  const Row kRows[] = {
      {"every action", "#answer dialog text 1002 750; check 1022; uncheck 1018; focus 2; click 1016; enter; escape; HELP",
       ScriptStep::AnswerKind::kDialog,
       "text(1002, \"750\") check(1022) uncheck(1018) focus(2) click(1016) enter(0) escape(0) help(0) ", 0},
      {"captions and quoted values", "#answer Dialog click \"Font...\"; text \"Name\" \"a; \"\"b\"\"\"",
       ScriptStep::AnswerKind::kDialog, "click(\"Font...\") text(\"Name\", \"a; \"b\"\") ", 0},
      {"help on a control", "#answer dialog help 1018; help \"OK\"", ScriptStep::AnswerKind::kDialog,
       "helpon(1018) helpon(\"OK\") ", 0},
      {"a value of several words", "#answer dialog text 7 two  words", ScriptStep::AnswerKind::kDialog,
       "text(7, \"two words\") ", 0},
      {"an empty value", "#answer dialog text 7", ScriptStep::AnswerKind::kDialog, "text(7, \"\") ", 0},
      {"no action: the user presses Escape", "#answer dialog", ScriptStep::AnswerKind::kDialog, "", 0},
      {"a button", "#answer box Yes", ScriptStep::AnswerKind::kMessageBox, "", IDYES},
      {"try again", "#answer box try", ScriptStep::AnswerKind::kMessageBox, "", IDTRYAGAIN},
      // A font answer still reads as one.
      {"a font", "#answer Dialog Sans, 9", ScriptStep::AnswerKind::kFont, "", 0},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    std::vector<ScriptStep> steps;
    std::string error;
    ASSERT_TRUE(ParseHostScript(row.line, "a.txt", steps, error)) << error;
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].kind, StepKind::kAnswer);
    EXPECT_EQ(steps[0].answerKind, row.kind);
    EXPECT_EQ(Describe(steps[0].dialogActions), row.actions);
    EXPECT_EQ(steps[0].boxAnswer, row.box);
  }
}

TEST(DialogAnswer, MalformedAnswersSayWhatWasExpected) {
  struct Row {
    const char* name;
    const char* line;
    const char* expected;
  };
  constexpr Row kRows[] = {
      {"unknown action", "#answer dialog press 1",
       "a.txt:1: expected an action (text, click, check, uncheck, focus, enter, escape, help) after #answer"},
      {"no item", "#answer dialog click", "a.txt:1: expected a control id or a quoted caption after click"},
      {"id too large", "#answer dialog click 70000", "a.txt:1: expected a control id or a quoted caption after click"},
      {"negative id", "#answer dialog check -1", "a.txt:1: expected a control id or a quoted caption after check"},
      {"two items", "#answer dialog click 1 2", "a.txt:1: expected click with one item after #answer"},
      {"empty action", "#answer dialog enter;; escape", "a.txt:1: expected an action between the \";\""},
      {"open quote", "#answer dialog click \"OK", "a.txt:1: expected a closing quote"},
      {"enter with more", "#answer dialog enter 1", "a.txt:1: expected enter without more"},
      {"unknown button", "#answer box maybe", "a.txt:1: expected a button (ok, cancel, abort, retry, ignore, yes,"},
      {"no button", "#answer box", "a.txt:1: expected a button"},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    std::vector<ScriptStep> steps;
    std::string error;
    EXPECT_FALSE(ParseHostScript(row.line, "a.txt", steps, error));
    EXPECT_EQ(error.rfind(row.expected, 0), 0u) << error;
    EXPECT_TRUE(steps.empty());
  }
}

}  // namespace
}  // namespace cadhost
