// AcDbObjectId and AcDbHandle: how objects of a drawing are named.
//
// An id names one object slot of one database for the life of that database;
// it stays valid after the object is erased (the slot then reports erased).
#pragma once

#include <cstdint>
#include <functional>

class AcDbDatabase;
class AcDbObject;
class AcRxClass;

namespace standin::internal {
struct ObjectSlot;
}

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

  bool isNull() const { return m_slot == nullptr; }
  // True when the id names an object that exists (erased or not).
  bool isValid() const;
  bool isErased() const;
  AcDbDatabase* database() const;
  AcDbHandle handle() const;
  // The class of the object, without opening it; nullptr for a null id.
  AcRxClass* objectClass() const;
  // The id as a pointer-sized value (what ads_name holds).
  std::intptr_t asOldId() const { return reinterpret_cast<std::intptr_t>(m_slot); }
  AcDbObjectId& setFromOldId(std::intptr_t oldId);

  bool operator==(const AcDbObjectId&) const = default;
  bool operator<(const AcDbObjectId& other) const { return m_slot < other.m_slot; }

  // Platform internal: ids are made by the database.
  explicit AcDbObjectId(standin::internal::ObjectSlot* slot) : m_slot(slot) {}
  standin::internal::ObjectSlot* slot() const { return m_slot; }

 private:
  standin::internal::ObjectSlot* m_slot = nullptr;
};

template <>
struct std::hash<AcDbObjectId> {
  std::size_t operator()(const AcDbObjectId& id) const noexcept {
    return std::hash<const void*>()(id.slot());
  }
};
