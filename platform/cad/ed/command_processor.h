// The command processor: the command line's input queue, the table of
// commands, and the running of what is typed at the "Command: " prompt.
//
//   standin::queueCommandInput("ZOOM E\n");   // posts to the command-line window
//   standin::RunPendingMessages();            // "\nCommand: ZOOM" ... "\nCommand: "
//
// Input is text: a command name or an answer ends at a line feed (or a
// carriage return) and, except where a prompt takes text with spaces, at a
// space, as Enter and the space bar do at the host's command line. An ESC
// character (or ^C) cancels whatever waits for input and drops the text
// typed before it. At the "Command: " prompt each name is echoed after the
// prompt and its command runs; then the prompt is issued again. A prompt
// inside a command reads the same queue (see prompts.h).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "win32/win32_types.h"

// Command flags (CommandDefinition::flags), as the host's command stack
// takes them.
#define ACRX_CMD_MODAL 0x00000000
#define ACRX_CMD_TRANSPARENT 0x00000001
// The command works on the pickfirst set: its "Select objects" prompt takes
// that set, when there is one and PICKFIRST is 1, without asking.
#define ACRX_CMD_USEPICKSET 0x00000002
#define ACRX_CMD_REDRAW 0x00000004

namespace standin {

// ---------------------------------------------------------------- input

// Appends text to the input queue, exactly as given, and tells the
// command-line window that input waits (one posted message until the window
// has handled it).
void queueCommandInput(std::string_view text);
// Everything queued and not yet read, oldest first.
const std::string& pendingCommandInput();
// Returns what is queued and empties the queue.
std::string takeCommandInput();
void clearCommandInput();

// The window told when input arrives: message is posted to it. nullptr
// tells no window; a prompt that waits then still sees the input, through
// a thread message.
void setCommandInputWindow(HWND hwnd, UINT message);
// Reads and runs what is queued, as long as whole names are there; text
// without its terminator stays queued. The command-line window calls it
// when told. While a command or a prompt is active it does nothing: they
// read the queue themselves.
void runCommandInput();

// ---------------------------------------------------------------- commands

struct CommandDefinition {
  std::string group;
  // The language-independent name ("_ZOOM" reaches it) and the name in the
  // host's language; the local name defaults to the global one.
  std::string globalName;
  std::string localName;
  int flags = 0;
  std::function<void()> function;
  // The host's own commands also answer to their name with a "-" in front.
  bool acceptsDashPrefix = false;
};

// Adds a command to the table. Names compare without regard to case; a
// later group takes precedence over an earlier one for the same name.
// false (nothing added) for an empty global name, no function, or a global
// name the group has already.
bool addCommand(CommandDefinition definition);
// Removes the group's command (by global name); false when there is none.
bool removeCommand(const char* group, const char* globalName);
// Removes every command of the group; returns how many there were.
int removeCommandGroup(const char* group);
// Whether a command of that name (as typed, with its prefixes) exists.
bool hasCommand(const char* typedName);

// Runs the command named as typed at the command prompt ("_zoom", "-pan",
// "'_-Vistamere"): the editor reactors hear commandWillStart, then
// commandEnded, commandCancelled (a prompt was cancelled) or commandFailed
// (the function threw). Writes nothing; false for a name that names no
// command (unknownCommand is not fired here).
bool runCommand(const char* typedName);
// The global name, in capitals, of the innermost command running now;
// nullptr at the command prompt.
const char* activeCommandName();

}  // namespace standin
