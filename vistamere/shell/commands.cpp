// The module's commands: each hands over to the application object.
#include "shell/commands.h"

#include "core/options_command.h"
#include "core/vistamere_app.h"

namespace vistamere {

void VistamereStartCommand() noexcept {}

void PeekCommand() noexcept {
  try {
    App().Peek();
  } catch (...) {
    // The host's command line goes on without a popup.
  }
}

void OptionsCommand() noexcept {
  try {
    RunOptionsCommand(App());
  } catch (...) {
    // A change already made stays; nothing else is left half done.
  }
}

void SettingsCommand() noexcept {
  try {
    App().RunSettingsDialog();
  } catch (...) {
    // As for -Vistamere.
  }
}

}  // namespace vistamere
