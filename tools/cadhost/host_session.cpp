// Opening drawings, loading modules and echoing the command line.
#include "host_session.h"

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "cad/app/host_document.h"
#include "cad/db/database.h"
#include "cad/dxf/dxf_reader.h"
#include "cad/ed/command_line.h"
#include "cad/ed/editor.h"
#include "cad/rx/dynamic_linker.h"
#include "cad/rx/host_profile.h"

namespace cadhost {

void CommandLineEcho::Flush() {
  const std::string& text = standin::commandLineText();
  if (text.size() < m_printed) m_printed = 0;  // The command line was cleared.
  if (text.size() > m_printed) {
    std::string added = text.substr(m_printed);
    if (m_typed) {
      // The host echoes the line after its prompt, or after the prompt it
      // had shown already.
      const std::string line = *m_typed;
      for (const std::string& echo : {"\nCommand: " + line + "\n", "Command: " + line + "\n", "\n" + line + "\n", line + "\n"}) {
        if (added.starts_with(echo)) {
          added.erase(0, echo.size());
          break;
        }
      }
      m_typed.reset();
    }
    Write(added);
  }
  m_printed = text.size();
}

void CommandLineEcho::PromptForInput() {
  Flush();
  const std::string& text = standin::commandLineText();
  if (!m_atLineStart && text.ends_with(": ")) return;  // the host's prompt is showing
  if (!acedAcadInQuiescentState() && text.ends_with(": ")) {
    // A step the user typed ended the screen's line after the prompt.
    const std::size_t start = text.rfind('\n');
    Write(text.substr(start == std::string::npos ? 0 : start + 1));
    return;
  }
  PrintLines("Command: ");
}

void CommandLineEcho::TypedAtTerminal(const std::string& line, bool typedAtCommandLine) {
  m_atLineStart = true;
  if (typedAtCommandLine) m_typed = line;
}

void CommandLineEcho::PrintLines(const std::string& text) {
  Flush();
  if (!m_atLineStart) Write("\n");
  Write(text);
}

void CommandLineEcho::Write(const std::string& text) {
  if (m_quiet || text.empty()) return;
  std::fputs(text.c_str(), stdout);
  std::fflush(stdout);
  m_atLineStart = text.back() == '\n';
}

bool OpenDrawing(const std::string& path, CommandLineEcho& echo, bool quiet) {
  std::unique_ptr<AcDbDatabase> db;
  standin::DxfReadError error;
  standin::DxfFileInfo info;
  if (standin::readDxfFile(path.c_str(), db, &error, {}, &info) != Acad::eOk) {
    std::fprintf(stderr, "cadhost: %s\n", error.message().c_str());
    return false;
  }
  const std::size_t objects = db->numObjects();
  if (standin::openDocument(std::move(db), path.c_str()) == nullptr) {
    std::fprintf(stderr, "cadhost: %s: the document could not be opened\n", path.c_str());
    return false;
  }
  if (!quiet) {
    std::string line = "Opened " + path + " (" + info.version + (info.binary ? " binary" : "") + ", " +
                       std::to_string(objects) + " objects";
    if (info.skippedRecords != 0)
      line += ", " + std::to_string(info.skippedRecords) + " unknown records skipped";
    if (!info.skippedEntities.empty())
      line += ", " + std::to_string(info.skippedEntities.size()) + " invalid entities skipped: " +
              standin::countSkippedEntities(info.skippedEntities);
    echo.PrintLines(line + ")\n");
  }
  echo.Flush();
  // What was left out is said even in quiet runs: standard error is not
  // the inspection's output.
  for (const standin::DxfSkippedEntity& skipped : info.skippedEntities)
    std::fprintf(stderr, "cadhost: warning: %s\n", skipped.message().c_str());
  return true;
}

bool LoadModule(const std::string& path, CommandLineEcho& echo) {
  const bool loaded = acrxLoadModule(path.c_str(), true);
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

std::string DefaultModulePath() {
  char self[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) return {};
  const std::filesystem::path program(std::string(self, static_cast<std::size_t>(length)));
  const std::string file = "Vistamere." + std::to_string(standin::hostRelease()) + ".arx";
  return (program.parent_path().parent_path() / "modules" / file).string();
}

}  // namespace cadhost
