// Runs a host script as the scripted user: each step is taken when the
// host's message loop has nothing else to do (its idle handler), so a
// command that waits for input inside its own loop (SELECT's "Select
// objects: ") receives the following steps as the user's answers.
//
//   std::vector<ScriptStep> steps;
//   ReadHostScript("tour.txt", steps, error);
//   ScriptRunner runner(std::move(steps), echo);
//   bool ok = runner.Run(error);   // returns when the last step has run
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "host_script.h"
#include "host_session.h"

namespace cadhost {

class ScriptRunner {
 public:
  ScriptRunner(std::vector<ScriptStep> steps, CommandLineEcho& echo);
  ScriptRunner(const ScriptRunner&) = delete;
  ScriptRunner& operator=(const ScriptRunner&) = delete;

  // Runs the host's message loop until every step has run and the messages
  // they caused are handled. Success: true. Failure: false with the step's
  // file, line and problem in `error`; the steps after it do not run.
  bool Run(std::string& error);

 private:
  bool OnIdle();
  bool RunStep(const ScriptStep& step, std::string& problem);

  std::vector<ScriptStep> m_steps;
  CommandLineEcho& m_echo;
  std::size_t m_next = 0;
  bool m_finished = false;
  std::string m_error;
};

}  // namespace cadhost
