// The scripted user: script steps become mouse and keyboard input in the
// stand-in's queue, clock advances, and looks at the screen and registry.
#include "script_runner.h"

#include "dialog_answer.h"

#include <cstdio>
#include <utility>

#include "cad/app/command_input.h"
#include "cad/app/host_document.h"
#include "reg_file.h"
#include "screen_probe.h"
#include "view_control.h"
#include "win32/clock.h"
#include "win32/commdlg.h"
#include "win32/input.h"
#include "win32/message.h"

namespace cadhost {

namespace {

// Removes the idle handler when the run ends, however it ends.
class IdleHandlerScope {
 public:
  explicit IdleHandlerScope(standin::IdleHandler handler) {
    standin::SetIdleHandler(std::move(handler));
  }
  ~IdleHandlerScope() { standin::SetIdleHandler({}); }
  IdleHandlerScope(const IdleHandlerScope&) = delete;
  IdleHandlerScope& operator=(const IdleHandlerScope&) = delete;
};

}  // namespace

ScriptRunner::ScriptRunner(std::vector<ScriptStep> steps, CommandLineEcho& echo)
    : m_steps(std::move(steps)), m_echo(echo), m_dialogsSeen(standin::FontDialogEvents().size()) {}

ScriptRunner::ScriptRunner(LineSource source, std::string sourceName, CommandLineEcho& echo)
    : m_echo(echo),
      m_source(std::move(source)),
      m_sourceName(std::move(sourceName)),
      m_dialogsSeen(standin::FontDialogEvents().size()) {}

bool ScriptRunner::Run(std::string& error) {
  IdleHandlerScope idle([this] { return OnIdle(); });
  MSG msg;
  BOOL got = 0;
  while ((got = GetMessageA(&msg, nullptr, 0, 0)) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  m_echo.Flush();
  ReportUnansweredQuestions();
  if (got < 0 && m_error.empty()) m_error = "the host's message loop failed";
  if (!m_error.empty()) {
    error = m_error;
    return false;
  }
  return true;
}

// Called whenever a message loop (the host's, or a command's own while it
// prompts) finds nothing to do. Steps are taken one a call; the index moves
// on before a step runs, because a step may start a loop that comes back
// here for the steps after it.
bool ScriptRunner::OnIdle() {
  m_echo.Flush();
  ReportUnansweredQuestions();
  ScriptStep step;
  if (m_finished || !NextStep(step)) {
    m_finished = true;
    PostQuitMessage(m_error.empty() ? 0 : 1);
    return true;
  }
  std::string problem;
  if (!RunStep(step, problem)) {
    if (m_source) {
      // At the terminal the user reads the problem and types on.
      std::fprintf(stderr, "cadhost: %s%s\n", step.where.c_str(), problem.c_str());
    } else {
      m_error = step.where + problem;
      m_finished = true;
      PostQuitMessage(1);
      return true;
    }
  }
  m_echo.Flush();
  // A thread message ends the wait of whichever loop asked, so a command
  // prompting in its own loop looks at the input this step gave before the
  // next step runs.
  PostMessageA(nullptr, WM_NULL, 0, 0);
  return true;
}

bool ScriptRunner::NextStep(ScriptStep& step) {
  if (!m_source) {
    if (m_next >= m_steps.size()) return false;
    step = m_steps[m_next++];
    return true;
  }
  for (std::string line; m_source(line);) {
    ++m_lineNumber;
    std::optional<ScriptStep> parsed;
    std::string error;
    if (!ParseHostLine(line, m_sourceName + ":" + std::to_string(m_lineNumber) + ": ", parsed, error)) {
      std::fprintf(stderr, "cadhost: %s\n", error.c_str());
      continue;
    }
    if (parsed) {
      step = std::move(*parsed);
      return true;
    }
  }
  return false;
}

void ScriptRunner::ReportUnansweredQuestions() {
  const std::vector<standin::FontDialogEvent> events = standin::FontDialogEvents();
  for (std::size_t i = m_dialogsSeen; i < events.size(); ++i)
    if (!events[i].scripted)
      std::fprintf(stderr, "cadhost: the font dialog had no #answer queued: Cancel\n");
  m_dialogsSeen = events.size();
  ReportDialogAndMessageBoxAnswers(m_modalDialogsSeen, m_messageBoxesSeen);
  m_menus.Report();
}

bool ScriptRunner::RunStep(const ScriptStep& step, std::string& problem) {
  switch (step.kind) {
    case StepKind::kOpen:
      if (OpenDrawing(step.text, m_echo)) return true;
      problem = "#open " + step.text + " failed";
      return false;
    case StepKind::kArxload:
      if (LoadModule(step.text, m_echo)) return true;
      problem = "#arxload " + step.text + " failed";
      return false;
    case StepKind::kArxunload:
      if (UnloadModule(step.text, m_echo)) return true;
      problem = "#arxunload " + step.text + " failed";
      return false;
    case StepKind::kWait: standin::AdvanceClock(static_cast<DWORD>(step.pixel[0])); return true;
    case StepKind::kType:
      // The command line is told by a posted message; the loop waiting now
      // (the host's, or a prompt's) runs the command or takes the answer.
      standin::queueCommandInput(step.text + "\n");
      return true;
    case StepKind::kMove: standin::MoveMouse(step.pixel[0], step.pixel[1]); return true;
    case StepKind::kAt: {
      POINT screen{};
      if (!WorldToScreen(step.world[0], step.world[1], screen)) {
        char point[64];
        std::snprintf(point, sizeof point, "%g,%g", step.world[0], step.world[1]);
        problem = std::string("the world point ") + point +
                  " is not in the current view (or no drawing is open)";
        return false;
      }
      standin::MoveMouse(screen.x, screen.y);
      return true;
    }
    case StepKind::kDown: standin::KeyDown(step.virtualKey); return true;
    case StepKind::kUp: standin::KeyUp(step.virtualKey); return true;
    case StepKind::kKey:
      standin::KeyDown(step.virtualKey);
      standin::KeyUp(step.virtualKey);
      return true;
    case StepKind::kRepeat:
      // Only a key that is held repeats; its next press carries the
      // previous-state bit.
      if ((GetAsyncKeyState(static_cast<int>(step.virtualKey)) & 0x8000) == 0) {
        problem = step.text + " is not held: press it with #down first";
        return false;
      }
      for (int i = 0; i < step.pixel[0]; ++i) standin::KeyDown(step.virtualKey);
      return true;
    case StepKind::kClick: standin::Click(step.button); return true;
    case StepKind::kDoubleClick:
      // Both presses fall within the double-click time and rectangle, so
      // the window system makes the second one a double click.
      standin::Click(step.button);
      standin::Click(step.button);
      return true;
    case StepKind::kWheel: {
      const int notch = step.pixel[0] > 0 ? WHEEL_DELTA : -WHEEL_DELTA;
      const int notches = step.pixel[0] > 0 ? step.pixel[0] : -step.pixel[0];
      for (int i = 0; i < notches; ++i) standin::Wheel(notch);
      return true;
    }
    case StepKind::kZoomExtents:
      if (ZoomExtents()) return true;
      problem = "#zoom extents failed: no drawing is open";
      return false;
    case StepKind::kZoomWindow:
      if (ZoomWindow(step.world[0], step.world[1], step.world[2], step.world[3])) return true;
      problem = "#zoom window failed: no drawing is open";
      return false;
    case StepKind::kPopup: m_echo.PrintLines(FormatPopup(ReadPopup())); return true;
    case StepKind::kScreen: m_echo.PrintLines(FormatScreen()); return true;
    case StepKind::kReg: {
      std::string text, error;
      switch (ExportRegistryKey(step.text, text, error)) {
        case ExportResult::kExported: m_echo.PrintLines(text); break;
        case ExportResult::kNoSuchKey: m_echo.PrintLines("; no key " + step.text + "\n"); break;
        case ExportResult::kFailed: problem = error; return false;
      }
      return true;
    }
    case StepKind::kRegImport: return ImportRegFile(step.text, problem);
    case StepKind::kAnswer:
      if (step.answerKind == ScriptStep::AnswerKind::kDialog) {
        standin::QueueDialogAnswer(step.dialogActions);
      } else if (step.answerKind == ScriptStep::AnswerKind::kMessageBox) {
        standin::QueueMessageBoxAnswer(step.boxAnswer);
      } else if (step.answerKind == ScriptStep::AnswerKind::kMenu) {
        standin::QueueMenuAnswer(step.menuAnswer);
      } else if (step.answerCancel) {
        standin::QueueFontDialogCancel();
      } else {
        standin::QueueFontDialogAnswer(step.answerFont);
      }
      return true;
    case StepKind::kClose: {
      standin::HostDocument* document = standin::currentDocument();
      if (document == nullptr) {
        problem = "#close: no drawing is open";
        return false;
      }
      const std::string name = document->name();
      standin::closeDocument(document);
      m_echo.PrintLines("Closed " + name + "\n");
      return true;
    }
    case StepKind::kDocument: {
      const std::vector<standin::HostDocument*> open = standin::documents();
      const auto index = static_cast<std::size_t>(step.pixel[0]);
      if (index > open.size()) {
        problem = "#document " + std::to_string(index) + ": " + std::to_string(open.size()) +
                  " drawing" + (open.size() == 1 ? " is" : "s are") + " open";
        return false;
      }
      standin::activateDocument(open[index - 1]);
      m_echo.PrintLines("Current drawing " + open[index - 1]->name() + "\n");
      return true;
    }
    case StepKind::kEcho: m_echo.PrintLines(step.text + "\n"); return true;
    case StepKind::kCom: return m_automation.Run(*step.com, step.where, problem);
  }
  problem = "a step the host cannot run";
  return false;
}

}  // namespace cadhost
