// The registry's keys and values in memory: one tree per hive.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "win32/win32_types.h"

namespace standin::internal {

struct RegValue {
  std::u16string name;  // As created; "" is the default value.
  DWORD type = 0;
  std::vector<BYTE> data;  // String types as UTF-16LE, as the registry keeps them.
};

// A key owns its subkeys; open handles share ownership, so a deleted key
// lives on, marked deleted, while a handle refers to it.
struct RegKey {
  std::u16string name;  // As created; "" for a hive root.
  RegKey* parent = nullptr;
  std::vector<std::shared_ptr<RegKey>> subkeys;  // In name order, case ignored.
  std::vector<RegValue> values;                  // In creation order.
  FILETIME lastWrite{};
  bool isVolatile = false;   // Never written to the hive file.
  bool isPermanent = false;  // A hive root or a key every hive has: never deleted.
  bool isDeleted = false;

  RegKey* FindSubkey(std::u16string_view subkeyName) const;
  // Index of the subkey named `subkeyName`, or where it would go.
  size_t SubkeyPosition(std::u16string_view subkeyName) const;
  // Adds a subkey (which must not exist yet) and returns it.
  RegKey* AddSubkey(std::u16string subkeyName);
  RegValue* FindValue(std::u16string_view valueName);
  // Sets a value, keeping the position (and name case) of one it replaces.
  void SetValue(std::u16string valueName, DWORD type, std::vector<BYTE> data);
  // Removes a value; false when there is none of that name.
  bool RemoveValue(std::u16string_view valueName);
  // Removes subkey `child` (with all below it), marking it deleted, and
  // hands back its ownership.
  std::shared_ptr<RegKey> RemoveSubkey(RegKey* child);
  // Puts back a subkey taken out by RemoveSubkey.
  void RestoreSubkey(std::shared_ptr<RegKey> child);
};

// The wall-clock time as a FILETIME, for last-write times.
FILETIME current_file_time();

}  // namespace standin::internal
