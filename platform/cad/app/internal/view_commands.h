// The host's own commands, registered while the host runs.
#pragma once

namespace standin::internal {

// The command group of the host's own commands.
inline constexpr const char* kHostCommandGroup = "ACAD_MAIN";

// Adds the host's commands to the command table (ZOOM, PAN and the
// editor's), and removes them again.
void register_host_commands();
void unregister_host_commands();

}  // namespace standin::internal
