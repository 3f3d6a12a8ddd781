// cadhost: the stand-in CAD host program. Opens DXF drawings as documents,
// loads modules through the dynamic linker, runs a host script and prints
// the command line as a user would read it; or, with --inspect, describes
// every entity of a drawing as the hover popup shows it.
#include <poll.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "cad/app/host_application.h"
#include "cad/app/host_document.h"
#include "cad/rx/dynamic_linker.h"
#include "cad/rx/host_profile.h"
#include "cad/rx/rx_dictionary.h"
#include "host_options.h"
#include "host_script.h"
#include "host_session.h"
#include "entity_survey.h"
#include "script_runner.h"
#include "win32/clock.h"
#include "x11_display.h"
#include "win32/locale.h"
#include "win32/registry.h"

namespace {

int RunInteractive(const cadhost::HostOptions& options, cadhost::CommandLineEcho& echo) {
  echo.PrintLines(std::string(standin::hostProductName()) + " " + standin::hostAcadVer() + "\n");
  int status = 0;
  for (const std::string& drawing : options.drawings)
    if (!cadhost::OpenDrawing(drawing, echo)) status = 1;
  for (const std::string& module : options.modules)
    if (!cadhost::LoadModule(module, echo)) status = 1;
  if (status != 0) return status;
  std::string error;
  if (options.script.empty()) {
    // The user at a terminal, or lines from a pipe: the input's end ends
    // the session; what the user got wrong was said on standard error.
    const bool terminal = isatty(STDIN_FILENO) != 0;
    cadhost::ScriptRunner runner(
        [&echo, terminal](std::string& line) {
          if (terminal) echo.PromptForInput();
          if (!std::getline(std::cin, line)) {
            if (terminal) std::fputs("\n", stdout);  // after the prompt the user ended with ^D
            return false;
          }
          if (!line.empty() && line.back() == '\r') line.pop_back();
          if (terminal) {
            const std::size_t first = line.find_first_not_of(" \t");
            echo.TypedAtTerminal(line, first == std::string::npos || (line[first] != '#' && line[first] != ';'));
          }
          return true;
        },
        "<stdin>", echo);
    if (!runner.Run(error)) {
      std::fprintf(stderr, "cadhost: %s\n", error.c_str());
      return 1;
    }
    return 0;
  }

  std::vector<cadhost::ScriptStep> steps;
  if (!cadhost::ReadHostScript(options.script, steps, error)) {
    std::fprintf(stderr, "cadhost: %s\n", error.c_str());
    return 1;
  }
  cadhost::ScriptRunner runner(std::move(steps), echo);
  if (!runner.Run(error)) {
    std::fprintf(stderr, "cadhost: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

volatile std::sig_atomic_t g_stop = 0;

extern "C" void StopDisplay(int) { g_stop = 1; }

// --display: the drawings and modules as usual, the script if any, then the
// main window on the X11 desktop until it is closed (or the host is told to
// stop); lines typed at the terminal or piped in run as steps meanwhile.
int RunDisplayed(const cadhost::HostOptions& options, cadhost::CommandLineEcho& echo, cadhost::X11Display& display) {
  standin::FollowRealTime(true);
  echo.PrintLines(std::string(standin::hostProductName()) + " " + standin::hostAcadVer() + "\n");
  int status = 0;
  for (const std::string& drawing : options.drawings)
    if (!cadhost::OpenDrawing(drawing, echo)) status = 1;
  for (const std::string& module : options.modules)
    if (!cadhost::LoadModule(module, echo)) status = 1;
  if (status != 0) return status;
  if (!display.Show()) {
    std::fprintf(stderr, "cadhost: the host has no main window to show\n");
    return 1;
  }
  std::string error;
  if (!options.script.empty()) {
    std::vector<cadhost::ScriptStep> steps;
    if (!cadhost::ReadHostScript(options.script, steps, error)) {
      std::fprintf(stderr, "cadhost: %s\n", error.c_str());
      return 1;
    }
    cadhost::ScriptRunner runner(std::move(steps), echo);
    if (!runner.Run(error)) {
      std::fprintf(stderr, "cadhost: %s\n", error.c_str());
      return 1;
    }
  }
  std::signal(SIGTERM, StopDisplay);
  std::signal(SIGINT, StopDisplay);
  std::string pending;
  bool inputOpen = true;
  cadhost::ScriptRunner runner(
      [&](std::string& line) {
        for (;;) {
          if (const std::size_t end = pending.find('\n'); end != std::string::npos) {
            line = pending.substr(0, end);
            pending.erase(0, end + 1);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            return true;
          }
          if (inputOpen) {
            pollfd in{STDIN_FILENO, POLLIN, 0};
            if (poll(&in, 1, 0) > 0) {
              char buffer[4096];
              const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
              if (n > 0) pending.append(buffer, static_cast<std::size_t>(n));
              // The input's end leaves the window up until the user closes it.
              if (n <= 0) inputOpen = false;
              continue;
            }
          }
          echo.Flush();
          if (g_stop != 0 || !display.Pump(15, inputOpen)) return false;
        }
      },
      "<stdin>", echo);
  if (!runner.Run(error)) {
    std::fprintf(stderr, "cadhost: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// The platform suppresses a leak inside fontconfig, which every drawing
// window with text meets; the suppression's statistics would end up in what
// the host prints on standard error. (The option must come from the program:
// the run-time reads it before the platform's libraries are asked.)
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_options() {
  return "print_suppressions=0";
}
#endif

int main(int argc, char** argv) {
  cadhost::HostOptions options;
  std::string error;
  if (!cadhost::ParseHostOptions(argc, argv, options, error)) {
    std::fprintf(stderr, "cadhost: %s\n%s", error.c_str(), cadhost::kUsage);
    return 2;
  }
  if (options.showHelp) {
    std::fputs(cadhost::kUsage, stdout);
    return 0;
  }
  // Without a display there is nothing to show: said before anything starts.
  std::unique_ptr<cadhost::X11Display> display;
  if (options.display) {
    display = cadhost::X11Display::Open(error);
    if (display == nullptr) {
      std::fprintf(stderr, "cadhost: %s\n", error.c_str());
      return 2;
    }
  }
  standin::SetUiLanguage(options.language);
  // An administrator unless told otherwise, as the host is usually run
  // where modules are installed; the default profile folder otherwise.
  const std::string profile =
      options.profileDirectory.empty() ? standin::DefaultRegistryProfileDirectory() : options.profileDirectory;
  standin::SetRegistryProfile(profile, options.standardUser ? standin::RegistryUser::kStandard
                                                            : standin::RegistryUser::kAdministrator);
  // A hive the registry refused stays read-only for the whole session: the
  // user hears of it, and how to recover, before anything else.
  for (const standin::HiveStatus& hive : standin::RegistryHiveStatus()) {
    if (hive.state != standin::HiveState::kLoaded)
      std::fprintf(stderr, "cadhost: %s\n", standin::RefusedHiveMessage(hive).c_str());
  }
  if (!standin::startHost(options.profile)) {
    std::fprintf(stderr, "cadhost: the host could not start\n");
    return 1;
  }
  // --inspect prints its JSON lines and nothing else.
  cadhost::CommandLineEcho echo(!options.inspect.empty());
  const int status = display != nullptr        ? RunDisplayed(options, echo, *display)
                     : options.inspect.empty() ? RunInteractive(options, echo)
                                               : cadhost::RunInspect(options.inspect, options.modules, echo, options.pictures);
  // As the host exits: the documents close first, so that no object
  // outlives the module of its class; then the modules leave, before the
  // host's windows go.
  standin::closeAllDocuments();
  acrxDynamicLinker->unloadAllOnExit();
  echo.Flush();
  standin::stopHost();
  display.reset();
  return status;
}
