// The command processor: what typed names reach, the command line as the
// user reads it, answers typed ahead, the command table's rules, AutoLISP
// typed at the command prompt, and text queued for when the host is idle.
#include "cad/ed/command_processor.h"

#include "cad/base/ads_types.h"
#include "cad/ed/prompts.h"
#include "platform/cad/ed/editor_test_support.h"

namespace standin::testing {
namespace {

using CommandProcessor = EditorTest;

TEST_F(CommandProcessor, TypedNamesReachCommandsThroughTheirPrefixes) {
  std::string ran;
  AddCommand("HOSTCMD", [&] { ran = "HOSTCMD"; }, "", /*acceptsDash=*/true);
  AddCommand("ESSAY", [&] { ran = "ESSAY"; }, "ESSAI");
  AddCommand("PLAIN", [&] { ran = "PLAIN"; });
  AddCommand("-DASHED", [&] { ran = "-DASHED"; });
  struct Row {
    const char* name;
    const char* typed;
    const char* runs;  // "" for none
  };
  constexpr Row kRows[] = {
      {"as registered", "HOSTCMD", "HOSTCMD"},
      {"any case", "hostCmd", "HOSTCMD"},
      {"global prefix", "_hostcmd", "HOSTCMD"},
      {"transparent prefix", "'hostcmd", "HOSTCMD"},
      {"both prefixes", "'_hostcmd", "HOSTCMD"},
      {"both prefixes the other way", "_'hostcmd", "HOSTCMD"},
      {"dash before a host command", "-hostcmd", "HOSTCMD"},
      {"dash with the global prefix", "_-hostcmd", "HOSTCMD"},
      {"dash before another command", "-plain", ""},
      {"a command whose name has the dash", "-dashed", "-DASHED"},
      {"local name", "essai", "ESSAY"},
      {"global name with its prefix", "_essay", "ESSAY"},
      {"global name without it", "essay", ""},
      {"local name with the global prefix", "_essai", ""},
      {"a prefix alone", "_", ""},
      {"a longer name", "plainer", ""},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    ran.clear();
    EXPECT_EQ(hasCommand(row.typed), *row.runs != '\0');
    EXPECT_EQ(runCommand(row.typed), *row.runs != '\0');
    EXPECT_EQ(ran, row.runs);
  }
  EXPECT_FALSE(hasCommand(nullptr));
  EXPECT_FALSE(runCommand(nullptr));
}

TEST_F(CommandProcessor, TheCommandLineShowsWhatWasTypedAndTheAnswers) {
  AddCommand("HELLO", [] { acutPrintf("\nHello."); });
  struct Row {
    const char* name;
    const char* typed;
    const char* shown;
    const char* left;  // what stays queued
  };
  constexpr Row kRows[] = {
      {"a command", "hello\n", "\nCommand: hello\nHello.\nCommand: ", ""},
      {"an unknown name", "_Nosuch\n",
       "\nCommand: _Nosuch\nUnknown command \"_NOSUCH\".  Press F1 for help.\nCommand: ", ""},
      {"a space ends a name", "hello hello\n", "\nCommand: hello\nHello.\nCommand: hello\nHello.\nCommand: ", ""},
      {"carriage return and line feed are one Enter", "hello\r\n", "\nCommand: hello\nHello.\nCommand: ", ""},
      {"Enter alone", "\n", "\nCommand: \nCommand: ", ""},
      {"ESC at the command prompt", "hel\x1b", "\nCommand: *Cancel*\nCommand: ", ""},
      {"a name not ended yet waits", "hello\nhel", "\nCommand: hello\nHello.\nCommand: ", "hel"},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    clearCommandLine();
    clearCommandInput();
    Type(row.typed);
    EXPECT_EQ(commandLineText(), row.shown);
    EXPECT_EQ(pendingCommandInput(), row.left);
  }
  // The rest of a name typed later completes it; the prompt is not issued
  // twice.
  clearCommandLine();
  clearCommandInput();
  Type("hel");
  Type("lo\n");
  EXPECT_EQ(commandLineText(), "\nCommand: hello\nHello.\nCommand: ");
}

TEST_F(CommandProcessor, CommandsReadTheAnswersTypedAheadInOrder) {
  std::vector<std::string> answers;
  AddCommand("ASK", [&] {
    answers.push_back(readPromptInput("First: ", 0).text);
    answers.push_back(readPromptInput("Text: ", kPromptTakesSpaces).text);
  });
  AddCommand("HELLO", [] { acutPrintf("\nHello."); });
  Type("ask one two three\nhello\n");
  EXPECT_EQ(answers, (std::vector<std::string>{"one", "two three"}));
  EXPECT_EQ(commandLineText(), "\nCommand: ask\nFirst: one\nText: two three\nCommand: hello\nHello.\nCommand: ");
  EXPECT_EQ(pendingCommandInput(), "");
}

TEST_F(CommandProcessor, TheTableRefusesIncompleteAndDuplicateCommands) {
  auto nothing = [] {};
  EXPECT_FALSE(addCommand({kTestGroup, "", "", 0, nothing}));
  EXPECT_FALSE(addCommand({kTestGroup, "NOFUNCTION", "", 0, nullptr}));
  EXPECT_FALSE(hasCommand("nofunction"));
  ASSERT_TRUE(addCommand({kTestGroup, "TWICE", "", 0, nothing}));
  EXPECT_FALSE(addCommand({kTestGroup, "twice", "", 0, nothing}));

  // The same name in a later group wins until that group goes.
  std::string ran;
  ASSERT_TRUE(addCommand({kTestGroup, "SHARED", "", 0, [&] { ran = "first"; }}));
  ASSERT_TRUE(addCommand({"LATER_GROUP", "SHARED", "", 0, [&] { ran = "later"; }}));
  runCommand("shared");
  EXPECT_EQ(ran, "later");
  EXPECT_EQ(removeCommandGroup("LATER_GROUP"), 1);
  runCommand("shared");
  EXPECT_EQ(ran, "first");

  EXPECT_TRUE(removeCommand(kTestGroup, "twice"));
  EXPECT_FALSE(removeCommand(kTestGroup, "twice"));
  EXPECT_FALSE(removeCommand(nullptr, "shared"));
  EXPECT_EQ(removeCommandGroup(kTestGroup), 1);
  EXPECT_EQ(removeCommandGroup(kTestGroup), 0);
}

TEST_F(CommandProcessor, TheActiveCommandIsKnownWhileItRuns) {
  std::string inside;
  AddCommand("Outer", [&] {
    inside = activeCommandName();
    // A command removing itself while it runs is fine.
    removeCommand(kTestGroup, "outer");
  });
  EXPECT_EQ(activeCommandName(), nullptr);
  Type("outer\n");
  EXPECT_EQ(inside, "OUTER");
  EXPECT_EQ(activeCommandName(), nullptr);
  EXPECT_FALSE(hasCommand("outer"));
}

std::vector<std::string>& Evaluated() {
  static std::vector<std::string> evaluated;
  return evaluated;
}

// Stands in for the AutoLISP interpreter: records the input and prints a
// result as the host would.
bool RecordLisp(const std::string& text) {
  Evaluated().push_back(text);
  acutPrintf("\nlisp");
  return true;
}

class CommandLineLisp : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    Evaluated().clear();
    m_previous = setLispInputEvaluator(RecordLisp);
  }
  void TearDown() override {
    setLispInputEvaluator(m_previous);
    EditorTest::TearDown();
  }

 private:
  LispInputEvaluator m_previous = nullptr;
};

TEST_F(CommandLineLisp, ExpressionsRunToTheirClosingParenthesis) {
  AddCommand("HELLO", [] { acutPrintf("\nHello."); });
  struct Row {
    const char* name;
    const char* typed;
    std::vector<std::string> evaluated;
    const char* shown;
    const char* left;
  };
  const Row rows[] = {
      {"one expression", "(setq a 1)\n", {"(setq a 1)"}, "\nCommand: (setq a 1)\nlisp\nCommand: ", ""},
      {"ended by a space, then a command", "(setq a 1) hello\n", {"(setq a 1)"},
       "\nCommand: (setq a 1)\nlisp\nCommand: hello\nHello.\nCommand: ", ""},
      {"a string with parentheses and spaces", "(princ \"a (b c\")\n", {"(princ \"a (b c\")"},
       "\nCommand: (princ \"a (b c\")\nlisp\nCommand: ", ""},
      {"an escaped quote", "(princ \"\\\")\")\n", {"(princ \"\\\")\")"},
       "\nCommand: (princ \"\\\")\")\nlisp\nCommand: ", ""},
      {"over several lines", "(setq a\n'(1\n2))\n", {"(setq a\n'(1\n2))"},
       "\nCommand: (setq a\n(_> '(1\n((_> 2))\nlisp\nCommand: ", ""},
      {"a comment hides a parenthesis", "(setq a ; )\n1)\n", {"(setq a ; )\n1)"},
       "\nCommand: (setq a ; )\n(_> 1)\nlisp\nCommand: ", ""},
      {"an inline comment", "(setq a ;| ) |; 1)\n", {"(setq a ;| ) |; 1)"},
       "\nCommand: (setq a ;| ) |; 1)\nlisp\nCommand: ", ""},
      {"two expressions together", "(setq a 1)(setq b 2)\n", {"(setq a 1)(setq b 2)"},
       "\nCommand: (setq a 1)(setq b 2)\nlisp\nCommand: ", ""},
      {"a symbol's value", "!a\n", {"!a"}, "\nCommand: !a\nlisp\nCommand: ", ""},
      {"not closed yet", "(setq a\n1", {}, "", "(setq a\n1"},
      {"closed but not ended", "(setq a 1)", {}, "", "(setq a 1)"},
      {"ESC drops it", "(setq a\n1\x1b", {}, "\nCommand: *Cancel*\nCommand: ", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Evaluated().clear();
    clearCommandLine();
    clearCommandInput();
    Type(row.typed);
    EXPECT_EQ(Evaluated(), row.evaluated);
    EXPECT_EQ(commandLineText(), row.shown);
    EXPECT_EQ(pendingCommandInput(), row.left);
  }
}

TEST_F(CommandLineLisp, QueuedTextWaitsUntilTheHostIsIdle) {
  std::vector<std::string> answers;
  AddCommand("QUEUE", [&] {
    EXPECT_EQ(ads_queueexpr("(arxunload \"x\")"), RTNORM);
    answers.push_back(readPromptInput("Answer: ", 0).text);
  });
  AddCommand("HELLO", [] { acutPrintf("\nHello."); });
  // The prompt reads what was typed ahead; the expression runs after the
  // command, before the rest typed ahead.
  Type("queue typed hello\n");
  EXPECT_EQ(answers, (std::vector<std::string>{"typed"}));
  EXPECT_EQ(Evaluated(), (std::vector<std::string>{"(arxunload \"x\")"}));
  EXPECT_EQ(commandLineText(),
            "\nCommand: queue\nAnswer: typed\nCommand: (arxunload \"x\")\nlisp\nCommand: hello\nHello.\nCommand: ");

  // Idle: queued at once. Without echo only what it causes is shown, and
  // nothing at all when it causes nothing.
  clearCommandLine();
  Evaluated().clear();
  queueIdleCommandInput("(princ) ", false);
  EXPECT_EQ(pendingCommandInput(), "(princ) ");
  queueIdleCommandInput("hello\n", false);
  runCommandInput();
  EXPECT_EQ(Evaluated(), (std::vector<std::string>{"(princ)"}));
  EXPECT_EQ(commandLineText(), "\nlisp\nCommand: \nHello.\nCommand: ");
  setLispInputEvaluator([](const std::string& text) {
    Evaluated().push_back(text);
    return true;
  });
  clearCommandLine();
  queueIdleCommandInput("(princ) ", false);
  runCommandInput();
  EXPECT_EQ(commandLineText(), "");
  EXPECT_EQ(ads_queueexpr(nullptr), RTERROR);
  // Text waiting for the host is cleared with the queue.
  AddCommand("LATER", [] {
    queueIdleCommandInput("hello\n", true);
    clearCommandInput();
  });
  clearCommandLine();
  Type("later\n");
  EXPECT_EQ(pendingCommandInput(), "");
  EXPECT_EQ(commandLineText(), "\nCommand: later\nCommand: ");
}

}  // namespace
}  // namespace standin::testing
