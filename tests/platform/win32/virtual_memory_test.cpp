// Private pages: VirtualAlloc, VirtualProtect and VirtualFree, with code
// written into read-write pages and run once they are execute-read, and
// writable-and-executable refused.
#include "win32/last_error.h"
#include "win32/memory.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

constexpr DWORD kSentinel = 0xdeadbeef;

TEST(VirtualMemory, CodeWrittenReadWriteRunsOnceExecuteRead) {
  void* pages = VirtualAlloc(nullptr, 16, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  ASSERT_NE(pages, nullptr);
  // Zeroed, and the whole page is there.
  EXPECT_EQ(static_cast<unsigned char*>(pages)[4095], 0);
#if defined(__x86_64__)
  const unsigned char returnSeven[] = {0xB8, 7, 0, 0, 0, 0xC3};  // mov eax, 7; ret
  std::memcpy(pages, returnSeven, sizeof returnSeven);
  DWORD old = kSentinel;
  ASSERT_TRUE(VirtualProtect(pages, sizeof returnSeven, PAGE_EXECUTE_READ, &old));
  EXPECT_EQ(old, static_cast<DWORD>(PAGE_READWRITE));
  EXPECT_TRUE(FlushInstructionCache(GetCurrentProcess(), pages, sizeof returnSeven));
  EXPECT_EQ(reinterpret_cast<int (*)()>(pages)(), 7);
  ASSERT_TRUE(VirtualProtect(static_cast<char*>(pages) + 100, 1, PAGE_READWRITE, &old));
  EXPECT_EQ(old, static_cast<DWORD>(PAGE_EXECUTE_READ));
#endif
  EXPECT_TRUE(VirtualFree(pages, 0, MEM_RELEASE));
}

TEST(VirtualMemory, RefusesWritableAndExecutableAndWhatItDoesNotKnow) {
  struct Row {
    const char* name;
    SIZE_T size;
    DWORD type;
    DWORD protect;
    DWORD error;
  };
  const Row rows[] = {
      {"writable and executable", 16, MEM_COMMIT | MEM_RESERVE, PAGE_EXECUTE_READWRITE, ERROR_INVALID_FLAGS},
      {"copy on write and executable", 16, MEM_COMMIT | MEM_RESERVE, PAGE_EXECUTE_WRITECOPY, ERROR_INVALID_FLAGS},
      {"no size", 0, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE, ERROR_INVALID_PARAMETER},
      {"reserve alone", 16, MEM_RESERVE, PAGE_READWRITE, ERROR_INVALID_PARAMETER},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SetLastError(kSentinel);
    EXPECT_EQ(VirtualAlloc(nullptr, row.size, row.type, row.protect), nullptr);
    EXPECT_EQ(GetLastError(), row.error);
  }
  void* pages = VirtualAlloc(nullptr, 16, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  ASSERT_NE(pages, nullptr);
  DWORD old = kSentinel;
  SetLastError(kSentinel);
  EXPECT_FALSE(VirtualProtect(pages, 16, PAGE_EXECUTE_READWRITE, &old));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_FLAGS));
  EXPECT_EQ(old, kSentinel);
  // Not inside a block of ours: a stack address, or past the block's end.
  int local = 0;
  EXPECT_FALSE(VirtualProtect(&local, 4, PAGE_READONLY, &old));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_ADDRESS));
  EXPECT_FALSE(VirtualProtect(static_cast<char*>(pages) + 4000, 200, PAGE_READONLY, &old));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_ADDRESS));
  // Only a whole block is released, once.
  EXPECT_FALSE(VirtualFree(static_cast<char*>(pages) + 8, 0, MEM_RELEASE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_ADDRESS));
  EXPECT_FALSE(VirtualFree(pages, 16, MEM_RELEASE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_TRUE(VirtualFree(pages, 0, MEM_RELEASE));
  EXPECT_FALSE(VirtualFree(pages, 0, MEM_RELEASE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_ADDRESS));
}

}  // namespace
