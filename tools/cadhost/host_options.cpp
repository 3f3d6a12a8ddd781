// The host program's command line.
#include "host_options.h"

#include <cstring>

namespace cadhost {

const char* const kUsage =
    "usage: cadhost [options] [drawing.dxf ...]\n"
    "       cadhost [--profile DIR] [--arxload FILE] --inspect drawing.dxf\n"
    "  --version 2000|2000i|2002|2004|2005|2006   host release to emulate (default 2006)\n"
    "  --lt                 emulate the LT product\n"
    "  --language 1033|2052 user-interface language (default 1033)\n"
    "  --profile DIR        the host profile folder (registry hives)\n"
    "  --arxload FILE       load a module after the drawings are open (repeatable)\n"
    "  --standard-user      run as a user without administrator rights (HKEY_LOCAL_MACHINE read-only)\n"
    "  --script FILE        run a host script (see README); without one, lines are read from standard input\n"
    "  --inspect FILE       describe every top-level entity of the drawing, one JSON line each\n"
    "  --pictures DIR       with --inspect: a picture of the popup over the drawing per entity, in DIR\n"
    "  --display            show the host's main window on the X11 desktop ($DISPLAY) and take its input\n"
    "  --help               this text\n";

namespace {

struct VersionName {
  const char* name;
  standin::HostVersion version;
};

constexpr VersionName kVersions[] = {
    {"2000", standin::HostVersion::k2000}, {"2000i", standin::HostVersion::k2000i},
    {"2002", standin::HostVersion::k2002}, {"2004", standin::HostVersion::k2004},
    {"2005", standin::HostVersion::k2005}, {"2006", standin::HostVersion::k2006},
};

}  // namespace

bool ParseHostOptions(int argc, char** argv, HostOptions& options, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&](const char* what) -> const char* {
      if (i + 1 >= argc) {
        error = arg + " needs " + what;
        return nullptr;
      }
      return argv[++i];
    };
    if (arg == "--help" || arg == "-h") {
      options.showHelp = true;
    } else if (arg == "--standard-user") {
      options.standardUser = true;
    } else if (arg == "--lt") {
      options.profile.product = standin::HostProduct::kAutoCADLT;
    } else if (arg == "--version") {
      const char* v = value("a release year");
      if (v == nullptr) return false;
      bool known = false;
      for (const VersionName& entry : kVersions) {
        if (std::strcmp(entry.name, v) == 0) {
          options.profile.version = entry.version;
          known = true;
        }
      }
      if (!known) {
        error = std::string("unknown host version \"") + v + "\"";
        return false;
      }
    } else if (arg == "--language") {
      const char* v = value("1033 or 2052");
      if (v == nullptr) return false;
      if (std::strcmp(v, "1033") == 0) {
        options.language = 1033;
      } else if (std::strcmp(v, "2052") == 0) {
        options.language = 2052;
      } else {
        error = std::string("unsupported language \"") + v + "\" (1033 or 2052)";
        return false;
      }
    } else if (arg == "--profile") {
      const char* v = value("a folder");
      if (v == nullptr) return false;
      options.profileDirectory = v;
    } else if (arg == "--arxload") {
      const char* v = value("a module file");
      if (v == nullptr) return false;
      options.modules.push_back(v);
    } else if (arg == "--script") {
      const char* v = value("a script file");
      if (v == nullptr) return false;
      options.script = v;
    } else if (arg == "--pictures") {
      const char* v = value("a folder");
      if (v == nullptr) return false;
      options.pictures = v;
    } else if (arg == "--display") {
      options.display = true;
    } else if (arg == "--inspect") {
      const char* v = value("a drawing file");
      if (v == nullptr) return false;
      options.inspect = v;
    } else if (!arg.empty() && arg[0] == '-') {
      error = "unknown option " + arg;
      return false;
    } else {
      options.drawings.push_back(arg);
    }
  }
  if (!options.inspect.empty() && (!options.drawings.empty() || !options.script.empty())) {
    error = "--inspect takes its one drawing, and no other drawing or script";
    return false;
  }
  if (!options.pictures.empty() && options.inspect.empty()) {
    error = "--pictures goes with --inspect";
    return false;
  }
  if (options.display && !options.inspect.empty()) {
    error = "--display shows the interactive host, not --inspect";
    return false;
  }
  return true;
}

}  // namespace cadhost
