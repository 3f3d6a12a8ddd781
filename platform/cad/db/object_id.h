// AcDbObjectId and AcDbHandle: how objects of a drawing are named.
//
// An id names one object slot of one database for the life of that database;
// it stays valid after the object is erased (the slot then reports erased).
// Once the database is gone its ids name nothing, whatever drawing is made
// in the same memory later: they are not null, but they open nothing
// (eInvalidObjectId) and are not valid, and reading them never touches freed
// memory. An id is one word: the database's serial number, never reused,
// and where its slot is (internal/slot_blocks.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

class AcDbDatabase;
class AcDbObject;
class AcRxClass;

namespace standin::internal {
struct ObjectSlot;

// Platform internal (internal/slot_blocks.h): slots live in blocks aligned
// to kSlotBlockBytes whose first word is the block's base value; a slot's
// id value adds the slot's offset in the block in eights.
inline constexpr std::size_t kSlotBlockBytes = std::size_t(1) << 16;
inline std::uint64_t id_value_of(const ObjectSlot* slot) {
  if (slot == nullptr) return 0;
  const auto address = reinterpret_cast<std::uintptr_t>(slot);
  const auto* base = reinterpret_cast<const std::uint64_t*>(address & ~(kSlotBlockBytes - 1));
  return *base | (address & (kSlotBlockBytes - 1)) >> 3;
}
}  // namespace standin::internal

class AcDbHandle {
 public:
  AcDbHandle() = default;
  explicit AcDbHandle(std::uint64_t value) : m_value(value) {}
  // Parses hexadecimal text as DXF writes handles; an invalid text gives the
  // null handle.
  explicit AcDbHandle(const char* hex);
  bool isNull() const { return m_value == 0; }
  std::uint64_t value() const { return m_value; }
  // Upper-case hexadecimal without leading zeros, as the host prints it.
  void getIntoAsciiBuffer(char* buffer, std::size_t size = 17) const;
  bool operator==(const AcDbHandle&) const = default;
  auto operator<=>(const AcDbHandle&) const = default;

 private:
  std::uint64_t m_value = 0;
};

class AcDbObjectId {
 public:
  AcDbObjectId() = default;
  static const AcDbObjectId kNull;

  bool isNull() const { return m_value == 0; }
  // True when the id names an object of a live database (erased or not).
  bool isValid() const;
  // True when the object of a live database is erased; false for the null
  // id and the id of a closed drawing.
  bool isErased() const;
  // The live database of the object; nullptr for the null id and the id of
  // a closed drawing. So are handle() (the null handle) and objectClass().
  AcDbDatabase* database() const;
  AcDbHandle handle() const;
  // The class of the object, without opening it.
  AcRxClass* objectClass() const;
  // The id as a pointer-sized value (what ads_name holds); setFromOldId
  // takes any value, which names nothing unless it came from asOldId of an
  // id of a live database.
  std::intptr_t asOldId() const { return static_cast<std::intptr_t>(m_value); }
  AcDbObjectId& setFromOldId(std::intptr_t oldId);

  bool operator==(const AcDbObjectId&) const = default;
  bool operator<(const AcDbObjectId& other) const { return m_value < other.m_value; }

  // Platform internal: ids are made by the database from live slots, and
  // give their slot back only while the database lives (nullptr otherwise).
  explicit AcDbObjectId(const standin::internal::ObjectSlot* slot)
      : m_value(standin::internal::id_value_of(slot)) {}
  standin::internal::ObjectSlot* slot() const;

 private:
  std::uint64_t m_value = 0;
};

template <>
struct std::hash<AcDbObjectId> {
  std::size_t operator()(const AcDbObjectId& id) const noexcept {
    return std::hash<std::intptr_t>()(id.asOldId());
  }
};
