// Demand loading from the application keys under the host's product key.
#include "cad/rx/demand_loading.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cad/rx/dynamic_linker.h"
#include "cad/rx/product_key.h"
#include "win32/last_error.h"
#include "win32/registry.h"

namespace standin {

namespace {

// An open key, closed on scope exit.
class OpenKey {
 public:
  OpenKey(HKEY root, const std::string& path) {
    if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &m_key) != ERROR_SUCCESS) m_key = nullptr;
  }
  ~OpenKey() {
    if (m_key != nullptr) RegCloseKey(m_key);
  }
  OpenKey(const OpenKey&) = delete;
  OpenKey& operator=(const OpenKey&) = delete;
  HKEY get() const { return m_key; }

 private:
  HKEY m_key = nullptr;
};

bool same_name(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
         });
}

// A string value of any length (the host reads what is there, however
// long); nullopt when missing or not a string.
std::optional<std::string> read_string(HKEY key, const char* name) {
  if (key == nullptr) return std::nullopt;
  DWORD type = 0, size = 0;
  if (RegQueryValueExA(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return std::nullopt;
  if (type != REG_SZ && type != REG_EXPAND_SZ) return std::nullopt;
  std::string text(size, '\0');
  if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &size) != ERROR_SUCCESS)
    return std::nullopt;
  text.resize(std::min<std::size_t>(size, text.size()));
  if (const std::size_t end = text.find('\0'); end != std::string::npos) text.resize(end);
  return text;
}

std::optional<DWORD> read_dword(HKEY key, const char* name) {
  if (key == nullptr) return std::nullopt;
  DWORD type = 0, value = 0, size = sizeof value;
  if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS ||
      type != REG_DWORD)
    return std::nullopt;
  return value;
}

std::vector<std::string> subkey_names(HKEY key) {
  std::vector<std::string> names;
  if (key == nullptr) return names;
  DWORD longest = 0;
  if (RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, nullptr, &longest, nullptr, nullptr, nullptr, nullptr, nullptr,
                       nullptr) != ERROR_SUCCESS)
    return names;
  std::string name(longest + 1, '\0');
  for (DWORD i = 0; RegEnumKeyA(key, i, name.data(), longest + 1) == ERROR_SUCCESS; ++i) names.emplace_back(name.c_str());
  return names;
}

std::string applications_path() { return std::string(acrxProductKey()) + "\\Applications"; }

// One application as the host reads it: each value from the current
// user's key when it has it, else from the machine's.
class Application {
 public:
  explicit Application(const std::string& name)
      : m_user(HKEY_CURRENT_USER, applications_path() + "\\" + name),
        m_machine(HKEY_LOCAL_MACHINE, applications_path() + "\\" + name) {}

  bool exists() const { return m_user.get() != nullptr || m_machine.get() != nullptr; }

  DWORD flags() const {
    if (auto value = read_dword(m_user.get(), "LoadCtrls")) return *value;
    return read_dword(m_machine.get(), "LoadCtrls").value_or(0);
  }

  // The module's path, from Loader or through RegPath; "" when none.
  std::string loader() const {
    if (auto path = string_value("Loader")) return *path;
    if (auto regPath = registration_key()) {
      OpenKey loader(regPath->first, regPath->second + "\\Loader");
      return read_string(loader.get(), "MODULE").value_or("");
    }
    return "";
  }

  bool lists_command(std::string_view name) const {
    if (list_has(m_user.get(), name) || list_has(m_machine.get(), name)) return true;
    if (auto regPath = registration_key()) {
      OpenKey key(regPath->first, regPath->second);
      return list_has(key.get(), name);
    }
    return false;
  }

 private:
  std::optional<std::string> string_value(const char* name) const {
    if (auto value = read_string(m_user.get(), name)) return value;
    return read_string(m_machine.get(), name);
  }

  // The key RegPath names: "\\HKEY_LOCAL_MACHINE\path" (leading
  // backslashes optional).
  std::optional<std::pair<HKEY, std::string>> registration_key() const {
    const std::optional<std::string> text = string_value("RegPath");
    if (!text) return std::nullopt;
    std::string_view rest = *text;
    while (!rest.empty() && rest.front() == '\\') rest.remove_prefix(1);
    const std::size_t slash = rest.find('\\');
    if (slash == std::string_view::npos) return std::nullopt;
    const std::string_view root = rest.substr(0, slash);
    HKEY hkey = nullptr;
    if (same_name(root, "HKEY_LOCAL_MACHINE")) hkey = HKEY_LOCAL_MACHINE;
    if (same_name(root, "HKEY_CURRENT_USER")) hkey = HKEY_CURRENT_USER;
    if (hkey == nullptr) return std::nullopt;
    return std::pair<HKEY, std::string>(hkey, std::string(rest.substr(slash + 1)));
  }

  static bool list_has(HKEY parent, std::string_view name) {
    if (parent == nullptr) return false;
    OpenKey commands(parent, "Commands");
    if (commands.get() == nullptr) return false;
    for (DWORD i = 0;; ++i) {
      char valueName[256];
      DWORD nameSize = sizeof valueName, type = 0, dataSize = 0;
      const LSTATUS status = RegEnumValueA(commands.get(), i, valueName, &nameSize, nullptr, &type, nullptr, &dataSize);
      if (status == ERROR_NO_MORE_ITEMS) return false;
      if (status != ERROR_SUCCESS && status != ERROR_MORE_DATA) return false;
      if (status == ERROR_SUCCESS && same_name(valueName, name)) return true;
      if (status == ERROR_SUCCESS)
        if (auto data = read_string(commands.get(), valueName); data && same_name(*data, name)) return true;
    }
  }

  OpenKey m_user;
  OpenKey m_machine;
};

// The registered applications' key names, the current user's first, each
// once.
std::vector<std::string> application_names() {
  std::vector<std::string> names;
  for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
    OpenKey applications(root, applications_path());
    for (std::string& name : subkey_names(applications.get())) {
      const bool known = std::any_of(names.begin(), names.end(), [&](const std::string& n) { return same_name(n, name); });
      if (!known) names.push_back(std::move(name));
    }
  }
  return names;
}

bool load(const Application& application) {
  const std::string path = application.loader();
  AcRxDynamicLinker* linker = acrxDynamicLinker;
  return !path.empty() && linker != nullptr && linker->loadModule(path.c_str(), true);
}

bool allows(DWORD flags, unsigned long flag) { return (flags & flag) != 0 && (flags & kLoadDisabled) == 0; }

}  // namespace

int loadStartupApplications() {
  int loaded = 0;
  for (const std::string& name : application_names()) {
    const Application application(name);
    if (!allows(application.flags(), kLoadOnStartup)) continue;
    AcRxDynamicLinker* linker = acrxDynamicLinker;
    const std::string path = application.loader();
    if (path.empty() || linker == nullptr || linker->isModuleLoaded(path.c_str())) continue;
    if (load(application)) ++loaded;
  }
  return loaded;
}

bool demandLoadForCommand(const ACHAR* typedName) {
  if (typedName == nullptr) return false;
  std::string_view name = typedName;
  while (!name.empty() && (name.front() == '\'' || name.front() == '_')) name.remove_prefix(1);
  if (name.empty()) return false;
  for (const std::string& appName : application_names()) {
    const Application application(appName);
    if (!allows(application.flags(), kLoadOnCommand)) continue;
    if (!application.lists_command(name)) continue;
    const std::string path = application.loader();
    AcRxDynamicLinker* linker = acrxDynamicLinker;
    if (path.empty() || linker == nullptr || linker->isModuleLoaded(path.c_str())) return false;
    return load(application);
  }
  return false;
}

}  // namespace standin

bool acrxLoadApp(const ACHAR* appName, bool) {
  if (appName == nullptr || *appName == '\0') return false;
  const standin::Application application(appName);
  if (!application.exists() || !standin::allows(application.flags(), standin::kLoadOnRequest)) return false;
  return standin::load(application);
}
