// The host's own editing commands: SELECT and ERASE, with the host's
// "Select objects: " prompt.
//
// Status: the prompt takes picks (a click into the current view, a point
// typed in the current UCS), P for the 'Previous' set and Enter; windows,
// fences, Last, All, Remove and the other selection options are not
// implemented and are refused as invalid selections.
#pragma once

namespace standin {

// The command group of the host's own commands.
inline constexpr const char* kHostCommandGroup = "ACAD_MAIN";

// Adds SELECT and ERASE to the command table in kHostCommandGroup. Both
// take the pickfirst set when there is one (ACRX_CMD_USEPICKSET).
void addHostEditCommands();

}  // namespace standin
