// The registry's keys and values in memory.
#include "win32/internal/registry_store.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "win32/internal/registry_text.h"

namespace standin::internal {

std::u16string folded_name(std::u16string_view name) {
  std::u16string folded(name.size(), u'\0');
  std::transform(name.begin(), name.end(), folded.begin(), fold_case);
  return folded;
}

// ----- Values ----------------------------------------------------------------

const RegValue* ValueList::Find(std::u16string_view name) const {
  return const_cast<ValueList*>(this)->FindMutable(name);
}

RegValue* ValueList::FindMutable(std::u16string_view name) {
  if (m_index) {
    const auto named = m_index->byName.find(folded_name(name));
    if (named == m_index->byName.end()) return nullptr;
    return &m_index->byOrder.find(named->second)->second;
  }
  for (RegValue& value : m_small) {
    if (compare_names(value.name, name) == 0) return &value;
  }
  return nullptr;
}

const RegValue& ValueList::at(size_t position) const {
  if (m_index) return m_index->byOrder.find_by_order(position)->second;
  return m_small[position];
}

std::optional<RegValue> ValueList::Set(std::u16string name, DWORD type, std::vector<BYTE> data) {
  RegValue* existing = FindMutable(name);
  if (existing != nullptr) {
    RegValue old{existing->name, existing->type, std::move(existing->data)};
    existing->type = type;
    existing->data = std::move(data);
    return old;
  }
  if (!m_index && m_small.size() < kSmall) {
    m_small.push_back(RegValue{std::move(name), type, std::move(data)});
    return std::nullopt;
  }
  if (!m_index) BuildIndex();
  const std::uint64_t order = m_nextOrder++;
  m_index->byName.emplace(folded_name(name), order);
  m_index->byOrder.insert({order, RegValue{std::move(name), type, std::move(data)}});
  return std::nullopt;
}

std::optional<ValueList::Removed> ValueList::Remove(std::u16string_view name) {
  if (m_index) {
    const auto named = m_index->byName.find(folded_name(name));
    if (named == m_index->byName.end()) return std::nullopt;
    const std::uint64_t order = named->second;
    const auto slot = m_index->byOrder.find(order);
    Removed removed{order, std::move(slot->second)};
    m_index->byOrder.erase(slot);
    m_index->byName.erase(named);
    return removed;
  }
  for (size_t i = 0; i < m_small.size(); ++i) {
    if (compare_names(m_small[i].name, name) != 0) continue;
    Removed removed{i, std::move(m_small[i])};
    m_small.erase(m_small.begin() + static_cast<std::ptrdiff_t>(i));
    return removed;
  }
  return std::nullopt;
}

void ValueList::Restore(Removed removed) {
  if (m_index) {
    m_index->byName.emplace(folded_name(removed.value.name), removed.order);
    m_index->byOrder.insert({removed.order, std::move(removed.value)});
    return;
  }
  const size_t position = std::min<size_t>(removed.order, m_small.size());
  m_small.insert(m_small.begin() + static_cast<std::ptrdiff_t>(position),
                 std::move(removed.value));
}

bool ValueList::operator==(const ValueList& other) const {
  if (size() != other.size()) return false;
  std::vector<const RegValue*> mine;
  mine.reserve(size());
  ForEach([&](const RegValue& value) { mine.push_back(&value); });
  size_t i = 0;
  bool same = true;
  other.ForEach([&](const RegValue& value) {
    const RegValue& own = *mine[i++];
    same = same && own.name == value.name && own.type == value.type && own.data == value.data;
  });
  return same;
}

void ValueList::BuildIndex() {
  m_index = std::make_unique<Index>();
  for (RegValue& value : m_small) {
    const std::uint64_t order = m_nextOrder++;
    m_index->byName.emplace(folded_name(value.name), order);
    m_index->byOrder.insert({order, std::move(value)});
  }
  m_small.clear();
  m_small.shrink_to_fit();
}

// ----- Subkeys ---------------------------------------------------------------

size_t SubkeyList::SmallPosition(std::u16string_view name) const {
  const auto it = std::lower_bound(m_small.begin(), m_small.end(), name,
                                   [](const std::shared_ptr<RegKey>& key, std::u16string_view n) {
                                     return compare_names(key->name, n) < 0;
                                   });
  return static_cast<size_t>(it - m_small.begin());
}

std::shared_ptr<RegKey> SubkeyList::FindShared(std::u16string_view name) const {
  if (m_index) {
    const auto it = m_index->find(folded_name(name));
    return it == m_index->end() ? nullptr : it->second;
  }
  const size_t position = SmallPosition(name);
  if (position < m_small.size() && compare_names(m_small[position]->name, name) == 0) {
    return m_small[position];
  }
  return nullptr;
}

RegKey* SubkeyList::Find(std::u16string_view name) const {
  if (m_index) {
    const auto it = m_index->find(folded_name(name));
    return it == m_index->end() ? nullptr : it->second.get();
  }
  const size_t position = SmallPosition(name);
  if (position < m_small.size() && compare_names(m_small[position]->name, name) == 0) {
    return m_small[position].get();
  }
  return nullptr;
}

const std::shared_ptr<RegKey>& SubkeyList::at(size_t position) const {
  if (m_index) return m_index->find_by_order(position)->second;
  return m_small[position];
}

void SubkeyList::Insert(std::shared_ptr<RegKey> key) {
  if (!m_index && m_small.size() < kSmall) {
    const size_t position = SmallPosition(key->name);
    m_small.insert(m_small.begin() + static_cast<std::ptrdiff_t>(position), std::move(key));
    return;
  }
  if (!m_index) {
    m_index = std::make_unique<OrderedIndex<std::u16string, std::shared_ptr<RegKey>>>();
    for (auto& existing : m_small) m_index->insert({folded_name(existing->name), std::move(existing)});
    m_small.clear();
    m_small.shrink_to_fit();
  }
  std::u16string folded = folded_name(key->name);
  m_index->insert({std::move(folded), std::move(key)});
}

std::shared_ptr<RegKey> SubkeyList::Erase(std::u16string_view name) {
  if (m_index) {
    const auto it = m_index->find(folded_name(name));
    if (it == m_index->end()) return nullptr;
    std::shared_ptr<RegKey> key = std::move(it->second);
    m_index->erase(it);
    return key;
  }
  const size_t position = SmallPosition(name);
  if (position >= m_small.size() || compare_names(m_small[position]->name, name) != 0) {
    return nullptr;
  }
  std::shared_ptr<RegKey> key = std::move(m_small[position]);
  m_small.erase(m_small.begin() + static_cast<std::ptrdiff_t>(position));
  return key;
}

std::vector<std::shared_ptr<RegKey>> SubkeyList::TakeAll() {
  std::vector<std::shared_ptr<RegKey>> all;
  if (m_index) {
    all.reserve(m_index->size());
    for (auto& entry : *m_index) all.push_back(std::move(entry.second));
    m_index.reset();
  } else {
    all = std::move(m_small);
    m_small.clear();
  }
  return all;
}

// ----- Keys ------------------------------------------------------------------

RegKey::~RegKey() {
  // A hive may be hundreds of levels deep: each key handed to `pending` has
  // lost its subkeys before it goes, so no destructor recurses.
  std::vector<std::shared_ptr<RegKey>> pending = subkeys.TakeAll();
  while (!pending.empty()) {
    std::shared_ptr<RegKey> key = std::move(pending.back());
    pending.pop_back();
    key->parent = nullptr;
    if (key.use_count() == 1) {
      for (auto& child : key->subkeys.TakeAll()) pending.push_back(std::move(child));
    }
  }
}

RegKey* RegKey::AddSubkey(std::u16string subkeyName) {
  auto child = std::make_shared<RegKey>();
  child->name = std::move(subkeyName);
  child->parent = this;
  child->lastWrite = current_file_time();
  RegKey* raw = child.get();
  subkeys.Insert(std::move(child));
  lastWrite = raw->lastWrite;
  return raw;
}

std::optional<RegValue> RegKey::SetValue(std::u16string valueName, DWORD type,
                                         std::vector<BYTE> data) {
  lastWrite = current_file_time();
  return values.Set(std::move(valueName), type, std::move(data));
}

std::optional<ValueList::Removed> RegKey::RemoveValue(std::u16string_view valueName) {
  std::optional<ValueList::Removed> removed = values.Remove(valueName);
  if (removed) lastWrite = current_file_time();
  return removed;
}

void mark_deleted(RegKey& key, bool deleted) {
  std::vector<RegKey*> pending = {&key};
  while (!pending.empty()) {
    RegKey* next = pending.back();
    pending.pop_back();
    next->isDeleted = deleted;
    next->subkeys.ForEach([&](const std::shared_ptr<RegKey>& child) { pending.push_back(child.get()); });
  }
}

std::shared_ptr<RegKey> RegKey::RemoveSubkey(RegKey* child) {
  if (subkeys.Find(child->name) != child) return nullptr;
  std::shared_ptr<RegKey> owned = subkeys.Erase(child->name);
  mark_deleted(*owned, true);
  owned->parent = nullptr;
  lastWrite = current_file_time();
  return owned;
}

void RegKey::RestoreSubkey(std::shared_ptr<RegKey> child) {
  mark_deleted(*child, false);
  child->parent = this;
  subkeys.Insert(std::move(child));
}

size_t RegKey::Depth() const {
  size_t depth = 0;
  for (const RegKey* key = parent; key != nullptr; key = key->parent) ++depth;
  return depth;
}

void merge_tree(RegKey& live, RegKey& fresh) {
  // The fresh keys still to pair up are owned here, as their parents let go.
  std::vector<std::pair<RegKey*, std::shared_ptr<RegKey>>> pending;
  std::shared_ptr<RegKey> freshRoot(&fresh, [](RegKey*) {});
  pending.emplace_back(&live, std::move(freshRoot));
  while (!pending.empty()) {
    RegKey* kept = pending.back().first;
    const std::shared_ptr<RegKey> incoming = std::move(pending.back().second);
    pending.pop_back();
    bool changed = false;
    if (!(kept->values == incoming->values)) {
      kept->values = std::move(incoming->values);
      changed = true;
    }
    // Both lists come out in name order, so one pass pairs them up.
    std::vector<std::shared_ptr<RegKey>> old = kept->subkeys.TakeAll();
    std::vector<std::shared_ptr<RegKey>> now = incoming->subkeys.TakeAll();
    size_t i = 0;
    size_t j = 0;
    while (i < old.size() || j < now.size()) {
      const int order = i == old.size()   ? 1
                        : j == now.size() ? -1
                                          : compare_names(old[i]->name, now[j]->name);
      if (order < 0) {
        if (old[i]->isVolatile) {
          kept->subkeys.Insert(std::move(old[i]));
        } else {
          mark_deleted(*old[i], true);
          old[i]->parent = nullptr;
          changed = true;
        }
        ++i;
      } else if (order > 0) {
        now[j]->parent = kept;
        kept->subkeys.Insert(std::move(now[j]));
        changed = true;
        ++j;
      } else {
        // A key this process made volatile is in the file all the same.
        old[i]->isVolatile = false;
        pending.emplace_back(old[i].get(), std::move(now[j]));
        kept->subkeys.Insert(std::move(old[i]));
        ++i;
        ++j;
      }
    }
    if (changed) kept->lastWrite = incoming->lastWrite;
  }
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
