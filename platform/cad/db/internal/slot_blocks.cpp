// The process's table of slot block numbers, and the blocks made and freed
// under them.
#include "cad/db/internal/slot_blocks.h"

#include <algorithm>
#include <new>
#include <vector>

#include "cad/rx/abort.h"

namespace standin::internal {

constinit SlotBlockTable s_slotBlocks{nullptr, 0, 0};

namespace {

constexpr std::uint32_t kMaxBlocks = std::uint32_t(1) << kBlockNumberBits;

// Never destroyed, as the table: databases may go during static destruction.
std::vector<std::uint32_t>& free_numbers() {
  static auto* numbers = new std::vector<std::uint32_t>();
  return *numbers;
}

std::uint32_t s_lastSerial = 0;

// Room in the table for one more number.
void grow_table() {
  const std::uint32_t capacity = std::max<std::uint32_t>(64, s_slotBlocks.capacity * 2);
  auto* records = new SlotBlockRecord[capacity];
  std::copy(s_slotBlocks.records, s_slotBlocks.records + s_slotBlocks.count, records);
  delete[] s_slotBlocks.records;
  s_slotBlocks.records = records;
  s_slotBlocks.capacity = capacity;
}

// A number for a new block: one whose block was freed, else the next.
// kMaxBlocks when none is left.
std::uint32_t take_number() {
  std::vector<std::uint32_t>& spare = free_numbers();
  if (!spare.empty()) {
    const std::uint32_t number = spare.back();
    spare.pop_back();
    return number;
  }
  if (s_slotBlocks.count == kMaxBlocks) return kMaxBlocks;
  if (s_slotBlocks.count == s_slotBlocks.capacity) grow_table();
  // Room for every number on the free list, so that freeing never fails.
  spare.reserve(s_slotBlocks.count + 1);
  s_slotBlocks.records[s_slotBlocks.count] = SlotBlockRecord{nullptr, 0, 0};
  return s_slotBlocks.count++;
}

}  // namespace

std::uint32_t next_database_serial() {
  if (s_lastSerial == UINT32_MAX) acrx_abort("No database serial number is left to give.");
  return ++s_lastSerial;
}

SlotBlockHeader* make_slot_block(AcDbDatabase* database, std::uint32_t serial) {
  const std::uint32_t number = take_number();
  if (number == kMaxBlocks) return nullptr;
  void* memory = nullptr;
  try {
    memory = ::operator new(kSlotBlockBytes, std::align_val_t(kSlotBlockBytes));
  } catch (...) {
    free_numbers().push_back(number);
    throw;
  }
  const std::uint64_t base = std::uint64_t(serial) << 32 | std::uint64_t(number) << kOffsetBits;
  auto* block = new (memory) SlotBlockHeader{base, database};
  s_slotBlocks.records[number] = SlotBlockRecord{block, serial, 0};
  return block;
}

void free_slot_block(SlotBlockHeader* block) noexcept {
  const std::uint32_t number = number_of(block);
  s_slotBlocks.records[number] = SlotBlockRecord{nullptr, 0, 0};
  free_numbers().push_back(number);
  ::operator delete(block, kSlotBlockBytes, std::align_val_t(kSlotBlockBytes));
}

}  // namespace standin::internal
