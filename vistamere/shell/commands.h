// The functions of the module's commands. Each is a command entry point:
// nothing it meets leaves it as an exception.
#pragma once

namespace vistamere {

// VistamereStart: does nothing. It exists so that typing its name makes the
// host load the module on demand.
void VistamereStartCommand() noexcept;
// Peek: hides the popup, picks and describes the object under the cursor
// at once and shows the popup there, also inside another command.
void PeekCommand() noexcept;
// -Vistamere: the command-line options.
void OptionsCommand() noexcept;
// Vistamere: the settings.
void SettingsCommand() noexcept;

}  // namespace vistamere
