// The host's command line as far as output goes: acutPrintf writes to it
// and acedPostCommandPrompt re-issues the prompt. Everything written is
// recorded so that tests and scripts see what a user would read.
//
//   acutPrintf("\nVolume: %.4f", v);
//   standin::commandLineText();     // "\nVolume: 1.0000"
#pragma once

#include <string>

#include "cad/base/ac_char.h"

// printf to the command line. Returns the number of characters written, or
// -1 (nothing written) for a null format. The text is recorded as written;
// the host's own prompt is not part of it.
int acutPrintf(const ACHAR* format, ...) __attribute__((format(printf, 1, 2)));
// Re-issues the current command prompt ("Command: " when idle) on a fresh
// line; recorded as "\nCommand: ". Returns RTNORM.
int acedPostCommandPrompt();

namespace standin {

// Everything written to the command line since the last clear.
const std::string& commandLineText();
void clearCommandLine();
// The prompt acedPostCommandPrompt shows ("Command: " by default); the
// command stack sets it while a command prompts.
void setCommandPrompt(const char* prompt);

}  // namespace standin
