// What the host program does for a user in every mode: opening drawings,
// loading modules, and echoing the command line.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace cadhost {

// The host program's standard output: what the command line received, and
// the host's own lines. A quiet echo prints neither, so that --inspect
// keeps standard output for its JSON lines.
class CommandLineEcho {
 public:
  explicit CommandLineEcho(bool quiet = false) : m_quiet(quiet) {}
  // Prints what the command line received since the last flush.
  void Flush();
  // Flushes, then prints text (whole lines) starting on a line of its own,
  // so that it never runs on after a prompt such as "Command: ".
  void PrintLines(const std::string& text);
  // At a terminal: prints the command prompt unless a prompt is showing,
  // for the user to type after.
  void PromptForInput();
  // At a terminal: the user's line is on the screen already (the terminal
  // echoed it after the prompt), so the command line's echo of the prompt
  // and a line typed at the command line (not a step) is not printed again.
  void TypedAtTerminal(const std::string& line, bool typedAtCommandLine);

 private:
  void Write(const std::string& text);

  bool m_quiet;
  // The line the user typed at a terminal, until its echo is skipped.
  std::optional<std::string> m_typed;
  std::size_t m_printed = 0;
  bool m_atLineStart = true;
};

// Reads the DXF file and opens it as the current document; unless quiet,
// announces it as "Opened FILE (VERSION, N objects)". Failure: false, the
// reason on standard error.
bool OpenDrawing(const std::string& path, CommandLineEcho& echo, bool quiet = false);
// Loads or unloads a module through the dynamic linker. Failure: false, the
// reason on standard error.
bool LoadModule(const std::string& path, CommandLineEcho& echo);
bool UnloadModule(const std::string& path, CommandLineEcho& echo);

// The module built for the emulated release, in the modules folder beside
// the program's own: build/<preset>/modules/Vistamere.16.arx for
// build/<preset>/bin/cadhost. Empty when the program's path is unknown.
std::string DefaultModulePath();

}  // namespace cadhost
