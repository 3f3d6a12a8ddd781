// The host's own commands, registered while the host runs.
#pragma once

namespace standin::internal {

// Adds the host's commands to the command table (ZOOM, PAN and the
// editor's SELECT, ERASE, ARXLOAD and ARXUNLOAD, in kHostCommandGroup), and
// removes them again.
void register_host_commands();
void unregister_host_commands();

}  // namespace standin::internal
