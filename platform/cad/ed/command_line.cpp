// The command line's recorded output.
#include "cad/ed/command_line.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "cad/base/ads_types.h"

namespace {
std::string& recorded() {
  static auto* text = new std::string();
  return *text;
}
std::string& prompt() {
  static auto* text = new std::string("Command: ");
  return *text;
}
}  // namespace

int acutPrintf(const ACHAR* format, ...) {
  if (format == nullptr) return -1;
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  const int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (n < 0) {
    va_end(args);
    return -1;
  }
  std::vector<char> buffer(static_cast<std::size_t>(n) + 1);
  std::vsnprintf(buffer.data(), buffer.size(), format, args);
  va_end(args);
  recorded().append(buffer.data(), static_cast<std::size_t>(n));
  return n;
}

int acedPostCommandPrompt() {
  recorded() += "\n" + prompt();
  return RTNORM;
}

const std::string& standin::commandLineText() { return recorded(); }
void standin::clearCommandLine() { recorded().clear(); }
void standin::setCommandPrompt(const char* text) { prompt() = text != nullptr ? text : ""; }
