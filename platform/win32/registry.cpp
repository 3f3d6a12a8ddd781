// The registry API: handles, access rights, and keeping every change in the
// profile's hive files.
#include "win32/registry.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "win32/internal/guard.h"
#include "win32/internal/registry_hive.h"
#include "win32/internal/registry_store.h"
#include "win32/internal/registry_text.h"
#include "win32/last_error.h"

namespace standin::internal {
namespace {

enum class HiveId { kCurrentUser = 0, kLocalMachine = 1 };

constexpr ACCESS_MASK kWriteRights =
    KEY_SET_VALUE | KEY_CREATE_SUB_KEY | KEY_CREATE_LINK | DELETE | WRITE_DAC | WRITE_OWNER;

struct Hive {
  const char* rootName;
  std::string file;
  std::shared_ptr<RegKey> root;
  HiveState state = HiveState::kLoaded;
  std::string problem;
};

// What a handle refers to.
struct OpenKey {
  std::shared_ptr<RegKey> key;
  HiveId hive = HiveId::kCurrentUser;
  ACCESS_MASK access = 0;
};

// Keys every hive has; they are never deleted. HKEY_CLASSES_ROOT is the
// machine's Software\Classes.
constexpr const char16_t* kCurrentUserBase[] = {u"Software"};
constexpr const char16_t* kLocalMachineBase[] = {u"Software", u"Software\\Classes"};

std::u16string_view component(std::u16string_view path, size_t* start) {
  const size_t end = path.find(u'\\', *start);
  const std::u16string_view part =
      path.substr(*start, end == std::u16string_view::npos ? end : end - *start);
  *start = end == std::u16string_view::npos ? path.size() + 1 : end + 1;
  return part;
}

// Splits a subkey path given to the API. One trailing backslash is allowed;
// a leading one or an empty name between two is not.
LSTATUS split_path(LPCSTR subKey, std::vector<std::u16string>* names) {
  names->clear();
  if (subKey == nullptr || *subKey == '\0') return ERROR_SUCCESS;
  std::u16string path = ansi_to_key_text(subKey);
  if (!path.empty() && path.back() == u'\\') path.pop_back();
  size_t start = 0;
  while (start <= path.size()) {
    std::u16string_view part = component(path, &start);
    if (part.empty()) return ERROR_BAD_PATHNAME;
    if (has_control_character(part)) return ERROR_INVALID_PARAMETER;
    names->emplace_back(part);
  }
  return ERROR_SUCCESS;
}

std::u16string value_name(LPCSTR name) {
  return name == nullptr ? std::u16string() : ansi_to_key_text(name);
}

bool is_string_type(DWORD type) {
  return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
}

// The data as an A caller sees it: string types in the ANSI code page.
std::vector<BYTE> data_for_caller(const RegValue& value) {
  if (!is_string_type(value.type)) return value.data;
  std::u16string wide;
  for (size_t i = 0; i + 1 < value.data.size(); i += 2) {
    wide.push_back(static_cast<char16_t>(value.data[i] | (value.data[i + 1] << 8)));
  }
  const std::string ansi = key_text_to_ansi(wide);
  return std::vector<BYTE>(ansi.begin(), ansi.end());
}

std::vector<BYTE> data_from_caller(DWORD type, const BYTE* data, DWORD size) {
  if (size == 0) return {};
  if (!is_string_type(type)) return std::vector<BYTE>(data, data + size);
  const std::u16string wide =
      ansi_to_key_text(std::string_view(reinterpret_cast<const char*>(data), size));
  std::vector<BYTE> bytes;
  bytes.reserve(wide.size() * 2);
  for (char16_t c : wide) {
    bytes.push_back(static_cast<BYTE>(c & 0xFF));
    bytes.push_back(static_cast<BYTE>(c >> 8));
  }
  return bytes;
}

DWORD ansi_length(std::u16string_view name) {
  return static_cast<DWORD>(key_text_to_ansi(name).size());
}

std::string default_profile_directory() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg == '/') {
    return std::string(xdg) + "/vistamere-cadhost/profile";
  }
  const char* home = std::getenv("HOME");
  return std::string(home != nullptr ? home : ".") + "/.local/share/vistamere-cadhost/profile";
}

FILETIME file_time_of(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return current_file_time();
  constexpr std::uint64_t kUnixEpochAsFileTime = 116444736000000000ULL;
  const std::uint64_t value = static_cast<std::uint64_t>(info.st_mtim.tv_sec) * 10000000ULL +
                              static_cast<std::uint64_t>(info.st_mtim.tv_nsec) / 100 +
                              kUnixEpochAsFileTime;
  return FILETIME{static_cast<DWORD>(value), static_cast<DWORD>(value >> 32)};
}

void set_write_times(RegKey& key, FILETIME time) {
  key.lastWrite = time;
  for (const auto& child : key.subkeys) set_write_times(*child, time);
}

class Registry {
 public:
  static Registry& instance() {
    static Registry registry;
    return registry;
  }

  LSTATUS SetProfile(const std::string& directory, RegistryUser user) {
    m_handles.clear();
    m_directory = directory;
    m_user = user;
    m_loaded = true;
    const bool userLoaded = Load(m_hives[0], "HKEY_CURRENT_USER", kCurrentUserBase);
    const bool machineLoaded = Load(m_hives[1], "HKEY_LOCAL_MACHINE", kLocalMachineBase);
    return userLoaded && machineLoaded ? ERROR_SUCCESS : ERROR_REGISTRY_CORRUPT;
  }

  void EnsureLoaded() {
    if (!m_loaded) SetProfile(default_profile_directory(), RegistryUser::kStandard);
  }

  const std::string& directory() {
    EnsureLoaded();
    return m_directory;
  }

  std::vector<HiveStatus> Status() {
    EnsureLoaded();
    std::vector<HiveStatus> status;
    for (const Hive& hive : m_hives) {
      status.push_back(HiveStatus{hive.rootName, hive.file, hive.state, hive.problem});
    }
    return status;
  }

  Hive& hive(HiveId id) { return m_hives[static_cast<int>(id)]; }

  bool IsWritable(HiveId id) {
    if (hive(id).state != HiveState::kLoaded) return false;
    return id == HiveId::kCurrentUser || m_user == RegistryUser::kAdministrator;
  }

  // The key a handle refers to. ERROR_INVALID_HANDLE for an unknown handle,
  // ERROR_KEY_DELETED for one whose key is gone.
  LSTATUS Resolve(HKEY handle, OpenKey* out) {
    EnsureLoaded();
    if (handle == HKEY_CURRENT_USER || handle == HKEY_LOCAL_MACHINE ||
        handle == HKEY_CLASSES_ROOT) {
      const HiveId id = handle == HKEY_CURRENT_USER ? HiveId::kCurrentUser : HiveId::kLocalMachine;
      std::shared_ptr<RegKey> key = hive(id).root;
      if (handle == HKEY_CLASSES_ROOT) {
        key = Find(key, {u"Software", u"Classes"});
        if (key == nullptr) return ERROR_INVALID_HANDLE;
      }
      *out = OpenKey{std::move(key), id,
                     IsWritable(id) ? ACCESS_MASK(KEY_ALL_ACCESS) : ACCESS_MASK(KEY_READ)};
      return ERROR_SUCCESS;
    }
    const auto it = m_handles.find(reinterpret_cast<ULONG_PTR>(handle));
    if (it == m_handles.end()) return ERROR_INVALID_HANDLE;
    if (it->second.key->isDeleted) return ERROR_KEY_DELETED;
    *out = it->second;
    return ERROR_SUCCESS;
  }

  HKEY AddHandle(OpenKey key) {
    m_nextHandle += 4;
    m_handles.emplace(m_nextHandle, std::move(key));
    return reinterpret_cast<HKEY>(m_nextHandle);
  }

  LSTATUS CloseHandle(HKEY handle) {
    EnsureLoaded();
    if (handle == HKEY_CURRENT_USER || handle == HKEY_LOCAL_MACHINE ||
        handle == HKEY_CLASSES_ROOT) {
      return ERROR_SUCCESS;
    }
    return m_handles.erase(reinterpret_cast<ULONG_PTR>(handle)) == 1 ? ERROR_SUCCESS
                                                                     : ERROR_INVALID_HANDLE;
  }

  // Writes the hive of a changed key to its file. A volatile key changes
  // nothing there.
  LSTATUS Persist(HiveId id, const RegKey& changed) {
    if (changed.isVolatile) return ERROR_SUCCESS;
    Hive& h = hive(id);
    std::string error;
    if (replace_file_atomically(h.file, format_hive(*h.root, h.rootName), &error)) {
      return ERROR_SUCCESS;
    }
    std::fprintf(stderr, "registry: %s: the change is undone\n", error.c_str());
    return ERROR_REGISTRY_IO_FAILED;
  }

  static std::shared_ptr<RegKey> Find(std::shared_ptr<RegKey> key,
                                      std::initializer_list<std::u16string_view> names) {
    for (std::u16string_view name : names) {
      const size_t position = key->SubkeyPosition(name);
      if (position >= key->subkeys.size() ||
          compare_names(key->subkeys[position]->name, name) != 0) {
        return nullptr;
      }
      key = key->subkeys[position];
    }
    return key;
  }

 private:
  template <size_t N>
  bool Load(Hive& hive, const char* rootName, const char16_t* const (&base)[N]) {
    hive.rootName = rootName;
    hive.file = m_directory + "/" + rootName + ".reg";
    hive.root = std::make_shared<RegKey>();
    hive.state = HiveState::kLoaded;
    hive.problem.clear();

    std::string contents;
    std::string error;
    switch (read_file(hive.file, &contents, &error)) {
      case FileReadResult::kMissing:
        break;
      case FileReadResult::kFailed:
        hive.state = HiveState::kUnreadable;
        hive.problem = error;
        break;
      case FileReadResult::kRead: {
        HiveError parseError;
        if (!parse_hive(contents, rootName, *hive.root, &parseError)) {
          hive.state = HiveState::kCorrupt;
          hive.problem =
              hive.file + ":" + std::to_string(parseError.line) + ": " + parseError.problem;
        }
        set_write_times(*hive.root, file_time_of(hive.file));
        break;
      }
    }
    if (hive.state != HiveState::kLoaded) {
      std::fprintf(stderr, "registry: %s; %s stays read-only and its file is not written\n",
                   hive.problem.c_str(), rootName);
    }
    hive.root->isPermanent = true;
    for (const char16_t* path : base) {
      RegKey* key = hive.root.get();
      std::u16string_view rest(path);
      size_t start = 0;
      while (start <= rest.size()) {
        const std::u16string_view name = component(rest, &start);
        RegKey* next = key->FindSubkey(name);
        key = next != nullptr ? next : key->AddSubkey(std::u16string(name));
      }
      key->isPermanent = true;
    }
    return hive.state == HiveState::kLoaded;
  }

  std::string m_directory;
  RegistryUser m_user = RegistryUser::kStandard;
  bool m_loaded = false;
  Hive m_hives[2];
  std::map<ULONG_PTR, OpenKey> m_handles;
  ULONG_PTR m_nextHandle = 0x1000;
};

// Generic rights and MAXIMUM_ALLOWED become key rights; write rights on a
// hive the user may not change are refused.
LSTATUS grant_access(REGSAM desired, bool writable, ACCESS_MASK* granted) {
  ACCESS_MASK access = desired & ~static_cast<ACCESS_MASK>(KEY_WOW64_64KEY | KEY_WOW64_32KEY);
  if (access & GENERIC_READ) access |= KEY_READ;
  if (access & GENERIC_WRITE) access |= KEY_WRITE;
  if (access & GENERIC_EXECUTE) access |= KEY_EXECUTE;
  if (access & GENERIC_ALL) access |= KEY_ALL_ACCESS;
  const bool maximum = (access & MAXIMUM_ALLOWED) != 0;
  access &= ~static_cast<ACCESS_MASK>(GENERIC_READ | GENERIC_WRITE | GENERIC_EXECUTE | GENERIC_ALL |
                                      MAXIMUM_ALLOWED);
  if (!writable && (access & kWriteRights)) return ERROR_ACCESS_DENIED;
  if (maximum) access |= writable ? KEY_ALL_ACCESS : KEY_READ;
  *granted = access;
  return ERROR_SUCCESS;
}

LSTATUS open_key(HKEY parent, LPCSTR subKey, REGSAM desired, PHKEY result) {
  if (result == nullptr) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  Registry& registry = Registry::instance();
  OpenKey base;
  if (LSTATUS status = registry.Resolve(parent, &base); status != ERROR_SUCCESS) return status;
  std::vector<std::u16string> names;
  if (LSTATUS status = split_path(subKey, &names); status != ERROR_SUCCESS) return status;
  std::shared_ptr<RegKey> key = base.key;
  for (const auto& name : names) {
    const size_t position = key->SubkeyPosition(name);
    if (position >= key->subkeys.size() || compare_names(key->subkeys[position]->name, name) != 0) {
      return ERROR_FILE_NOT_FOUND;
    }
    key = key->subkeys[position];
  }
  ACCESS_MASK granted = 0;
  if (LSTATUS status = grant_access(desired, registry.IsWritable(base.hive), &granted);
      status != ERROR_SUCCESS) {
    return status;
  }
  *result = registry.AddHandle(OpenKey{std::move(key), base.hive, granted});
  return ERROR_SUCCESS;
}

// Resolves a handle and checks it has `needed`.
LSTATUS resolve_for(HKEY handle, ACCESS_MASK needed, OpenKey* out) {
  if (LSTATUS status = Registry::instance().Resolve(handle, out); status != ERROR_SUCCESS) {
    return status;
  }
  return (out->access & needed) == needed ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

// Resolves a handle for a change: it needs `needed` and a hive that may change.
LSTATUS resolve_for_change(HKEY handle, ACCESS_MASK needed, OpenKey* out) {
  if (LSTATUS status = resolve_for(handle, needed, out); status != ERROR_SUCCESS) return status;
  return Registry::instance().IsWritable(out->hive) ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

// Writes a name and its terminator into an A caller's buffer of `capacity`
// bytes; false (nothing written) when it does not fit.
bool copy_name(const std::string& name, LPSTR buffer, DWORD capacity) {
  if (name.size() + 1 > capacity) return false;
  std::memcpy(buffer, name.c_str(), name.size() + 1);
  return true;
}

}  // namespace
}  // namespace standin::internal

using namespace standin::internal;

extern "C" {

LSTATUS RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD reserved, LPSTR keyClass, DWORD options,
                        REGSAM desired, const SECURITY_ATTRIBUTES* security, PHKEY result,
                        LPDWORD disposition) {
  return guarded(LSTATUS{ERROR_OUTOFMEMORY}, [&]() -> LSTATUS {
    if (result == nullptr) return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    if (subKey == nullptr) return ERROR_INVALID_PARAMETER;
    if (options & (REG_OPTION_CREATE_LINK | REG_OPTION_BACKUP_RESTORE | REG_OPTION_OPEN_LINK)) {
      return ERROR_CALL_NOT_IMPLEMENTED;
    }
    if (options & ~static_cast<DWORD>(REG_OPTION_VOLATILE)) return ERROR_INVALID_PARAMETER;
    const bool makeVolatile = (options & REG_OPTION_VOLATILE) != 0;

    Registry& registry = Registry::instance();
    OpenKey base;
    if (LSTATUS status = registry.Resolve(key, &base); status != ERROR_SUCCESS) return status;
    std::vector<std::u16string> names;
    if (LSTATUS status = split_path(subKey, &names); status != ERROR_SUCCESS) return status;
    const bool writable = registry.IsWritable(base.hive);
    ACCESS_MASK granted = 0;
    if (LSTATUS status = grant_access(desired, writable, &granted); status != ERROR_SUCCESS) {
      return status;
    }

    std::shared_ptr<RegKey> current = base.key;
    size_t depth = 0;
    for (; depth < names.size(); ++depth) {
      std::shared_ptr<RegKey> next = Registry::Find(current, {names[depth]});
      if (next == nullptr) break;
      current = std::move(next);
    }
    const bool creates = depth < names.size();
    if (creates) {
      if (!writable || (depth == 0 && !(base.access & KEY_CREATE_SUB_KEY)))
        return ERROR_ACCESS_DENIED;
      if (current->isVolatile && !makeVolatile) return ERROR_CHILD_MUST_BE_VOLATILE;
      RegKey* parent = current.get();
      RegKey* topCreated = nullptr;
      for (size_t i = depth; i < names.size(); ++i) {
        RegKey* child = parent->AddSubkey(names[i]);
        child->isVolatile = makeVolatile;
        if (topCreated == nullptr) topCreated = child;
        parent = child;
      }
      if (LSTATUS status = registry.Persist(base.hive, *topCreated); status != ERROR_SUCCESS) {
        topCreated->parent->RemoveSubkey(topCreated);
        return status;
      }
      current = Registry::Find(current, {names[depth]});
      for (size_t i = depth + 1; i < names.size(); ++i)
        current = Registry::Find(current, {names[i]});
    }
    *result = registry.AddHandle(OpenKey{std::move(current), base.hive, granted});
    if (disposition != nullptr)
      *disposition = creates ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    return ERROR_SUCCESS;
  });
}

LSTATUS RegCreateKeyA(HKEY key, LPCSTR subKey, PHKEY result) {
  return guarded(LSTATUS{ERROR_OUTOFMEMORY}, [&]() -> LSTATUS {
    if (result == nullptr) return ERROR_INVALID_PARAMETER;
    if (subKey == nullptr || *subKey == '\0') {
      OpenKey base;
      if (LSTATUS status = Registry::instance().Resolve(key, &base); status != ERROR_SUCCESS) {
        return status;
      }
      *result = key;
      return ERROR_SUCCESS;
    }
    return RegCreateKeyExA(key, subKey, 0, nullptr, REG_OPTION_NON_VOLATILE, MAXIMUM_ALLOWED,
                           nullptr, result, nullptr);
  });
}

LSTATUS RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD options, REGSAM desired, PHKEY result) {
  return guarded(LSTATUS{ERROR_OUTOFMEMORY},
                 [&]() -> LSTATUS { return open_key(key, subKey, desired, result); });
}

LSTATUS RegOpenKeyA(HKEY key, LPCSTR subKey, PHKEY result) {
  return guarded(LSTATUS{ERROR_OUTOFMEMORY}, [&]() -> LSTATUS {
    if (result == nullptr) return ERROR_INVALID_PARAMETER;
    if (subKey == nullptr || *subKey == '\0') {
      OpenKey base;
      if (LSTATUS status = Registry::instance().Resolve(key, &base); status != ERROR_SUCCESS) {
        return status;
      }
      *result = key;
      return ERROR_SUCCESS;
    }
    return open_key(key, subKey, MAXIMUM_ALLOWED, result);
  });
}

LSTATUS RegCloseKey(HKEY key) {
  return guarded(LSTATUS{ERROR_OUTOFMEMORY},
                 [&]() -> LSTATUS { return Registry::instance().CloseHandle(key); });
}

LSTATUS RegFlushKey(HKEY key) {
  return guarded(LSTATUS{ERROR_OUTOFMEMORY}, [&]() -> LSTATUS {
    OpenKey open;
    return Registry::instance().Resolve(key, &open);
  });
}

LSTATUS RegQueryValueExA(HKEY key, LPCSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data,
                         LPDWORD size) {
  return guarded(LSTATUS{ERROR_OUTOFMEMORY}, [&]() -> LSTATUS {
    if (reserved != nullptr || (data != nullptr && size == nullptr)) return ERROR_INVALID_PARAMETER;
    OpenKey open;
    if (LSTATUS status = resolve_for(key, KEY_QUERY_VALUE, &open); status != ERROR_SUCCESS) {
      return status;
    }
    const RegValue* value = open.key->FindValue(value_name(name));
    if (value == nullptr) return ERROR_FILE_NOT_FOUND;
    const std::vector<BYTE> bytes = data_for_caller(*value);
    if (type != nullptr) *type = value->type;
    if (size == nullptr) return ERROR_SUCCESS;
    const DWORD capacity = *size;
    *size = static_cast<DWORD>(bytes.size());
    if (data == nullptr) return ERROR_SUCCESS;
    if (bytes.size() > capacity) return ERROR_MORE_DATA;
    if (!bytes.empty()) std::memcpy(data, bytes.data(), bytes.size());
    return ERROR_SUCCESS;
  });
}

LSTATUS RegSetValueExA(HKEY key, LPCSTR name, DWORD reserved, DWORD type, const BYTE* data,
                       DWORD size) {
  return guarded(LSTATUS{ERROR_OUTOFMEMORY}, [&]() -> LSTATUS {
    if (data == nullptr && size != 0) return ERROR_INVALID_PARAMETER;
    OpenKey open;
    if (LSTATUS status = resolve_for_change(key, KEY_SET_VALUE, &open); status != ERROR_SUCCESS) {
      return status;
    }
    std::u16string wideName = value_name(name);
    if (has_control_character(wideName)) return ERROR_INVALID_PARAMETER;
    const std::vector<RegValue> before = open.key->values;
    const FILETIME beforeTime = open.key->lastWrite;
    open.key->SetValue(std::move(wideName), type, data_from_caller(type, data, size));
    if (LSTATUS status = Registry::instance().Persist(open.hive, *open.key);
        status != ERROR_SUCCESS) {
      open.key->values = before;
      open.key->lastWrite = beforeTime;
      return status;
    }
    return ERROR_SUCCESS;
  });
}

LSTATUS RegDeleteValueA(HKEY key, LPCSTR name) {
  return guarded(LSTATUS{ERROR_OUTOFMEMORY}, [&]() -> LSTATUS {
    OpenKey open;
    if (LSTATUS status = resolve_for_change(key, KEY_SET_VALUE, &open); status != ERROR_SUCCESS) {
      return status;
    }
    const std::vector<RegValue> before = open.key->values;
    const FILETIME beforeTime = open.key->lastWrite;
    if (!open.key->RemoveValue(value_name(name))) return ERROR_FILE_NOT_FOUND;
    if (LSTATUS status = Registry::instance().Persist(open.hive, *open.key);
        status != ERROR_SUCCESS) {
      open.key->values = before;
      open.key->lastWrite = beforeTime;
      return status;
    }
    return ERROR_SUCCESS;
  });
}

LSTATUS RegDeleteKeyA(HKEY key, LPCSTR subKey) {
  return guarded(LSTATUS{ERROR_OUTOFMEMORY}, [&]() -> LSTATUS {
    if (subKey == nullptr) return ERROR_INVALID_PARAMETER;
    Registry& registry = Registry::instance();
    OpenKey base;
    if (LSTATUS status = registry.Resolve(key, &base); status != ERROR_SUCCESS) return status;
    std::vector<std::u16string> names;
    if (LSTATUS status = split_path(subKey, &names); status != ERROR_SUCCESS) return status;
    std::shared_ptr<RegKey> target = base.key;
    for (const auto& name : names) {
      target = Registry::Find(target, {name});
      if (target == nullptr) return ERROR_FILE_NOT_FOUND;
    }
    if (!registry.IsWritable(base.hive) || target->isPermanent || !target->subkeys.empty()) {
      return ERROR_ACCESS_DENIED;
    }
    RegKey* parent = target->parent;
    const FILETIME beforeTime = parent->lastWrite;
    std::shared_ptr<RegKey> removed = parent->RemoveSubkey(target.get());
    if (LSTATUS status = registry.Persist(base.hive, *removed); status != ERROR_SUCCESS) {
      parent->RestoreSubkey(std::move(removed));
      parent->lastWrite = beforeTime;
      return status;
    }
    return ERROR_SUCCESS;
  });
}

LSTATUS RegEnumKeyExA(HKEY key, DWORD index, LPSTR name, LPDWORD nameSize, LPDWORD reserved,
                      LPSTR keyClass, LPDWORD classSize, PFILETIME lastWrite) {
  return guarded(LSTATUS{ERROR_OUTOFMEMORY}, [&]() -> LSTATUS {
    if (name == nullptr || nameSize == nullptr || reserved != nullptr)
      return ERROR_INVALID_PARAMETER;
    OpenKey open;
    if (LSTATUS status = resolve_for(key, KEY_ENUMERATE_SUB_KEYS, &open); status != ERROR_SUCCESS) {
      return status;
    }
    if (index >= open.key->subkeys.size()) return ERROR_NO_MORE_ITEMS;
    const RegKey& child = *open.key->subkeys[index];
    const std::string ansiName = key_text_to_ansi(child.name);
    if (ansiName.size() + 1 > *nameSize) return ERROR_MORE_DATA;
    if (keyClass != nullptr && (classSize == nullptr || *classSize < 1)) return ERROR_MORE_DATA;
    copy_name(ansiName, name, *nameSize);
    *nameSize = static_cast<DWORD>(ansiName.size());
    if (keyClass != nullptr) keyClass[0] = '\0';
    if (classSize != nullptr) *classSize = 0;
    if (lastWrite != nullptr) *lastWrite = child.lastWrite;
    return ERROR_SUCCESS;
  });
}

LSTATUS RegEnumKeyA(HKEY key, DWORD index, LPSTR name, DWORD nameSize) {
  return guarded(LSTATUS{ERROR_OUTOFMEMORY}, [&]() -> LSTATUS {
    DWORD size = nameSize;
    return RegEnumKeyExA(key, index, name, &size, nullptr, nullptr, nullptr, nullptr);
  });
}

LSTATUS RegEnumValueA(HKEY key, DWORD index, LPSTR name, LPDWORD nameSize, LPDWORD reserved,
                      LPDWORD type, LPBYTE data, LPDWORD size) {
  return guarded(LSTATUS{ERROR_OUTOFMEMORY}, [&]() -> LSTATUS {
    if (name == nullptr || nameSize == nullptr || reserved != nullptr ||
        (data != nullptr && size == nullptr)) {
      return ERROR_INVALID_PARAMETER;
    }
    OpenKey open;
    if (LSTATUS status = resolve_for(key, KEY_QUERY_VALUE, &open); status != ERROR_SUCCESS) {
      return status;
    }
    if (index >= open.key->values.size()) return ERROR_NO_MORE_ITEMS;
    const RegValue& value = open.key->values[index];
    const std::string ansiName = key_text_to_ansi(value.name);
    if (ansiName.size() + 1 > *nameSize) return ERROR_MORE_DATA;
    const std::vector<BYTE> bytes = data_for_caller(value);
    if (data != nullptr && bytes.size() > *size) {
      if (type != nullptr) *type = value.type;
      *size = static_cast<DWORD>(bytes.size());
      return ERROR_MORE_DATA;
    }
    copy_name(ansiName, name, *nameSize);
    *nameSize = static_cast<DWORD>(ansiName.size());
    if (type != nullptr) *type = value.type;
    if (size != nullptr) *size = static_cast<DWORD>(bytes.size());
    if (data != nullptr && !bytes.empty()) std::memcpy(data, bytes.data(), bytes.size());
    return ERROR_SUCCESS;
  });
}

LSTATUS RegQueryInfoKeyA(HKEY key, LPSTR keyClass, LPDWORD classSize, LPDWORD reserved,
                         LPDWORD subKeys, LPDWORD maxSubKeyLength, LPDWORD maxClassLength,
                         LPDWORD values, LPDWORD maxValueNameLength, LPDWORD maxValueLength,
                         LPDWORD securityDescriptorSize, PFILETIME lastWrite) {
  return guarded(LSTATUS{ERROR_OUTOFMEMORY}, [&]() -> LSTATUS {
    if (reserved != nullptr || (keyClass != nullptr && classSize == nullptr)) {
      return ERROR_INVALID_PARAMETER;
    }
    OpenKey open;
    if (LSTATUS status = resolve_for(key, KEY_QUERY_VALUE, &open); status != ERROR_SUCCESS) {
      return status;
    }
    if (keyClass != nullptr && *classSize < 1) return ERROR_MORE_DATA;
    const RegKey& k = *open.key;
    DWORD longestSubkey = 0;
    for (const auto& child : k.subkeys)
      longestSubkey = std::max(longestSubkey, ansi_length(child->name));
    DWORD longestName = 0;
    DWORD longestData = 0;
    for (const RegValue& value : k.values) {
      longestName = std::max(longestName, ansi_length(value.name));
      longestData = std::max(longestData, static_cast<DWORD>(data_for_caller(value).size()));
    }
    if (keyClass != nullptr) keyClass[0] = '\0';
    if (classSize != nullptr) *classSize = 0;
    if (subKeys != nullptr) *subKeys = static_cast<DWORD>(k.subkeys.size());
    if (maxSubKeyLength != nullptr) *maxSubKeyLength = longestSubkey;
    if (maxClassLength != nullptr) *maxClassLength = 0;
    if (values != nullptr) *values = static_cast<DWORD>(k.values.size());
    if (maxValueNameLength != nullptr) *maxValueNameLength = longestName;
    if (maxValueLength != nullptr) *maxValueLength = longestData;
    if (securityDescriptorSize != nullptr) *securityDescriptorSize = 0;
    if (lastWrite != nullptr) *lastWrite = k.lastWrite;
    return ERROR_SUCCESS;
  });
}

}  // extern "C"

namespace standin {

LSTATUS SetRegistryProfile(const std::string& directory, RegistryUser user) {
  return Registry::instance().SetProfile(directory, user);
}

std::string RegistryProfileDirectory() { return Registry::instance().directory(); }

std::vector<HiveStatus> RegistryHiveStatus() { return Registry::instance().Status(); }

}  // namespace standin
