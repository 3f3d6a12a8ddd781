// The input queue as the command processor and the prompts read it.
#pragma once

#include <optional>
#include <string>

#include "win32/message.h"

namespace standin::internal {

struct InputToken {
  enum class Kind { kLine, kCancel };
  Kind kind = Kind::kLine;
  // The line without its terminator.
  std::string text;
  // False for text queued without echo (sendStringToExecute): the prompt
  // that reads it does not write it after itself.
  bool echo = true;
};

// Takes the next whole answer from the queue: a line ended by a line feed,
// a carriage return or (when spaceEnds) a space, or a cancel (ESC or ^C,
// with the unfinished text before it). nullopt, queue untouched, while the
// text has no terminator yet.
std::optional<InputToken> take_input_token(bool spaceEnds);
// Tells the command-line window that input waits, unless it has been told
// already and has not handled it yet; without a window, tells a waiting
// prompt through a thread message.
void notify_input_waiting();
bool has_input_window();
// True for the thread message that tells a waiting prompt of input when no
// command-line window is set.
bool take_input_notification(const MSG& msg);
// Once the host is idle, moves the text that waited for that to the front
// of the queue and tells of it; does nothing while the host is busy.
void flush_idle_input();

// The innermost running command had a prompt cancelled.
void mark_command_cancelled();
bool is_command_running();
// The flags of the innermost running command; 0 at the command prompt.
int running_command_flags();

// A name typed with "'" at a prompt: runs the command transparently when
// it is ACRX_CMD_TRANSPARENT, and says "Resuming NAME command." for the
// command it interrupted; the host's message for an unknown command or one
// that may not run transparently. The caller issues its prompt again.
void run_transparent_command(const std::string& typed);
// What goes before a prompt: ">>" while a transparent command prompts
// inside another command, "" otherwise.
const char* prompt_prefix();

}  // namespace standin::internal
