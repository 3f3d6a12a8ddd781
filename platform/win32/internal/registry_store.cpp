// The registry's keys and values in memory.
#include "win32/internal/registry_store.h"

#include <algorithm>
#include <chrono>

#include "win32/internal/registry_text.h"

namespace standin::internal {

// Keeps a tree of keys in which subkeys stay sorted by compare_names and are found by binary
// search, while values stay in creation order and are searched one by one. SubkeyPosition serves
// both lookup and insertion, so the two agree on the order. RemoveSubkey detaches a subtree and
// RestoreSubkey can put the same one back.
RegKey* RegKey::FindSubkey(std::u16string_view subkeyName) const {
  const size_t position = SubkeyPosition(subkeyName);
  if (position < subkeys.size() && compare_names(subkeys[position]->name, subkeyName) == 0) {
    return subkeys[position].get();
  }
  return nullptr;
}

size_t RegKey::SubkeyPosition(std::u16string_view subkeyName) const {
  const auto it = std::lower_bound(subkeys.begin(), subkeys.end(), subkeyName,
                                   [](const std::shared_ptr<RegKey>& key, std::u16string_view n) {
                                     return compare_names(key->name, n) < 0;
                                   });
  return static_cast<size_t>(it - subkeys.begin());
}

// The name is not checked for a duplicate; a second key of that name would make lookups find only
// one of them.
RegKey* RegKey::AddSubkey(std::u16string subkeyName) {
  const size_t position = SubkeyPosition(subkeyName);
  auto child = std::make_shared<RegKey>();
  child->name = std::move(subkeyName);
  child->parent = this;
  child->lastWrite = current_file_time();
  RegKey* raw = child.get();
  subkeys.insert(subkeys.begin() + static_cast<std::ptrdiff_t>(position), std::move(child));
  lastWrite = raw->lastWrite;
  return raw;
}

// The pointer goes into the values vector, so adding or removing a value can invalidate it.
RegValue* RegKey::FindValue(std::u16string_view valueName) {
  for (RegValue& value : values) {
    if (compare_names(value.name, valueName) == 0) return &value;
  }
  return nullptr;
}

void RegKey::SetValue(std::u16string valueName, DWORD type, std::vector<BYTE> data) {
  lastWrite = current_file_time();
  if (RegValue* existing = FindValue(valueName)) {
    existing->type = type;
    existing->data = std::move(data);
    return;
  }
  values.push_back(RegValue{std::move(valueName), type, std::move(data)});
}

bool RegKey::RemoveValue(std::u16string_view valueName) {
  const auto it = std::find_if(values.begin(), values.end(), [&](const RegValue& value) {
    return compare_names(value.name, valueName) == 0;
  });
  if (it == values.end()) return false;
  values.erase(it);
  lastWrite = current_file_time();
  return true;
}

namespace {
// Marks the whole subtree, since a handle may refer to a key far below the one removed.
void mark_deleted(RegKey& key, bool deleted) {
  key.isDeleted = deleted;
  for (const auto& child : key.subkeys) mark_deleted(*child, deleted);
}
}  // namespace

std::shared_ptr<RegKey> RegKey::RemoveSubkey(RegKey* child) {
  const auto it =
      std::find_if(subkeys.begin(), subkeys.end(),
                   [&](const std::shared_ptr<RegKey>& key) { return key.get() == child; });
  if (it == subkeys.end()) return nullptr;
  // Ownership moves out before the erase, so the key survives the loss of its slot.
  std::shared_ptr<RegKey> owned = std::move(*it);
  subkeys.erase(it);
  mark_deleted(*owned, true);
  // Only the removed key loses its parent; the keys below it stay linked to each other.
  owned->parent = nullptr;
  lastWrite = current_file_time();
  return owned;
}

// Unlike the other changes, this leaves lastWrite as it is.
void RegKey::RestoreSubkey(std::shared_ptr<RegKey> child) {
  mark_deleted(*child, false);
  child->parent = this;
  const size_t position = SubkeyPosition(child->name);
  subkeys.insert(subkeys.begin() + static_cast<std::ptrdiff_t>(position), std::move(child));
}

FILETIME current_file_time() {
  // FILETIME counts 100-nanosecond intervals since 1601-01-01.
  constexpr std::uint64_t kUnixEpochAsFileTime = 116444736000000000ULL;
  const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
  // Dividing nanoseconds by 100 gives FILETIME ticks: one second is 10,000,000 of them.
  const auto ticks = static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(since_epoch).count() / 100);
  const std::uint64_t value = ticks + kUnixEpochAsFileTime;
  return FILETIME{static_cast<DWORD>(value), static_cast<DWORD>(value >> 32)};
}

}  // namespace standin::internal
