// The registry's keys and values in memory: one tree per hive, each key's
// subkeys and values found by their case-folded names.
#pragma once

#include <ext/pb_ds/assoc_container.hpp>
#include <ext/pb_ds/tree_policy.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "win32/win32_types.h"

namespace standin::internal {

// The real registry's limits: a key name holds at most 255 characters and a
// key lies at most 512 levels below the root of its hive.
inline constexpr size_t kMaxKeyNameLength = 255;
inline constexpr size_t kMaxKeyDepth = 512;

struct RegKey;

struct RegValue {
  std::u16string name;  // As created; "" is the default value.
  DWORD type = 0;
  std::vector<BYTE> data;  // String types as UTF-16LE, as the registry keeps them.
};

// The name every comparison of key and value names uses.
std::u16string folded_name(std::u16string_view name);

// A tree that also finds its n-th element in logarithmic time.
template <typename Key, typename Mapped>
using OrderedIndex = __gnu_pbds::tree<Key, Mapped, std::less<Key>, __gnu_pbds::rb_tree_tag,
                                      __gnu_pbds::tree_order_statistics_node_update>;

// A key's values in creation order. Finding one by name, by position,
// adding and removing one take logarithmic time; a key with few values keeps
// them in a plain vector, since most keys have a handful.
class ValueList {
 public:
  // A removed value with its place, to put it back where it was.
  struct Removed {
    std::uint64_t order = 0;
    RegValue value;
  };

  size_t size() const { return m_index ? m_index->byOrder.size() : m_small.size(); }
  bool empty() const { return size() == 0; }
  const RegValue* Find(std::u16string_view name) const;
  // The value at `position` in creation order; position < size().
  const RegValue& at(size_t position) const;
  // Sets a value, keeping the place and the name's case of one it replaces,
  // which it hands back.
  std::optional<RegValue> Set(std::u16string name, DWORD type, std::vector<BYTE> data);
  std::optional<Removed> Remove(std::u16string_view name);
  // Puts back a value taken out by Remove, at its old place.
  void Restore(Removed removed);
  // Calls `visit` for each value in creation order.
  template <typename Visit>
  void ForEach(Visit&& visit) const {
    if (m_index) {
      for (const auto& entry : m_index->byOrder) visit(entry.second);
    } else {
      for (const RegValue& value : m_small) visit(value);
    }
  }
  // Same names (with their case), types and data in the same order.
  bool operator==(const ValueList& other) const;

 private:
  static constexpr size_t kSmall = 16;
  struct Index {
    OrderedIndex<std::uint64_t, RegValue> byOrder;
    std::map<std::u16string, std::uint64_t> byName;  // Folded name to order.
  };
  RegValue* FindMutable(std::u16string_view name);
  void BuildIndex();

  std::vector<RegValue> m_small;  // Used until the index exists.
  std::unique_ptr<Index> m_index;
  std::uint64_t m_nextOrder = 0;
};

// A key's subkeys in name order (case ignored), with the same costs as
// ValueList.
class SubkeyList {
 public:
  size_t size() const { return m_index ? m_index->size() : m_small.size(); }
  bool empty() const { return size() == 0; }
  RegKey* Find(std::u16string_view name) const;
  std::shared_ptr<RegKey> FindShared(std::u16string_view name) const;
  // The subkey at `position` in name order; position < size().
  const std::shared_ptr<RegKey>& at(size_t position) const;
  // Adds a subkey, which must not be there yet.
  void Insert(std::shared_ptr<RegKey> key);
  // Takes out the subkey of that name and hands it back (null when none).
  std::shared_ptr<RegKey> Erase(std::u16string_view name);
  // Calls `visit` for each subkey in name order.
  template <typename Visit>
  void ForEach(Visit&& visit) const {
    if (m_index) {
      for (const auto& entry : *m_index) visit(entry.second);
    } else {
      for (const auto& key : m_small) visit(key);
    }
  }
  // Hands every subkey back, emptying the list.
  std::vector<std::shared_ptr<RegKey>> TakeAll();

 private:
  static constexpr size_t kSmall = 16;
  size_t SmallPosition(std::u16string_view name) const;

  std::vector<std::shared_ptr<RegKey>> m_small;  // Sorted; used until the index exists.
  std::unique_ptr<OrderedIndex<std::u16string, std::shared_ptr<RegKey>>> m_index;
};

// A key owns its subkeys; open handles share ownership, so a deleted key
// lives on, marked deleted, while a handle refers to it.
struct RegKey {
  RegKey() = default;
  RegKey(const RegKey&) = delete;
  RegKey& operator=(const RegKey&) = delete;
  // Takes the subkeys down one by one rather than by recursion.
  ~RegKey();

  std::u16string name;  // As created; "" for a hive root.
  RegKey* parent = nullptr;
  SubkeyList subkeys;
  ValueList values;
  FILETIME lastWrite{};
  bool isVolatile = false;   // Never written to the hive file.
  bool isPermanent = false;  // A hive root or a key every hive has: never deleted.
  bool isDeleted = false;

  RegKey* FindSubkey(std::u16string_view subkeyName) const { return subkeys.Find(subkeyName); }
  // Adds a subkey (which must not exist yet) and returns it.
  RegKey* AddSubkey(std::u16string subkeyName);
  // Sets a value (see ValueList::Set) and the key's last-write time.
  std::optional<RegValue> SetValue(std::u16string valueName, DWORD type, std::vector<BYTE> data);
  // Removes a value (see ValueList::Remove); nullopt when there is none.
  std::optional<ValueList::Removed> RemoveValue(std::u16string_view valueName);
  // Removes subkey `child` (with all below it), marking it deleted, and
  // hands back its ownership.
  std::shared_ptr<RegKey> RemoveSubkey(RegKey* child);
  // Puts back a subkey taken out by RemoveSubkey.
  void RestoreSubkey(std::shared_ptr<RegKey> child);
  // Levels below the root of the hive: 0 for the root.
  size_t Depth() const;
};

// Marks `key` and everything below it deleted (or no longer deleted).
void mark_deleted(RegKey& key, bool deleted);

// Makes the tree of `live` hold what `fresh` holds, keeping the key objects
// that are in both, so that open handles follow: keys only in `live` are
// removed and marked deleted, keys only in `fresh` move over. Volatile keys
// of `live` (never in a file) stay. `fresh` is left empty.
void merge_tree(RegKey& live, RegKey& fresh);

// The wall-clock time as a FILETIME, for last-write times.
FILETIME current_file_time();

}  // namespace standin::internal
