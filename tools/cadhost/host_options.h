// The host program's command line.
#pragma once

#include <string>
#include <vector>

#include "cad/rx/host_profile.h"

namespace cadhost {

struct HostOptions {
  standin::HostProfile profile;
  unsigned short language = 1033;
  std::string profileDirectory;
  // A user without administrator rights: HKEY_LOCAL_MACHINE is read-only.
  bool standardUser = false;
  std::vector<std::string> modules;
  std::vector<std::string> drawings;
  // Empty: the lines come from standard input.
  std::string script;
  // The drawing --inspect describes; empty for the interactive host.
  std::string inspect;
  // --pictures: the folder --inspect writes a picture per entity into.
  std::string pictures;
  // --display: the main window shown in a window on the X11 desktop.
  bool display = false;
  bool showHelp = false;
};

// Parses argv. Success: true. Failure: false and a message for the user in
// error (an unknown option, a missing or bad value).
bool ParseHostOptions(int argc, char** argv, HostOptions& options, std::string& error);

extern const char* const kUsage;

}  // namespace cadhost
