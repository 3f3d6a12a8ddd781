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

// The innermost running command had a prompt cancelled.
void mark_command_cancelled();
bool is_command_running();
// The flags of the innermost running command; 0 at the command prompt.
int running_command_flags();

}  // namespace standin::internal
