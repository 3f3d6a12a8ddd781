// Undoable registry steps: each reads what it is about to change first.
#include "com/internal/registry_transaction.h"

#include <utility>

namespace standin::internal {
namespace {

// An open key, closed when it goes.
class OpenKey {
 public:
  OpenKey() = default;
  OpenKey(const OpenKey&) = delete;
  OpenKey& operator=(const OpenKey&) = delete;
  ~OpenKey() {
    if (m_key) {
      RegCloseKey(m_key);
    }
  }
  LSTATUS open(HKEY root, const std::string& path, REGSAM access) {
    return RegOpenKeyExA(root, path.c_str(), 0, access, &m_key);
  }
  HKEY get() const { return m_key; }
  PHKEY out() { return &m_key; }

 private:
  HKEY m_key = nullptr;
};

LSTATUS read_value(HKEY key, const std::string& name, SavedRegistryValue* value) {
  DWORD type = 0;
  DWORD size = 0;
  LSTATUS status = RegQueryValueExA(key, name.c_str(), nullptr, &type, nullptr, &size);
  if (status != ERROR_SUCCESS) {
    return status;
  }
  value->name = name;
  value->type = type;
  value->data.assign(size, 0);
  status = RegQueryValueExA(key, name.c_str(), nullptr, &type, size ? value->data.data() : nullptr, &size);
  value->data.resize(size);
  return status;
}

LSTATUS read_tree(HKEY key, SavedRegistryKey* tree) {
  DWORD subkeys = 0;
  DWORD longestSubkey = 0;
  DWORD values = 0;
  DWORD longestValueName = 0;
  LSTATUS status = RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, &subkeys, &longestSubkey, nullptr, &values,
                                    &longestValueName, nullptr, nullptr, nullptr);
  if (status != ERROR_SUCCESS) {
    return status;
  }
  for (DWORD index = 0; index < values; ++index) {
    std::string name(longestValueName + 1, '\0');
    DWORD nameSize = static_cast<DWORD>(name.size());
    status = RegEnumValueA(key, index, name.data(), &nameSize, nullptr, nullptr, nullptr, nullptr);
    if (status != ERROR_SUCCESS) {
      return status;
    }
    name.resize(nameSize);
    SavedRegistryValue value;
    status = read_value(key, name, &value);
    if (status != ERROR_SUCCESS) {
      return status;
    }
    tree->values.push_back(std::move(value));
  }
  for (DWORD index = 0; index < subkeys; ++index) {
    std::string name(longestSubkey + 1, '\0');
    status = RegEnumKeyA(key, index, name.data(), static_cast<DWORD>(name.size()));
    if (status != ERROR_SUCCESS) {
      return status;
    }
    name.resize(name.find('\0'));
    OpenKey child;
    status = child.open(key, name, KEY_READ);
    if (status != ERROR_SUCCESS) {
      return status;
    }
    SavedRegistryKey saved;
    saved.name = name;
    status = read_tree(child.get(), &saved);
    if (status != ERROR_SUCCESS) {
      return status;
    }
    tree->subkeys.push_back(std::move(saved));
  }
  return ERROR_SUCCESS;
}

LSTATUS delete_tree(HKEY root, const std::string& path) {
  {
    OpenKey key;
    LSTATUS status = key.open(root, path, KEY_READ | KEY_WRITE);
    if (status != ERROR_SUCCESS) {
      return status;
    }
    char name[256];
    // Always the first subkey: each one deleted moves the next into place.
    while ((status = RegEnumKeyA(key.get(), 0, name, sizeof name)) == ERROR_SUCCESS) {
      status = delete_tree(root, registry_child_path(path, name));
      if (status != ERROR_SUCCESS) {
        return status;
      }
    }
    if (status != ERROR_NO_MORE_ITEMS) {
      return status;
    }
  }
  return RegDeleteKeyA(root, path.c_str());
}

LSTATUS write_tree(HKEY root, const std::string& path, const SavedRegistryKey& tree) {
  OpenKey key;
  LSTATUS status =
      RegCreateKeyExA(root, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, key.out(), nullptr);
  if (status != ERROR_SUCCESS) {
    return status;
  }
  for (const SavedRegistryValue& value : tree.values) {
    status = RegSetValueExA(key.get(), value.name.c_str(), 0, value.type, value.data.data(),
                            static_cast<DWORD>(value.data.size()));
    if (status != ERROR_SUCCESS) {
      return status;
    }
  }
  for (const SavedRegistryKey& subkey : tree.subkeys) {
    status = write_tree(root, registry_child_path(path, subkey.name), subkey);
    if (status != ERROR_SUCCESS) {
      return status;
    }
  }
  return ERROR_SUCCESS;
}

}  // namespace

std::string registry_child_path(const std::string& parent, const std::string& name) {
  return parent.empty() ? name : parent + "\\" + name;
}

bool registry_key_exists(HKEY root, const std::string& path, bool* empty) {
  OpenKey key;
  if (key.open(root, path, KEY_READ) != ERROR_SUCCESS) {
    return false;
  }
  if (empty) {
    DWORD subkeys = 0;
    DWORD values = 0;
    *empty = RegQueryInfoKeyA(key.get(), nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values, nullptr,
                              nullptr, nullptr, nullptr) == ERROR_SUCCESS &&
             subkeys == 0 && values == 0;
  }
  return true;
}

LSTATUS read_registry_tree(HKEY root, const std::string& path, SavedRegistryKey* tree) {
  OpenKey key;
  const LSTATUS status = key.open(root, path, KEY_READ);
  if (status != ERROR_SUCCESS) {
    return status;
  }
  return read_tree(key.get(), tree);
}

RegistryTransaction::~RegistryTransaction() {
  if (!m_committed) {
    rollback();
  }
}

void RegistryTransaction::Commit() && {
  m_committed = true;
  m_undo.clear();
}

LSTATUS RegistryTransaction::createKey(HKEY root, const std::string& path, bool* created) {
  OpenKey key;
  DWORD disposition = 0;
  const LSTATUS status = RegCreateKeyExA(root, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr,
                                         key.out(), &disposition);
  if (status != ERROR_SUCCESS) {
    return status;
  }
  const bool isNew = disposition == REG_CREATED_NEW_KEY;
  if (isNew) {
    m_undo.push_back(Undo{UndoKind::kDeleteCreatedKey, root, path, {}, std::nullopt, {}});
  }
  if (created) {
    *created = isNew;
  }
  return ERROR_SUCCESS;
}

LSTATUS RegistryTransaction::setValue(HKEY root, const std::string& path, const std::string& name, DWORD type,
                                      const std::vector<BYTE>& data) {
  OpenKey key;
  LSTATUS status = key.open(root, path, KEY_READ | KEY_WRITE);
  if (status != ERROR_SUCCESS) {
    return status;
  }
  std::optional<SavedRegistryValue> previous;
  SavedRegistryValue saved;
  status = read_value(key.get(), name, &saved);
  if (status == ERROR_SUCCESS) {
    previous = std::move(saved);
  } else if (status != ERROR_FILE_NOT_FOUND) {
    return status;
  }
  status = RegSetValueExA(key.get(), name.c_str(), 0, type, data.data(), static_cast<DWORD>(data.size()));
  if (status != ERROR_SUCCESS) {
    return status;
  }
  m_undo.push_back(Undo{UndoKind::kRestoreValue, root, path, name, std::move(previous), {}});
  return ERROR_SUCCESS;
}

LSTATUS RegistryTransaction::deleteValue(HKEY root, const std::string& path, const std::string& name) {
  OpenKey key;
  LSTATUS status = key.open(root, path, KEY_READ | KEY_WRITE);
  if (status != ERROR_SUCCESS) {
    return status;
  }
  SavedRegistryValue saved;
  status = read_value(key.get(), name, &saved);
  if (status != ERROR_SUCCESS) {
    return status;
  }
  status = RegDeleteValueA(key.get(), name.c_str());
  if (status != ERROR_SUCCESS) {
    return status;
  }
  m_undo.push_back(Undo{UndoKind::kRestoreValue, root, path, name, std::move(saved), {}});
  return ERROR_SUCCESS;
}

LSTATUS RegistryTransaction::deleteTree(HKEY root, const std::string& path) {
  SavedRegistryKey tree;
  LSTATUS status = read_registry_tree(root, path, &tree);
  if (status != ERROR_SUCCESS) {
    return status;
  }
  status = delete_tree(root, path);
  // A tree deleted part way is put back at once: the caller sees one failed
  // step, not half of one.
  if (status != ERROR_SUCCESS) {
    (void)write_tree(root, path, tree);
    return status;
  }
  m_undo.push_back(Undo{UndoKind::kRestoreTree, root, path, {}, std::nullopt, std::move(tree)});
  return ERROR_SUCCESS;
}

void RegistryTransaction::rollback() {
  for (auto undo = m_undo.rbegin(); undo != m_undo.rend(); ++undo) {
    switch (undo->kind) {
      case UndoKind::kDeleteCreatedKey:
        (void)delete_tree(undo->root, undo->path);
        break;
      case UndoKind::kRestoreValue: {
        OpenKey key;
        if (key.open(undo->root, undo->path, KEY_WRITE) != ERROR_SUCCESS) {
          break;
        }
        if (undo->previous) {
          (void)RegSetValueExA(key.get(), undo->valueName.c_str(), 0, undo->previous->type,
                               undo->previous->data.data(), static_cast<DWORD>(undo->previous->data.size()));
        } else {
          (void)RegDeleteValueA(key.get(), undo->valueName.c_str());
        }
        break;
      }
      case UndoKind::kRestoreTree:
        (void)write_tree(undo->root, undo->path, undo->tree);
        break;
    }
  }
  m_undo.clear();
}

}  // namespace standin::internal
