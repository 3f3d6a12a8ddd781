// cadhost: the stand-in CAD host program. Opens DXF drawings as documents,
// loads modules through the dynamic linker, runs a host script and prints
// the command line as a user would read it.
#include <cstdio>
#include <memory>
#include <string>

#include "cad/app/command_input.h"
#include "cad/app/host_application.h"
#include "cad/app/host_document.h"
#include "cad/db/database.h"
#include "cad/dxf/dxf_reader.h"
#include "cad/ed/command_line.h"
#include "cad/rx/dynamic_linker.h"
#include "cad/rx/rx_dictionary.h"
#include "cad/rx/host_profile.h"
#include "host_options.h"
#include "host_script.h"
#include "win32/clock.h"
#include "win32/locale.h"
#include "win32/message.h"
#include "win32/registry.h"

namespace {

// Prints what the command line received since the last call.
class CommandLineEcho {
 public:
  // Reads the whole command line text each time and prints only what lies beyond m_printed. If 40
  // characters were printed and the text now has 55, the last 15 go out.
  void Flush() {
    const std::string text = standin::commandLineText();
    if (text.size() > m_printed) std::fputs(text.c_str() + m_printed, stdout);
    // Set even when nothing was printed, so a text that has become shorter moves the mark back
    // with it.
    m_printed = text.size();
    std::fflush(stdout);
  }

 private:
  std::size_t m_printed = 0;
};

bool OpenDrawing(const std::string& path, CommandLineEcho& echo) {
  std::unique_ptr<AcDbDatabase> db;
  standin::DxfReadError error;
  standin::DxfFileInfo info;
  if (standin::readDxfFile(path.c_str(), db, &error, {}, &info) != Acad::eOk) {
    std::fprintf(stderr, "cadhost: %s\n", error.message().c_str());
    return false;
  }
  // Counted before the database is moved into the document, since db is empty afterwards.
  const std::size_t objects = db->numObjects();
  if (standin::openDocument(std::move(db), path.c_str()) == nullptr) {
    std::fprintf(stderr, "cadhost: %s: the document could not be opened\n", path.c_str());
    return false;
  }
  std::printf("Opened %s (%s, %zu objects", path.c_str(), info.version.c_str(), objects);
  if (info.skippedRecords != 0) std::printf(", %zu unknown records skipped", info.skippedRecords);
  std::printf(")\n");
  echo.Flush();
  return true;
}

bool LoadModule(const std::string& path, CommandLineEcho& echo) {
  const bool loaded = acrxLoadModule(path.c_str(), true);
  // Flushed before the result is looked at, so what the module wrote to the command line is shown
  // even when loading fails, and ahead of the error message.
  echo.Flush();
  if (!loaded) std::fprintf(stderr, "cadhost: %s could not be loaded\n", path.c_str());
  return loaded;
}

bool UnloadModule(const std::string& path, CommandLineEcho& echo) {
  const bool unloaded = acrxUnloadModule(path.c_str());
  echo.Flush();
  if (!unloaded) std::fprintf(stderr, "cadhost: %s could not be unloaded\n", path.c_str());
  return unloaded;
}

}  // namespace

int main(int argc, char** argv) {
  cadhost::HostOptions options;
  std::string error;
  if (!cadhost::ParseHostOptions(argc, argv, options, error)) {
    std::fprintf(stderr, "cadhost: %s\n%s", error.c_str(), cadhost::kUsage);
    // Bad arguments end with 2, so a caller can tell them from a failure while working, which ends
    // with 1.
    return 2;
  }
  if (options.showHelp) {
    std::fputs(cadhost::kUsage, stdout);
    return 0;
  }
  // Language and registry profile are set before startHost, so they are in place while the host
  // starts.
  standin::SetUiLanguage(options.language);
  if (!options.profileDirectory.empty())
    standin::SetRegistryProfile(options.profileDirectory.c_str(), standin::RegistryUser::kStandard);
  if (!standin::startHost(options.profile)) {
    std::fprintf(stderr, "cadhost: the host could not start\n");
    return 1;
  }
  std::printf("%s %s\n", standin::hostProductName(), standin::hostAcadVer());

  // A single echo serves drawings, modules and script steps. It remembers how far the text was
  // printed, so a second one would print everything again.
  CommandLineEcho echo;
  // A drawing or module that fails is recorded here and the loops carry on, so the user sees every
  // failure in one run.
  int status = 0;
  for (const std::string& drawing : options.drawings)
    if (!OpenDrawing(drawing, echo)) status = 1;
  for (const std::string& module : options.modules)
    if (!LoadModule(module, echo)) status = 1;

  // The script is skipped after a failure above, because its steps may rely on those drawings and
  // modules.
  if (status == 0 && !options.script.empty()) {
    cadhost::ScriptActions actions;
    actions.open = [&](const std::string& path) { return OpenDrawing(path, echo); };
    actions.arxload = [&](const std::string& path) { return LoadModule(path, echo); };
    actions.arxunload = [&](const std::string& path) { return UnloadModule(path, echo); };
    actions.wait = [&](unsigned ms) {
      // Moving the virtual clock can make the host write to the command line, so the echo is
      // flushed straight after it.
      standin::AdvanceClock(ms);
      echo.Flush();
    };
    actions.type = [&](const std::string& line) {
      // Trimming removed the line end, so the newline is added again to act as the Enter key.
      standin::queueCommandInput((line + "\n").c_str());
      // Queued input is handled only when messages are run; doing that here completes the step
      // before the script's next line.
      standin::RunPendingMessages();
      echo.Flush();
    };
    if (!cadhost::RunHostScript(options.script, actions, error)) {
      std::fprintf(stderr, "cadhost: %s\n", error.c_str());
      status = 1;
    }
  }

  // Modules leave before the host's windows and documents go, as on exit.
  acrxDynamicLinker->unloadAllOnExit();
  // Shows what modules wrote while unloading, before stopHost takes the host down.
  echo.Flush();
  standin::stopHost();
  return status;
}
