// Slot blocks: the memory the object slots of every database live in, and
// how an id's value finds its slot, or finds that its drawing is gone.
//
// An id must never reach an object of another drawing nor read freed
// memory, and yet it stays one word: ids sit in every object (owner, layer,
// block...) and a drawing of a million objects must stay small and quick to
// read. So:
// - Every database has a serial number, never reused in the process (32
//   bits, counted from 1; the process stops rather than reuse one).
// - Slots live in blocks of kSlotBlockBytes, aligned to their size, that a
//   database frees when it goes. Each block has a number, and the process's
//   table of block numbers, which is never freed, records for each number
//   the block, the serial of its database and the slots made in it. A
//   number is given to a new block once its old block is freed (its record
//   names nothing in between).
// - An id's value is serial << 32 | block number << 13 | the slot's offset in
//   its block in eights (a slot's id is its block's base value plus that,
//   which object_id.h computes inline), and an entity name's first word is
//   that value. slot_of_value checks the block number against the table,
//   the serial against the table's record and the offset against the slots
//   made: an id of a closed drawing (its serial is in no record any more,
//   even when its number and memory serve another drawing now) or a forged
//   value finds nothing, and all it reads is the table.
// An object keeps the address of its own slot (AcDbObject::standinSlot), and
// a block starts with its base value and its database, for the way back
// from a slot: only ids pay the check.
#pragma once

#include <cstddef>
#include <cstdint>

#include "cad/db/internal/object_slot.h"
#include "cad/db/object_id.h"

class AcDbDatabase;

namespace standin::internal {

inline constexpr unsigned kOffsetBits = 13;  // offsets in eights of a block of 64 KiB
inline constexpr unsigned kBlockNumberBits = 19;
static_assert(kSlotBlockBytes == std::size_t(8) << kOffsetBits, "an offset in eights fits its field");
static_assert(kOffsetBits + kBlockNumberBits == 32, "the serial takes the upper half of the value");
static_assert(sizeof(void*) == 8, "an id's value is one 64-bit word");

// The start of every block.
struct SlotBlockHeader {
  std::uint64_t baseValue;  // first: read by id_value_of (object_id.h)
  AcDbDatabase* database;
};
static_assert(offsetof(SlotBlockHeader, baseValue) == 0, "id_value_of reads the base value as the first word");

// The first slot sits after the header, at a slot boundary; slots are a
// whole number of eights apart.
inline constexpr std::size_t kFirstSlotOffset =
    (sizeof(SlotBlockHeader) + alignof(ObjectSlot) - 1) / alignof(ObjectSlot) * alignof(ObjectSlot);
inline constexpr std::size_t kBlockSlots = (kSlotBlockBytes - kFirstSlotOffset) / sizeof(ObjectSlot);
static_assert(sizeof(ObjectSlot) % 8 == 0 && kFirstSlotOffset % 8 == 0, "slots sit at offsets in eights");

// The table's record of one block number.
struct SlotBlockRecord {
  SlotBlockHeader* block;  // nullptr while the number is free
  std::uint32_t serial;    // the block's database's serial; 0 while free
  std::uint32_t used;      // slots made in the block, from the first
};

// Every block number given so far. Constant-initialised and never
// destroyed: ids may be checked during static destruction.
struct SlotBlockTable {
  SlotBlockRecord* records;
  std::uint32_t count;
  std::uint32_t capacity;
};
extern SlotBlockTable s_slotBlocks __attribute__((visibility("hidden")));

inline SlotBlockHeader* block_of(const ObjectSlot* slot) {
  return reinterpret_cast<SlotBlockHeader*>(reinterpret_cast<std::uintptr_t>(slot) & ~(kSlotBlockBytes - 1));
}

inline ObjectSlot* slot_at(SlotBlockHeader* block, std::size_t index) {
  return reinterpret_cast<ObjectSlot*>(reinterpret_cast<std::byte*>(block) + kFirstSlotOffset +
                                       index * sizeof(ObjectSlot));
}

inline std::uint32_t number_of(const SlotBlockHeader* block) {
  return static_cast<std::uint32_t>(block->baseValue >> kOffsetBits) & ((1u << kBlockNumberBits) - 1);
}

// The database a live slot belongs to.
inline AcDbDatabase* database_of(const ObjectSlot* slot) { return block_of(slot)->database; }

// The live slot an id's value names, or nullptr (the null id, an id of a
// closed drawing, a value no id has).
inline ObjectSlot* slot_of_value(std::uint64_t value) {
  const auto serial = static_cast<std::uint32_t>(value >> 32);
  const auto number = static_cast<std::uint32_t>(value >> kOffsetBits) & ((1u << kBlockNumberBits) - 1);
  const std::size_t offset = static_cast<std::size_t>(value & ((1u << kOffsetBits) - 1)) << 3;
  if (serial == 0 || number >= s_slotBlocks.count) return nullptr;
  const SlotBlockRecord& record = s_slotBlocks.records[number];
  if (record.serial != serial || offset < kFirstSlotOffset) return nullptr;
  const std::size_t from = offset - kFirstSlotOffset;
  if (from % sizeof(ObjectSlot) != 0 || from / sizeof(ObjectSlot) >= record.used) return nullptr;
  return reinterpret_cast<ObjectSlot*>(reinterpret_cast<std::byte*>(record.block) + offset);
}

// The live slot of an id (AcDbObjectId::slot, inline for the database's own
// frequent calls).
inline ObjectSlot* live_slot(AcDbObjectId id) { return slot_of_value(static_cast<std::uint64_t>(id.asOldId())); }

// The object of a live, unerased id of class T without opening it (for
// reading the data of owned sub-objects that may be open elsewhere).
template <class T>
const T* peek(AcDbObjectId id) {
  const ObjectSlot* slot = live_slot(id);
  if (slot == nullptr || slot->object == nullptr || slot->erased) return nullptr;
  return T::cast(slot->object.get());
}

// Counts a slot made in the block numbered so (the next after those made).
inline void count_slot_made(std::uint32_t number) { ++s_slotBlocks.records[number].used; }

// A new serial for a database.
std::uint32_t next_database_serial();
// A new block for the database with that serial, no slot made in it;
// nullptr when every block number is taken (2^19 blocks live). Throws
// std::bad_alloc.
SlotBlockHeader* make_slot_block(AcDbDatabase* database, std::uint32_t serial);
// Frees a block whose slots have all been destroyed; its number names
// nothing from now on.
void free_slot_block(SlotBlockHeader* block) noexcept;

}  // namespace standin::internal
