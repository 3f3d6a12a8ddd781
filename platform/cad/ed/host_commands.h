// The host's own editing and module commands: SELECT and ERASE, with the
// host's "Select objects: " prompt, and ARXLOAD and ARXUNLOAD.
//
// Status: the prompt takes picks (a click into the current view, a point
// typed in the current UCS), P for the 'Previous' set and Enter; windows,
// fences, Last, All, Remove and the other selection options are not
// implemented and are refused as invalid selections. ARXLOAD and ARXUNLOAD
// ask for the file on the command line, as the host does when FILEDIA is 0:
// the file dialog is not shown.
#pragma once

namespace standin {

// The command group of the host's own commands.
inline constexpr const char* kHostCommandGroup = "ACAD_MAIN";

// The prompts of ARXLOAD and ARXUNLOAD. The answer is the file (quotes
// around it are dropped): a path, or for ARXUNLOAD also the file name of a
// loaded module, ".arx" optional. Failures print the dynamic linker's
// "Unable to load NAME: reason" or "Unable to unload NAME: reason"; a
// module loaded already prints "NAME is already loaded.", an unload that
// succeeds "NAME successfully unloaded.".
inline constexpr const char* kArxLoadPrompt = "Enter ARX/DBX file name to load: ";
inline constexpr const char* kArxUnloadPrompt = "Enter ARX/DBX file name to unload: ";

// Adds SELECT and ERASE to the command table in kHostCommandGroup. Both
// take the pickfirst set when there is one (ACRX_CMD_USEPICKSET).
void addHostEditCommands();
// Adds ARXLOAD and ARXUNLOAD to the command table in kHostCommandGroup.
void addHostModuleCommands();

}  // namespace standin
