// Host scripts.
#include "host_script.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>

namespace cadhost {

namespace {

std::string Trim(const std::string& text) {
  const auto begin = text.find_first_not_of(" \t\r");
  if (begin == std::string::npos) return "";
  const auto end = text.find_last_not_of(" \t\r");
  return text.substr(begin, end - begin + 1);
}

}  // namespace

bool RunHostScript(const std::string& path, const ScriptActions& actions, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = path + ": cannot be read";
    return false;
  }
  std::string line;
  for (unsigned number = 1; std::getline(in, line); ++number) {
    const std::string where = path + ":" + std::to_string(number) + ": ";
    const std::string step = Trim(line);
    if (step.empty() || step[0] == ';') continue;
    if (step[0] != '#') {
      actions.type(step);
      continue;
    }
    const auto space = step.find(' ');
    const std::string directive = step.substr(0, space);
    const std::string argument = space == std::string::npos ? "" : Trim(step.substr(space));
    if (directive == "#wait") {
      char* end = nullptr;
      errno = 0;
      const unsigned long ms = std::strtoul(argument.c_str(), &end, 10);
      if (argument.empty() || *end != '\0' || errno != 0 || ms > 86400000UL) {
        error = where + "expected milliseconds after #wait, found \"" + argument + "\"";
        return false;
      }
      actions.wait(static_cast<unsigned>(ms));
    } else if (directive == "#open" || directive == "#arxload" || directive == "#arxunload") {
      if (argument.empty()) {
        error = where + "expected a file after " + directive;
        return false;
      }
      const bool done = directive == "#open"      ? actions.open(argument)
                        : directive == "#arxload" ? actions.arxload(argument)
                                                  : actions.arxunload(argument);
      if (!done) {
        error = where + directive + " " + argument + " failed";
        return false;
      }
    } else {
      error = where + "unknown directive " + directive;
      return false;
    }
  }
  return true;
}

}  // namespace cadhost
