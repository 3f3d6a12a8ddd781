// VirtualQuery: the module an address belongs to, and the failures.
#include "win32/memory.h"

#include "platform/win32/test_support.h"
#include "win32/last_error.h"
#include "win32/module.h"
#include "win32/resource.h"

#include <cstring>
#include <gtest/gtest.h>
#include <memory>

namespace {

using win32_test::kUntouchedError;

// Not const and not zero, so it is placed in the program's initialised writable data.
int s_writableData = 1;
// The table below uses the pointer's value, the address of the literal, and not the address of
// this variable.
const char* const s_readOnlyText = "text";

// Never called; it only supplies an address inside the program's code.
void CodeInTheTestProgram() {}

TEST(VirtualQuery, ReportsTheModuleHoldingAnAddress) {
  HMODULE program = GetModuleHandleA(nullptr);
  HMODULE platform = GetModuleHandleA("libplatform_win32.so");
  ASSERT_NE(program, nullptr);
  ASSERT_NE(platform, nullptr);
  struct Case {
    const char* name;
    const void* address;
    HMODULE module;
    DWORD protect;
  };
  const Case kCases[] = {
      {"code of the program", reinterpret_cast<const void*>(&CodeInTheTestProgram), program, PAGE_EXECUTE_READ},
      {"writable data of the program", &s_writableData, program, PAGE_READWRITE},
      {"read-only data of the program", s_readOnlyText, program, PAGE_READONLY},
      {"code of a platform library", reinterpret_cast<const void*>(&LoadStringA), platform, PAGE_EXECUTE_READ},
  };
  for (const Case& row : kCases) {
    SCOPED_TRACE(row.name);
    MEMORY_BASIC_INFORMATION info{};
    // Success returns the number of bytes filled in. The test stops here otherwise, since the
    // checks below read info.
    ASSERT_EQ(VirtualQuery(row.address, &info, sizeof info), sizeof info);
    // A module's handle is its base address, so AllocationBase identifies the module.
    EXPECT_EQ(info.AllocationBase, static_cast<void*>(row.module));
    EXPECT_EQ(info.Type, static_cast<DWORD>(MEM_IMAGE));
    EXPECT_EQ(info.State, static_cast<DWORD>(MEM_COMMIT));
    EXPECT_EQ(info.Protect, row.protect);
    // The region must contain the address: BaseAddress is at or below it, and the end, which is
    // exclusive, lies above it.
    const auto* base = static_cast<const char*>(info.BaseAddress);
    EXPECT_LE(base, static_cast<const char*>(row.address));
    EXPECT_GT(base + info.RegionSize, static_cast<const char*>(row.address));
  }
}

TEST(VirtualQuery, DescribesMemoryOutsideModules) {
  auto heap = std::make_unique<int[]>(4);
  MEMORY_BASIC_INFORMATION info{};
  ASSERT_EQ(VirtualQuery(heap.get(), &info, sizeof info), sizeof info);
  EXPECT_EQ(info.State, static_cast<DWORD>(MEM_COMMIT));
  EXPECT_EQ(info.Type, static_cast<DWORD>(MEM_PRIVATE));
  EXPECT_EQ(info.Protect, static_cast<DWORD>(PAGE_READWRITE));
  // Only an upper bound is checked, because a small heap block usually lies somewhere inside a
  // larger allocation.
  EXPECT_LE(static_cast<const void*>(info.AllocationBase), static_cast<const void*>(heap.get()));

  // The first pages are never mapped.
  ASSERT_EQ(VirtualQuery(reinterpret_cast<LPCVOID>(0x1000), &info, sizeof info), sizeof info);
  // An unmapped address is still a successful query. info holds the heap's values from the query
  // above, so the null AllocationBase must come from this call.
  EXPECT_EQ(info.State, static_cast<DWORD>(MEM_FREE));
  EXPECT_EQ(info.AllocationBase, nullptr);
}

TEST(VirtualQuery, FailsWithoutWritingOnBadArguments) {
  struct Case {
    const char* name;
    LPCVOID address;
    SIZE_T length;
    DWORD error;
  };
  // The second address is in the upper half of the 64-bit address space. It makes the call fail,
  // whereas the unmapped low address in the previous test is reported as free.
  const Case kCases[] = {
      {"length one short", &s_writableData, sizeof(MEMORY_BASIC_INFORMATION) - 1, ERROR_BAD_LENGTH},
      {"beyond user space", reinterpret_cast<LPCVOID>(0xFFFF800000000000ull), sizeof(MEMORY_BASIC_INFORMATION),
       ERROR_INVALID_PARAMETER},
  };
  for (const Case& row : kCases) {
    SCOPED_TRACE(row.name);
    MEMORY_BASIC_INFORMATION info;
    // The pattern makes a write visible: State is four bytes wide, so untouched it reads
    // 0xEFEFEFEF. It is the one field sampled.
    std::memset(&info, 0xEF, sizeof info);
    SetLastError(kUntouchedError);
    EXPECT_EQ(VirtualQuery(row.address, &info, row.length), 0u);
    EXPECT_EQ(GetLastError(), row.error);
    EXPECT_EQ(info.State, 0xEFEFEFEFu) << "wrote into the buffer on failure";
  }
}

}  // namespace
