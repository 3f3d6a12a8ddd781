// The registry API: handles, access rights, and keeping every change in the
// profile's hive files.
#include "win32/registry.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "win32/internal/guard.h"
#include "win32/internal/registry_hive.h"
#include "win32/internal/registry_hive_file.h"
#include "win32/internal/registry_profile.h"
#include "win32/internal/registry_store.h"
#include "win32/internal/registry_text.h"
#include "win32/last_error.h"

namespace standin::internal {
namespace {

enum class HiveId { kCurrentUser = 0, kLocalMachine = 1 };

constexpr ACCESS_MASK kWriteRights =
    KEY_SET_VALUE | KEY_CREATE_SUB_KEY | KEY_CREATE_LINK | DELETE | WRITE_DAC | WRITE_OWNER;

// What a handle refers to. A handle below HKEY_CLASSES_ROOT keeps its path
// under Software\Classes instead of one key: each call finds the key again,
// the user's if there is one, else the machine's.
struct OpenKey {
  std::shared_ptr<RegKey> key;
  HiveId hive = HiveId::kCurrentUser;
  ACCESS_MASK access = 0;
  bool isClasses = false;
  std::vector<std::u16string> classesPath;
};

const std::vector<std::u16string> kClassesRoot = {u"Software", u"Classes"};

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
    if (has_control_character(part) || part.size() > kMaxKeyNameLength) {
      return ERROR_INVALID_PARAMETER;
    }
    names->emplace_back(part);
  }
  return ERROR_SUCCESS;
}

// The key at `names` below `key`, or null.
std::shared_ptr<RegKey> walk(std::shared_ptr<RegKey> key, const std::vector<std::u16string>& names) {
  for (const auto& name : names) {
    key = key->subkeys.FindShared(name);
    if (key == nullptr) return nullptr;
  }
  return key;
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

// A folder of its own for this process, removed when the process (not a
// child forked from it) exits: tests ask for one so that none shares hives
// with another by accident.
std::string private_profile_directory() {
  static std::string s_directory;
  static pid_t s_owner = 0;
  if (!s_directory.empty()) return s_directory;
  const char* temporary = std::getenv("TMPDIR");
  std::string pattern = std::string(temporary != nullptr && *temporary == '/' ? temporary : "/tmp") +
                        "/vistamere-profile-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) return std::string();
  s_directory = pattern;
  s_owner = ::getpid();
  std::atexit([] {
    if (::getpid() != s_owner) return;
    std::error_code ec;
    std::filesystem::remove_all(s_directory, ec);
  });
  return s_directory;
}

std::string default_profile_directory() {
  if (const char* isPrivate = std::getenv("VISTAMERE_PRIVATE_PROFILE");
      isPrivate != nullptr && *isPrivate != '\0' && std::string_view(isPrivate) != "0") {
    std::string directory = private_profile_directory();
    if (!directory.empty()) return directory;
  }
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg == '/') {
    return std::string(xdg) + "/vistamere-cadhost/profile";
  }
  const char* home = std::getenv("HOME");
  return std::string(home != nullptr ? home : ".") + "/.local/share/vistamere-cadhost/profile";
}

const char* root_name_of(HiveId id) {
  return id == HiveId::kCurrentUser ? "HKEY_CURRENT_USER" : "HKEY_LOCAL_MACHINE";
}

// Holds the profile's lock for the length of one change.
struct ChangeScope {
  ProfileLock lock;
};

class Registry {
 public:
  // Never destroyed, as the window, module and hook tables: a module or a
  // window torn down during the process's exit may still use the registry,
  // and every change is in the profile before its call returns.
  static Registry& instance() {
    static Registry* s_registry = new Registry();
    return *s_registry;
  }

  LSTATUS SetProfile(const std::string& directory, RegistryUser user) {
    m_handles.clear();
    m_directory = directory;
    m_user = user;
    m_loaded = true;
    std::string error;
    // No other process changes the files while they are read; one that died
    // writing a hive left its temporary file, which goes now.
    ProfileLock lock = ProfileLock::Acquire(directory, ProfileLock::Mode::kExclusive,
                                            ProfileLock::Folder::kMustExist, &error);
    if (lock.isHeld()) remove_stale_temporaries(directory);
    bool whole = true;
    for (HiveId id : {HiveId::kCurrentUser, HiveId::kLocalMachine}) {
      HiveFile& h = hive(id);
      h.Load(directory + "/" + h.rootName() + ".reg");
      if (h.state() != HiveState::kLoaded) {
        whole = false;
        ReportRefused(h);
      } else if (lock.isHeld() && IsWritable(id) && !h.Compact(HiveFile::Compaction::kNow, &error)) {
        std::fprintf(stderr, "registry: %s; its changes stay in %s\n", error.c_str(),
                     h.journalFile().c_str());
      }
    }
    return whole ? ERROR_SUCCESS : ERROR_REGISTRY_CORRUPT;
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
    for (HiveId id : {HiveId::kCurrentUser, HiveId::kLocalMachine}) {
      Refresh(id);
      const HiveFile& h = hive(id);
      status.push_back(HiveStatus{h.rootName(), h.file(), h.state(), h.problem()});
    }
    return status;
  }

  HiveFile& hive(HiveId id) { return m_hives[static_cast<int>(id)]; }

  bool IsWritable(HiveId id) {
    if (hive(id).state() != HiveState::kLoaded) return false;
    return id == HiveId::kCurrentUser || m_user == RegistryUser::kAdministrator;
  }

  // Takes in what other processes changed since this one last looked. A
  // hive that cannot be read just now is served as it was.
  void Refresh(HiveId id) {
    HiveFile& h = hive(id);
    if (!h.ChangedOnDisk()) return;
    std::string error;
    ProfileLock lock = ProfileLock::Acquire(m_directory, ProfileLock::Mode::kShared,
                                            ProfileLock::Folder::kMustExist, &error);
    (void)CatchUp(h, &error);
  }

  // Locks the profile for a lasting change to hive `id` and takes in what
  // other processes changed first. ERROR_REGISTRY_IO_FAILED when the profile
  // cannot be locked or the hive read. The caller checks again that its key
  // is still there and the hive writable.
  LSTATUS BeginChange(HiveId id, ProfileLock::Folder folder, ChangeScope* scope) {
    std::string error;
    scope->lock = ProfileLock::Acquire(m_directory, ProfileLock::Mode::kExclusive, folder, &error);
    if (!scope->lock.isHeld()) {
      std::fprintf(stderr, "registry: %s: the change is undone\n", error.c_str());
      return ERROR_REGISTRY_IO_FAILED;
    }
    if (!CatchUp(hive(id), &error)) {
      std::fprintf(stderr, "registry: %s: the change is undone\n", error.c_str());
      return ERROR_REGISTRY_IO_FAILED;
    }
    return ERROR_SUCCESS;
  }

  // Makes a change already made in the tree of hive `id` last: on failure the
  // caller undoes it.
  LSTATUS Commit(HiveId id, const std::string& change) {
    HiveFile& h = hive(id);
    std::string error;
    if (!h.Record(change, &error)) {
      std::fprintf(stderr, "registry: %s: the change is undone\n", error.c_str());
      return ERROR_REGISTRY_IO_FAILED;
    }
    // The change lasts already; a hive that cannot be written now keeps it
    // in the journal.
    if (!h.Compact(HiveFile::Compaction::kWhenLarge, &error)) {
      std::fprintf(stderr, "registry: %s; its changes stay in %s\n", error.c_str(),
                   h.journalFile().c_str());
    }
    return ERROR_SUCCESS;
  }

  // Writes hive `id` whole, journal and all.
  LSTATUS Flush(HiveId id) {
    if (!IsWritable(id) || !std::filesystem::exists(m_directory)) return ERROR_SUCCESS;
    ChangeScope scope;
    if (LSTATUS status = BeginChange(id, ProfileLock::Folder::kMustExist, &scope);
        status != ERROR_SUCCESS) {
      return status;
    }
    std::string error;
    if (!IsWritable(id)) return ERROR_SUCCESS;
    if (!hive(id).Compact(HiveFile::Compaction::kNow, &error)) {
      std::fprintf(stderr, "registry: %s\n", error.c_str());
      return ERROR_REGISTRY_IO_FAILED;
    }
    return ERROR_SUCCESS;
  }

  // The key a handle refers to, up to date with the profile on disk.
  // ERROR_INVALID_HANDLE for an unknown handle, ERROR_KEY_DELETED for one
  // whose key is gone.
  LSTATUS Resolve(HKEY handle, OpenKey* out) {
    EnsureLoaded();
    if (handle == HKEY_CLASSES_ROOT) {
      OpenKey classes;
      classes.isClasses = true;
      if (!FindClassesKey(&classes)) return ERROR_INVALID_HANDLE;
      classes.access = IsWritable(classes.hive) ? ACCESS_MASK(KEY_ALL_ACCESS) : ACCESS_MASK(KEY_READ);
      *out = std::move(classes);
      return ERROR_SUCCESS;
    }
    if (handle == HKEY_CURRENT_USER || handle == HKEY_LOCAL_MACHINE) {
      const HiveId id = handle == HKEY_CURRENT_USER ? HiveId::kCurrentUser : HiveId::kLocalMachine;
      Refresh(id);
      *out = OpenKey{hive(id).root(), id,
                     IsWritable(id) ? ACCESS_MASK(KEY_ALL_ACCESS) : ACCESS_MASK(KEY_READ), false, {}};
      return ERROR_SUCCESS;
    }
    const auto it = m_handles.find(reinterpret_cast<ULONG_PTR>(handle));
    if (it == m_handles.end()) return ERROR_INVALID_HANDLE;
    if (it->second.isClasses) {
      *out = it->second;
      return FindClassesKey(out) ? ERROR_SUCCESS : ERROR_KEY_DELETED;
    }
    Refresh(it->second.hive);
    if (it->second.key->isDeleted) return ERROR_KEY_DELETED;
    *out = it->second;
    return ERROR_SUCCESS;
  }

  // Key `path` below Software\Classes of hive `id`, or null.
  std::shared_ptr<RegKey> ClassesKey(HiveId id, const std::vector<std::u16string>& path) {
    Refresh(id);
    std::shared_ptr<RegKey> key = walk(hive(id).root(), kClassesRoot);
    return key == nullptr ? nullptr : walk(std::move(key), path);
  }

  // Points a classes handle at its key as HKEY_CLASSES_ROOT merges the two
  // hives: the user's key where it exists, else the machine's. False when
  // neither has it.
  bool FindClassesKey(OpenKey* open) {
    for (HiveId id : {HiveId::kCurrentUser, HiveId::kLocalMachine}) {
      if (std::shared_ptr<RegKey> key = ClassesKey(id, open->classesPath)) {
        open->key = std::move(key);
        open->hive = id;
        return true;
      }
    }
    return false;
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

 private:
  Registry()
      : m_hives{HiveFile("HKEY_CURRENT_USER", {{u"Software"}}),
                HiveFile("HKEY_LOCAL_MACHINE", {{u"Software"}, {u"Software", u"Classes"}})} {
    // What is still only in a journal goes into its hive, so that a user
    // reading the hive file after the host finds every setting there.
    std::atexit([] { instance().CompactAtExit(); });
  }

  void CompactAtExit() {
    if (!m_loaded || !std::filesystem::exists(m_directory)) return;
    std::string error;
    ProfileLock lock = ProfileLock::Acquire(m_directory, ProfileLock::Mode::kExclusive,
                                            ProfileLock::Folder::kMustExist, &error);
    if (!lock.isHeld()) return;
    for (HiveId id : {HiveId::kCurrentUser, HiveId::kLocalMachine}) {
      HiveFile& h = hive(id);
      if (!IsWritable(id) || !CatchUp(h, &error)) continue;
      if (IsWritable(id)) (void)h.Compact(HiveFile::Compaction::kNow, &error);
    }
  }

  // HiveFile::CatchUp, saying so when the files turn out damaged.
  bool CatchUp(HiveFile& h, std::string* error) {
    const HiveState before = h.state();
    if (!h.CatchUp(error)) return false;
    if (before == HiveState::kLoaded && h.state() != HiveState::kLoaded) ReportRefused(h);
    return true;
  }

  static void ReportRefused(const HiveFile& h) {
    std::fprintf(stderr, "registry: %s; %s stays read-only and its file is not written\n",
                 h.problem().c_str(), h.rootName().c_str());
  }

  std::string m_directory;
  RegistryUser m_user = RegistryUser::kStandard;
  bool m_loaded = false;
  HiveFile m_hives[2];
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

std::vector<std::u16string> joined(const std::vector<std::u16string>& path,
                                   const std::vector<std::u16string>& names) {
  std::vector<std::u16string> full = path;
  full.insert(full.end(), names.begin(), names.end());
  return full;
}

// Where a change through a classes handle lands, as on Win32: in the user's
// classes when the key changed (or, for a new key, its parent) is there,
// else in the machine's. Turns `base` into a handle on that hive's key.
void place_classes_change(const std::vector<std::u16string>& names, bool createsKey, OpenKey* base) {
  Registry& registry = Registry::instance();
  const std::vector<std::u16string> full = joined(base->classesPath, names);
  HiveId id = HiveId::kLocalMachine;
  if (registry.ClassesKey(HiveId::kCurrentUser, full) != nullptr) {
    id = HiveId::kCurrentUser;
  } else if (registry.ClassesKey(HiveId::kLocalMachine, full) != nullptr) {
    id = HiveId::kLocalMachine;
  } else if (createsKey && registry.ClassesKey(HiveId::kLocalMachine, base->classesPath) == nullptr) {
    id = HiveId::kCurrentUser;
  }
  if (std::shared_ptr<RegKey> key = registry.ClassesKey(id, base->classesPath)) {
    base->key = std::move(key);
    base->hive = id;
  }
}

// The subkeys of a key as its handle sees them: for a classes handle those of
// both hives, in name order, the user's where both have one.
std::vector<std::shared_ptr<RegKey>> visible_subkeys(const OpenKey& open) {
  std::vector<std::shared_ptr<RegKey>> keys;
  if (!open.isClasses) {
    open.key->subkeys.ForEach([&](const std::shared_ptr<RegKey>& child) { keys.push_back(child); });
    return keys;
  }
  std::map<std::u16string, std::shared_ptr<RegKey>> merged;
  for (HiveId id : {HiveId::kLocalMachine, HiveId::kCurrentUser}) {
    if (std::shared_ptr<RegKey> key = Registry::instance().ClassesKey(id, open.classesPath)) {
      key->subkeys.ForEach([&](const std::shared_ptr<RegKey>& child) {
        merged[folded_name(child->name)] = child;
      });
    }
  }
  for (auto& entry : merged) keys.push_back(std::move(entry.second));
  return keys;
}

LSTATUS open_key(HKEY parent, LPCSTR subKey, REGSAM desired, PHKEY result) {
  if (result == nullptr) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  Registry& registry = Registry::instance();
  OpenKey base;
  if (LSTATUS status = registry.Resolve(parent, &base); status != ERROR_SUCCESS) return status;
  std::vector<std::u16string> names;
  if (LSTATUS status = split_path(subKey, &names); status != ERROR_SUCCESS) return status;
  OpenKey opened;
  if (base.isClasses) {
    opened.isClasses = true;
    opened.classesPath = joined(base.classesPath, names);
    if (!registry.FindClassesKey(&opened)) return ERROR_FILE_NOT_FOUND;
  } else {
    opened.key = walk(base.key, names);
    opened.hive = base.hive;
    if (opened.key == nullptr) return ERROR_FILE_NOT_FOUND;
  }
  if (LSTATUS status = grant_access(desired, registry.IsWritable(opened.hive), &opened.access);
      status != ERROR_SUCCESS) {
    return status;
  }
  *result = registry.AddHandle(std::move(opened));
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

// Locks the profile for a change to `key` that a file holds (a volatile key
// needs no lock) and checks, with what other processes did taken in, that the
// key is still there and its hive may change.
enum class Lasting { kNo, kYes };
LSTATUS begin_change(const OpenKey& open, const RegKey& key, Lasting lasting, ChangeScope* scope) {
  Registry& registry = Registry::instance();
  if (lasting == Lasting::kNo) return ERROR_SUCCESS;
  if (LSTATUS status = registry.BeginChange(open.hive, ProfileLock::Folder::kCreate, scope);
      status != ERROR_SUCCESS) {
    return status;
  }
  if (key.isDeleted) return ERROR_KEY_DELETED;
  return registry.IsWritable(open.hive) ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

Lasting lasting_if(bool lasting) { return lasting ? Lasting::kYes : Lasting::kNo; }

const char* root_name(const OpenKey& open) { return root_name_of(open.hive); }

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
    if (base.isClasses) place_classes_change(names, true, &base);
    const bool writable = registry.IsWritable(base.hive);
    ACCESS_MASK granted = 0;
    if (LSTATUS status = grant_access(desired, writable, &granted); status != ERROR_SUCCESS) {
      return status;
    }

    std::shared_ptr<RegKey> current = base.key;
    size_t depth = 0;
    auto find_existing = [&] {
      current = base.key;
      for (depth = 0; depth < names.size(); ++depth) {
        std::shared_ptr<RegKey> next = current->subkeys.FindShared(names[depth]);
        if (next == nullptr) break;
        current = std::move(next);
      }
    };
    find_existing();
    bool creates = depth < names.size();
    ChangeScope scope;
    if (creates) {
      if (!writable || (depth == 0 && !(base.access & KEY_CREATE_SUB_KEY)))
        return ERROR_ACCESS_DENIED;
      if (current->isVolatile && !makeVolatile) return ERROR_CHILD_MUST_BE_VOLATILE;
      if (base.key->Depth() + names.size() > kMaxKeyDepth) return ERROR_INVALID_PARAMETER;
      if (!makeVolatile) {
        if (LSTATUS status = begin_change(base, *base.key, Lasting::kYes, &scope);
            status != ERROR_SUCCESS) {
          return status;
        }
        // Another process may have made some of the keys meanwhile.
        find_existing();
        creates = depth < names.size();
      }
    }
    if (creates) {
      RegKey* parent = current.get();
      RegKey* topCreated = nullptr;
      for (size_t i = depth; i < names.size(); ++i) {
        RegKey* child = parent->AddSubkey(names[i]);
        child->isVolatile = makeVolatile;
        if (topCreated == nullptr) topCreated = child;
        parent = child;
      }
      if (!makeVolatile) {
        if (LSTATUS status = registry.Commit(base.hive, format_created_key(*parent, root_name(base)));
            status != ERROR_SUCCESS) {
          topCreated->parent->RemoveSubkey(topCreated);
          return status;
        }
      }
      current = walk(current, std::vector<std::u16string>(names.begin() +
                                                              static_cast<std::ptrdiff_t>(depth),
                                                          names.end()));
    }
    OpenKey created{std::move(current), base.hive, granted, false, {}};
    if (base.isClasses) {
      created.isClasses = true;
      created.classesPath = joined(base.classesPath, names);
    }
    *result = registry.AddHandle(std::move(created));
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
    if (LSTATUS status = Registry::instance().Resolve(key, &open); status != ERROR_SUCCESS) {
      return status;
    }
    return Registry::instance().Flush(open.hive);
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
    const RegValue* value = open.key->values.Find(value_name(name));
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
    ChangeScope scope;
    if (LSTATUS status = begin_change(open, *open.key, lasting_if(!open.key->isVolatile), &scope);
        status != ERROR_SUCCESS) {
      return status;
    }
    const FILETIME beforeTime = open.key->lastWrite;
    const std::u16string lookup = wideName;
    std::optional<RegValue> replaced =
        open.key->SetValue(std::move(wideName), type, data_from_caller(type, data, size));
    if (open.key->isVolatile) return ERROR_SUCCESS;
    const std::string change =
        format_set_value(*open.key, root_name(open), *open.key->values.Find(lookup));
    if (LSTATUS status = Registry::instance().Commit(open.hive, change); status != ERROR_SUCCESS) {
      if (replaced) {
        open.key->values.Set(std::move(replaced->name), replaced->type, std::move(replaced->data));
      } else {
        open.key->values.Remove(lookup);
      }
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
    const std::u16string wideName = value_name(name);
    if (open.key->values.Find(wideName) == nullptr) return ERROR_FILE_NOT_FOUND;
    ChangeScope scope;
    if (LSTATUS status = begin_change(open, *open.key, lasting_if(!open.key->isVolatile), &scope);
        status != ERROR_SUCCESS) {
      return status;
    }
    const FILETIME beforeTime = open.key->lastWrite;
    std::optional<ValueList::Removed> removed = open.key->RemoveValue(wideName);
    if (!removed) return ERROR_FILE_NOT_FOUND;  // Another process removed it first.
    if (open.key->isVolatile) return ERROR_SUCCESS;
    if (LSTATUS status = Registry::instance().Commit(
            open.hive, format_removed_value(*open.key, root_name(open), wideName));
        status != ERROR_SUCCESS) {
      open.key->values.Restore(std::move(*removed));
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
    if (base.isClasses) place_classes_change(names, false, &base);
    std::shared_ptr<RegKey> target = walk(base.key, names);
    if (target == nullptr) return ERROR_FILE_NOT_FOUND;
    if (!registry.IsWritable(base.hive) || target->isPermanent || !target->subkeys.empty()) {
      return ERROR_ACCESS_DENIED;
    }
    ChangeScope scope;
    if (LSTATUS status = begin_change(base, *target, lasting_if(!target->isVolatile), &scope);
        status != ERROR_SUCCESS) {
      return status == ERROR_KEY_DELETED ? ERROR_FILE_NOT_FOUND : status;
    }
    // Another process may have given it subkeys meanwhile.
    if (!target->subkeys.empty()) return ERROR_ACCESS_DENIED;
    const std::string change = format_removed_key(*target, root_name(base));
    RegKey* parent = target->parent;
    const FILETIME beforeTime = parent->lastWrite;
    std::shared_ptr<RegKey> removed = parent->RemoveSubkey(target.get());
    if (removed->isVolatile) return ERROR_SUCCESS;
    if (LSTATUS status = registry.Commit(base.hive, change); status != ERROR_SUCCESS) {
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
    const RegKey* found = nullptr;
    std::vector<std::shared_ptr<RegKey>> merged;
    if (open.isClasses) {
      merged = visible_subkeys(open);
      if (index >= merged.size()) return ERROR_NO_MORE_ITEMS;
      found = merged[index].get();
    } else {
      if (index >= open.key->subkeys.size()) return ERROR_NO_MORE_ITEMS;
      found = open.key->subkeys.at(index).get();
    }
    const RegKey& child = *found;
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
    const RegValue& value = open.key->values.at(index);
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
    DWORD subkeyCount = 0;
    if (open.isClasses) {
      for (const auto& child : visible_subkeys(open)) {
        longestSubkey = std::max(longestSubkey, ansi_length(child->name));
        ++subkeyCount;
      }
    } else {
      k.subkeys.ForEach([&](const std::shared_ptr<RegKey>& child) {
        longestSubkey = std::max(longestSubkey, ansi_length(child->name));
      });
      subkeyCount = static_cast<DWORD>(k.subkeys.size());
    }
    DWORD longestName = 0;
    DWORD longestData = 0;
    k.values.ForEach([&](const RegValue& value) {
      longestName = std::max(longestName, ansi_length(value.name));
      longestData = std::max(longestData, static_cast<DWORD>(data_for_caller(value).size()));
    });
    if (keyClass != nullptr) keyClass[0] = '\0';
    if (classSize != nullptr) *classSize = 0;
    if (subKeys != nullptr) *subKeys = subkeyCount;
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

std::string DefaultRegistryProfileDirectory() { return default_profile_directory(); }

std::vector<HiveStatus> RegistryHiveStatus() { return Registry::instance().Status(); }

std::string RefusedHiveMessage(const HiveStatus& status) {
  if (status.state == HiveState::kLoaded) return std::string();
  const std::string why = status.state == HiveState::kCorrupt ? "it has an error: " + status.problem
                                                              : "it cannot be read: " + status.problem;
  return "the registry hive " + status.file + " was refused, " + why + ". " + status.root +
         " is kept read-only and the file is left untouched, so settings changed now are not "
         "saved. To recover, quit, mend the file at the line named or move it aside (for "
         "example to " + status.file + ".bad), and start again: a missing hive starts empty.";
}

}  // namespace standin
