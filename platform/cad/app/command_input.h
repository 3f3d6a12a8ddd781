// The host's command-line input: text that reaches the command line as if
// the user had typed it (WM_COPYDATA to the main window, scripts, tests),
// queued until the command processor or a prompt reads it (the queue itself
// is the command processor's, see cad/ed/command_processor.h).
//
//   SendMessageA(adsw_acadMainWnd(), WM_COPYDATA, 0, (LPARAM)&data);  // dwData 1, "LINE\n"
//   standin::pendingCommandInput();    // "LINE\n", until the message loop runs it
//   standin::RunPendingMessages();     // "\nCommand: LINE" ...
#pragma once

#include "cad/ed/command_processor.h"
#include "win32/win32_types.h"

struct COPYDATASTRUCT;

namespace standin {

// The dwData that marks a WM_COPYDATA block as command-line input.
inline constexpr ULONG_PTR kCopyDataCommandInput = 1;

// The main window's WM_COPYDATA: a block with dwData 1 whose bytes hold a
// zero within cbData is queued up to that zero, and the result is 1. Any
// other block (no block, another dwData, cbData 0, lpData null, no zero
// within cbData) is refused with 0 and nothing is queued; no byte at or
// beyond cbData is read.
LRESULT acceptCopyData(const COPYDATASTRUCT* data);

}  // namespace standin
