// The host's command-line input: text that reaches the command line as if
// the user had typed it (WM_COPYDATA to the main window, scripts, tests),
// queued until the command stack reads it.
//
//   SendMessageA(adsw_acadMainWnd(), WM_COPYDATA, 0, (LPARAM)&data);  // dwData 1, "LINE\n"
//   standin::pendingCommandInput();    // "LINE\n"
//   standin::takeCommandInput();       // "LINE\n", and the queue is empty again
#pragma once

#include <string>
#include <string_view>

#include "win32/win32_types.h"

struct COPYDATASTRUCT;

namespace standin {

// The dwData that marks a WM_COPYDATA block as command-line input.
inline constexpr ULONG_PTR kCopyDataCommandInput = 1;

// Appends text to the input queue, exactly as given (a line feed ends a
// command name or an answer, as Enter does).
void queueCommandInput(std::string_view text);
// Everything queued and not yet taken, oldest first.
const std::string& pendingCommandInput();
// Returns what is queued and empties the queue.
std::string takeCommandInput();
void clearCommandInput();

// The main window's WM_COPYDATA: a block with dwData 1 whose bytes hold a
// zero within cbData is queued up to that zero, and the result is 1. Any
// other block (no block, another dwData, cbData 0, lpData null, no zero
// within cbData) is refused with 0 and nothing is queued; no byte at or
// beyond cbData is read.
LRESULT acceptCopyData(const COPYDATASTRUCT* data);

}  // namespace standin
