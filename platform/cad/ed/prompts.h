// Prompts: what a command asks the user, and the one wait every prompt
// shares for a typed answer or a pick in the current view.
//
//   standin::PromptInput answer = standin::readPromptInput("Select objects: ", standin::kPromptTakesPicks);
//   switch (answer.kind) {
//     case standin::PromptInputKind::kLine: ...    // answer.text, echoed after the prompt
//     case standin::PromptInputKind::kPick: ...    // answer.point, WCS
//     case standin::PromptInputKind::kCancel: ...  // "*Cancel*" written; the command is cancelled
//   }
//
// The wait is a message loop of its own (GetMessageA, TranslateMessage,
// DispatchMessageA), so timers, hooks and windows keep running while the
// host waits. Typed answers come from the command-line input queue
// (command_processor.h); picks from a left click into the current
// document's view, which the view delivers with deliverPick.
#pragma once

#include <string>
#include <string_view>

#include "cad/ge/point3d.h"

namespace standin {

enum class PromptInputKind { kLine, kPick, kCancel };

struct PromptInput {
  PromptInputKind kind = PromptInputKind::kCancel;
  // kLine: the answer as typed, without its terminator ("" for Enter).
  std::string text;
  // kPick: the picked point in world coordinates.
  AcGePoint3d point;
};

enum PromptFlags : unsigned {
  // A click into the current view answers the prompt.
  kPromptTakesPicks = 1,
  // A space is part of the answer; only Enter ends it.
  kPromptTakesSpaces = 2,
};

// Writes prompt on a fresh line (it becomes the prompt acedPostCommandPrompt
// re-issues; ">>" goes before it while a transparent command prompts) and
// waits for an answer. A typed answer is echoed after the prompt, unless
// it was queued without echo; a pick is not. An answer that starts with
// "'" runs that transparent command and the prompt is written again,
// except where the prompt takes spaces: there it is text. The host is not
// quiescent while it waits.
// Cancelled: ESC typed, WM_QUIT retrieved (posted again for the outer
// loop), a wait that can never end (nothing queued, no timer, no idle
// handler to add input), or an hour of virtual time without an answer.
// "*Cancel*" is written then, and the running command ends cancelled.
PromptInput readPromptInput(const char* prompt, unsigned flags);

// Whether the innermost waiting prompt takes picks and has none yet.
bool isPickAwaited();
// Hands a picked point (world coordinates) to that prompt. false, nothing
// taken, when no prompt awaits a pick.
bool deliverPick(const AcGePoint3d& wcsPoint);

// Reads "x,y" or "x,y,z" (reals; z 0 when left out). false, point
// untouched, for anything else.
bool parsePointText(std::string_view text, AcGePoint3d& point);

// Asks for a point: a pick, or a typed point in the current UCS.
// RTNORM: wcsPoint holds the point in world coordinates.
// RTNONE: Enter alone. RTKWORD: text holds a typed answer that is not a
// point. RTCAN: cancelled. RTERROR: a typed point with no current drawing
// to convert it in. Outputs other than the one named stay untouched.
int promptForPoint(const char* prompt, AcGePoint3d& wcsPoint, std::string& text);

}  // namespace standin
