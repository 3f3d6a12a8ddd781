// Runs a host script as the scripted user: each step is taken when the
// host's message loop has nothing else to do (its idle handler), so a
// command that waits for input inside its own loop (SELECT's "Select
// objects: ") receives the following steps as the user's answers.
//
//   std::vector<ScriptStep> steps;
//   ReadHostScript("tour.txt", steps, error);
//   ScriptRunner runner(std::move(steps), echo);
//   bool ok = runner.Run(error);   // returns when the last step has run
//
// Or as the user at the terminal: lines are read one at a time when the
// host is idle, so a prompt receives the lines typed after its command; a
// bad line or a failing step is reported on standard error and the session
// goes on until the input ends.
//
//   ScriptRunner runner([](std::string& line) { return ReadLine(line); }, "<stdin>", echo);
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "automation_client.h"
#include "host_script.h"
#include "host_session.h"
#include "menu_answer.h"

namespace cadhost {

class ScriptRunner {
 public:
  ScriptRunner(std::vector<ScriptStep> steps, CommandLineEcho& echo);
  // Reads the next line into `line`; false at the end of the input.
  using LineSource = std::function<bool(std::string& line)>;
  ScriptRunner(LineSource source, std::string sourceName, CommandLineEcho& echo);
  ScriptRunner(const ScriptRunner&) = delete;
  ScriptRunner& operator=(const ScriptRunner&) = delete;

  // Runs the host's message loop until every step has run and the messages
  // they caused are handled. Success: true. Failure: false with the step's
  // file, line and problem in `error`; the steps after it do not run.
  bool Run(std::string& error);

 private:
  bool OnIdle();
  // The next step: the script's, or one read from the source (skipping
  // comments and reporting bad lines). false when none is left.
  bool NextStep(ScriptStep& step);
  bool RunStep(const ScriptStep& step, std::string& problem);
  // Says on standard error which questions nobody answered.
  void ReportUnansweredQuestions();

  std::vector<ScriptStep> m_steps;
  CommandLineEcho& m_echo;
  LineSource m_source;
  std::string m_sourceName;
  unsigned m_lineNumber = 0;
  std::size_t m_dialogsSeen = 0;
  std::size_t m_modalDialogsSeen = 0;
  std::size_t m_messageBoxesSeen = 0;
  MenuAnswerReport m_menus;
  std::size_t m_next = 0;
  bool m_finished = false;
  std::string m_error;
  // Declared last: its objects go, and their sinks stop printing, before
  // the echo does.
  AutomationClient m_automation{[this](const std::string& lines) { m_echo.PrintLines(lines); }};
};

}  // namespace cadhost
