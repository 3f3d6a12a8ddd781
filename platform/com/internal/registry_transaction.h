// A change of the registry made of many calls that lasts whole or not at
// all: every step records how to undo itself, and a transaction that is not
// committed undoes its steps, newest first, when it ends.
//
//   RegistryTransaction change;
//   if (change.createKey(HKEY_CLASSES_ROOT, "Example.Class", nullptr) != ERROR_SUCCESS ||
//       change.setValue(HKEY_CLASSES_ROOT, "Example.Class", "", REG_SZ, text) != ERROR_SUCCESS) {
//     return;  // the destructor undoes what was done
//   }
//   std::move(change).Commit();
//
// Paths are full paths below a root key (the predefined handles), "" for
// the root itself. The undo is as good as the registry lets it be: a step
// that fails to undo (the hive became unwritable meanwhile) is skipped.
#pragma once

#include "win32/registry.h"

#include <optional>
#include <string>
#include <vector>

namespace standin::internal {

struct SavedRegistryValue {
  std::string name;
  DWORD type = 0;
  std::vector<BYTE> data;
};

// A key with everything below it, as read before it was deleted.
struct SavedRegistryKey {
  std::string name;
  std::vector<SavedRegistryValue> values;
  std::vector<SavedRegistryKey> subkeys;
};

class RegistryTransaction {
 public:
  RegistryTransaction() = default;
  RegistryTransaction(const RegistryTransaction&) = delete;
  RegistryTransaction& operator=(const RegistryTransaction&) = delete;
  ~RegistryTransaction();

  // Opens or creates the key at path (its parent must exist). *created
  // (when given) tells whether it is new.
  [[nodiscard]] LSTATUS createKey(HKEY root, const std::string& path, bool* created);
  [[nodiscard]] LSTATUS setValue(HKEY root, const std::string& path, const std::string& name, DWORD type,
                                 const std::vector<BYTE>& data);
  // ERROR_FILE_NOT_FOUND when the key or the value does not exist.
  [[nodiscard]] LSTATUS deleteValue(HKEY root, const std::string& path, const std::string& name);
  // Deletes the key and everything below it. ERROR_FILE_NOT_FOUND when the
  // key does not exist.
  [[nodiscard]] LSTATUS deleteTree(HKEY root, const std::string& path);

  // Keeps every change made so far.
  void Commit() &&;

 private:
  enum class UndoKind { kDeleteCreatedKey, kRestoreValue, kRestoreTree };
  struct Undo {
    UndoKind kind;
    HKEY root;
    std::string path;
    std::string valueName;
    std::optional<SavedRegistryValue> previous;  // kRestoreValue: nullopt when there was none
    SavedRegistryKey tree;                       // kRestoreTree
  };

  void rollback();

  std::vector<Undo> m_undo;
  bool m_committed = false;
};

// Whether the key at path exists; *empty (when given) whether it has
// neither subkeys nor values.
bool registry_key_exists(HKEY root, const std::string& path, bool* empty);

// Reads the key at path with everything below it.
[[nodiscard]] LSTATUS read_registry_tree(HKEY root, const std::string& path, SavedRegistryKey* tree);

// "parent\\name", or name when parent is the root ("").
std::string registry_child_path(const std::string& parent, const std::string& name);

}  // namespace standin::internal
