// The -Vistamere command: the settings changed from the host's command line,
// one keyword prompt and, for some keywords, one sub-prompt.
//
//   Command: -Vistamere
//   Vistamere options [Autostart/Icon/Preserve/Font/Timer/Nested/Enable/<Disable>]: T
//   Enter a new timer interval (in milliseconds) <500>: 750
//
// Enter at the first prompt switches the popup on or off; each run makes at
// most one change.
#pragma once

namespace vistamere {

class VistamereApp;

// Runs the command's prompts and applies the answer through app's setters.
// A cancelled or failed prompt ends it without a change. The module's own
// resources are current throughout.
void RunOptionsCommand(VistamereApp& app);

}  // namespace vistamere
