// Uninstall: the message box, the key removal and the module's own unload.
#include "shell/uninstall.h"

#include <cstdio>

#include "core/module_file.h"
#include "core/registry_key.h"
#include "core/vistamere_app.h"
#include "host/host_environment.h"
#include "host/host_release.h"
#include "host/module_strings.h"
#include "host/uninstall_platform.h"

namespace vistamere {

namespace {

constexpr UINT kConfirmationText = 11;
constexpr UINT kCaptionText = 3;

// Deletes path under root with everything below it and the parents this
// leaves empty; silent when the key is missing or may not be written.
void DeleteTree(const char* path, HKEY root) {
  RegistryKey key(path, root, KeyCreation::kCreateIfMissing, KeyAccess::kReadWrite);
  if (key.Handle() == nullptr) return;
  (void)DeleteKeyRecursive(key, EmptyParents::kDelete);
}

// The module held in memory by one more reference, given back on scope
// exit. The host's own reference outlives the command (the unload waits for
// it to return), so the release here never unmaps code still running.
class ModulePin {
 public:
  explicit ModulePin(const char* path) : m_module(path != nullptr ? LoadLibraryA(path) : nullptr) {}
  ~ModulePin() {
    if (m_module != nullptr) FreeLibrary(m_module);
  }
  ModulePin(const ModulePin&) = delete;
  ModulePin& operator=(const ModulePin&) = delete;

 private:
  HMODULE m_module;
};

}  // namespace

std::string LispStringLiteral(std::string_view text) {
  std::string literal = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      literal += '\\';
      literal += c;
    } else if (byte < 0x20 || byte == 0x7f) {
      char octal[8];
      std::snprintf(octal, sizeof octal, "\\%03o", byte);
      literal += octal;
    } else {
      literal += c;
    }
  }
  return literal + "\"";
}

std::string UnloadExpression(std::string_view path) {
  return "(progn (arxunload " + LispStringLiteral(path) + ")(princ)) ";
}

bool VistamereApp::Uninstall() {
  std::string message;
  std::string caption;
  {
    ModuleResourceScope resources;
    message = LoadModuleString(kConfirmationText);
    caption = LoadModuleString(kCaptionText);
  }
  if (MessageBoxA(adsw_acadMainWnd(), message.c_str(), caption.c_str(),
                  MB_YESNO | MB_ICONERROR | MB_DEFBUTTON2) != IDYES)
    return false;
  DeleteTree(kSettingsRootPath, HKEY_CURRENT_USER);
  DeleteTree(kSettingsRootPath, HKEY_LOCAL_MACHINE);
  if (IsProductAutoCAD()) {
    // The current user's application key (release 16; the machine's half
    // of its fallback stays), or the machine's (release 15).
    DeleteTree(m_appKeyPath, kHostRelease == 16 ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE);
  }
  // The unload itself is the command's: it asks for it after Yes and No
  // alike, so one request is enough.
  return true;
}

void UninstallCommand() noexcept {
  try {
    (void)App().Uninstall();
    const char* found = ModuleFullPath(ModuleInstance());
    // A path beyond the host's 260 characters cannot name the module: it
    // stays loaded.
    if (found == nullptr) return;
    const std::string path = found;
    ModulePin pin(path.c_str());
    if (!IsProductAutoCAD()) {
      ModulePin second(path.c_str());
      (void)acrxUnloadModule(path.c_str(), true);
      return;
    }
    // The host runs the expression once this command has returned. The
    // module's whole path, as a LISP string: a quote or a backslash in it
    // stays part of the name.
    const std::string expression = UnloadExpression(path);
    AcApDocManager* manager = acDocManagerPtr();
    AcApDocument* document = manager != nullptr ? manager->curDocument() : nullptr;
    if (document == nullptr ||
        manager->sendStringToExecute(document, expression.c_str(), false, true, false) != Acad::eOk)
      (void)ads_queueexpr(expression.c_str());
  } catch (...) {
    // The host's command loop goes on; the module stays loaded.
  }
}

}  // namespace vistamere
