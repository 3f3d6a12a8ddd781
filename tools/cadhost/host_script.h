// Host scripts: what a user does, one step a line.
//
//   #open examples/site-plan.dxf     open a drawing and make it current
//   #arxload Vistamere.16.arx        load a module through the dynamic linker
//   #arxunload Vistamere.16.arx      unload it
//   #wait 600                        advance the virtual clock by 600 ms
//   ; a comment
//   anything else                    typed at the command line
#pragma once

#include <functional>
#include <string>

namespace cadhost {

struct ScriptActions {
  std::function<bool(const std::string& path)> open;
  std::function<bool(const std::string& path)> arxload;
  std::function<bool(const std::string& path)> arxunload;
  std::function<void(unsigned milliseconds)> wait;
  std::function<void(const std::string& line)> type;
};

// Runs the script file. Success: true. Failure: false with a message naming
// the file and line in error; the steps before it have run.
bool RunHostScript(const std::string& path, const ScriptActions& actions, std::string& error);

}  // namespace cadhost
