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
//
// AutoLISP at the "Command: " prompt: text that starts with "(" runs to the
// parenthesis that closes it (spaces, line feeds and parentheses inside
// strings included; a line feed inside shows the host's "(_> " prompt) and
// then to the next space or line feed; text that starts with "!" is one
// word. Both go to the AutoLISP evaluator. A transparent command (its name
// typed with "'" at a prompt inside another command) runs there, with its
// prompts shown after ">>", and the prompt it interrupted is issued again.
//
// Status: AutoLISP typed at a prompt inside a command is not evaluated; it
// is the answer's text, as any other.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "cad/base/ac_char.h"
#include "win32/win32_types.h"

// A command's function, as the host's command stack takes it.
using AcRxFunctionPtr = void (*)();
// A command's shortcut-menu context; the stand-in keeps it and shows no
// menu.
class AcEdUIContext;

// Command flags (CommandDefinition::flags), as the host's command stack
// takes them.
#define ACRX_CMD_MODAL 0x00000000
// The command also runs inside another command's prompt, typed with "'".
#define ACRX_CMD_TRANSPARENT 0x00000001
// The command works on the pickfirst set: its "Select objects" prompt takes
// that set, when there is one and PICKFIRST is 1, without asking.
#define ACRX_CMD_USEPICKSET 0x00000002
#define ACRX_CMD_REDRAW 0x00000004
#define ACRX_CMD_NOPERSPECTIVE 0x00000008
#define ACRX_CMD_NOMULTIPLE 0x00000010
#define ACRX_CMD_NOTILEMODE 0x00000020
#define ACRX_CMD_NOPAPERSPACE 0x00000040
#define ACRX_CMD_NOOEM 0x00000100
#define ACRX_CMD_UNDEFINED 0x00000200
#define ACRX_CMD_INPROGRESS 0x00000400
#define ACRX_CMD_DEFUN 0x00000800
#define ACRX_CMD_NONEWSTACK 0x00010000
#define ACRX_CMD_NOINTERNALLOCK 0x00020000
#define ACRX_CMD_DOCREADLOCK 0x00080000
#define ACRX_CMD_DOCEXCLUSIVELOCK 0x00100000
#define ACRX_CMD_SESSION 0x00200000
#define ACRX_CMD_INTERRUPTIBLE 0x00400000
#define ACRX_CMD_NOHISTORY 0x00800000

// Queues expr, an AutoLISP expression, to be evaluated as if typed at the
// "Command: " prompt once the host is idle again (after the command or
// evaluation running now has ended, before input typed ahead). RTNORM;
// RTERROR for nullptr.
int ads_queueexpr(const ACHAR* expr);

namespace standin {

// ---------------------------------------------------------------- input

// Appends text to the input queue, exactly as given, and tells the
// command-line window that input waits (one posted message until the window
// has handled it).
void queueCommandInput(std::string_view text);
// As queueCommandInput, for text that reaches the command line once the
// host is idle (sendStringToExecute, ads_queueexpr): while a command runs,
// a prompt waits or AutoLISP is evaluated, the text waits and then goes to
// the front of the queue, ahead of input typed meanwhile; when the host is
// idle it is queued at once. echo false: the text is not echoed after the
// prompts that read it (the command line shows only what it causes).
void queueIdleCommandInput(std::string_view text, bool echo);
// Everything queued and not yet read, oldest first (text waiting for the
// host to be idle not included).
const std::string& pendingCommandInput();
// Returns what is queued and empties the queue.
std::string takeCommandInput();
// Empties the queue and the text waiting for the host to be idle.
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

// What evaluates AutoLISP typed at the command prompt: given the whole
// input ("(setq a 1)", "!a"), it prints what the host prints and returns
// false for an error. The default is the AutoLISP interpreter
// (standin::evaluateLispInput). Returns the evaluator replaced; nullptr
// restores the default.
using LispInputEvaluator = bool (*)(const std::string& text);
LispInputEvaluator setLispInputEvaluator(LispInputEvaluator evaluator);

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
  // What a module registered with the command stack, kept for it.
  AcRxFunctionPtr functionAddress = nullptr;
  int functionCode = -1;
  AcEdUIContext* uiContext = nullptr;
  HINSTANCE resourceHandle = nullptr;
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
// How many commands the table holds, the host's own included (for tests
// that check a module leaves none behind).
std::size_t commandCount();

// Runs the command named as typed at the command prompt ("_zoom", "-pan",
// "'_-Vistamere"): the editor reactors hear commandWillStart, then
// commandEnded, commandCancelled (a prompt was cancelled) or commandFailed
// (the function threw; nothing else escapes). Writes nothing; false for a
// name that names no command (unknownCommand is not fired here).
bool runCommand(const char* typedName);
// The global name, in capitals, of the innermost command running now;
// nullptr at the command prompt.
const char* activeCommandName();

}  // namespace standin
