// Private pages over mmap: VirtualAlloc, VirtualProtect, VirtualFree.
//
// Status: whole blocks only (commit and reserve together, release whole).
// Writable and executable at once is refused, so code written at run time
// is always made executable in a second step.
#include "win32/memory.h"

#include "win32/internal/guard.h"
#include "win32/last_error.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <map>

namespace {

struct Block {
  std::size_t size = 0;
  DWORD protect = 0;
};

// Blocks by start address. Never destroyed: a module may free its pages from
// its own static destruction at the process's exit.
std::map<std::uintptr_t, Block>& blocks() {
  static auto* s = new std::map<std::uintptr_t, Block>;
  return *s;
}

std::size_t page_size() {
  static const auto size = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  return size;
}

// The mmap protection of a Win32 one; false for what the stand-in refuses.
bool to_native(DWORD protect, int& native) {
  switch (protect) {
    case PAGE_NOACCESS: native = PROT_NONE; return true;
    case PAGE_READONLY: native = PROT_READ; return true;
    case PAGE_READWRITE: native = PROT_READ | PROT_WRITE; return true;
    case PAGE_EXECUTE: native = PROT_EXEC; return true;
    case PAGE_EXECUTE_READ: native = PROT_READ | PROT_EXEC; return true;
    default: return false;
  }
}

// The block holding [address, address + size).
std::map<std::uintptr_t, Block>::iterator block_holding(std::uintptr_t address, std::size_t size) {
  auto& all = blocks();
  auto it = all.upper_bound(address);
  if (it == all.begin()) return all.end();
  --it;
  if (address + size > it->first + it->second.size) return all.end();
  return it;
}

}  // namespace

extern "C" {

LPVOID VirtualAlloc(LPVOID address, SIZE_T size, DWORD type, DWORD protect) {
  return standin::internal::guarded(static_cast<LPVOID>(nullptr), [&]() -> LPVOID {
    if (address != nullptr || size == 0 || type != (MEM_COMMIT | MEM_RESERVE)) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
    }
    int native = 0;
    if (!to_native(protect, native)) {
      SetLastError(ERROR_INVALID_FLAGS);
      return nullptr;
    }
    const std::size_t rounded = (size + page_size() - 1) / page_size() * page_size();
    void* pages = mmap(nullptr, rounded, native, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED) {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return nullptr;
    }
    blocks()[reinterpret_cast<std::uintptr_t>(pages)] = Block{rounded, protect};
    return pages;
  });
}

BOOL VirtualProtect(LPVOID address, SIZE_T size, DWORD protect, LPDWORD oldProtect) {
  return standin::internal::guarded(static_cast<BOOL>(FALSE), [&]() -> BOOL {
    if (oldProtect == nullptr) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    int native = 0;
    if (!to_native(protect, native)) {
      SetLastError(ERROR_INVALID_FLAGS);
      return FALSE;
    }
    const auto start = reinterpret_cast<std::uintptr_t>(address);
    auto it = block_holding(start, size == 0 ? 1 : size);
    if (it == blocks().end()) {
      SetLastError(ERROR_INVALID_ADDRESS);
      return FALSE;
    }
    // Protection goes by whole pages, and the block records one protection
    // for all of them.
    if (mprotect(reinterpret_cast<void*>(it->first), it->second.size, native) != 0) {
      SetLastError(ERROR_INVALID_ADDRESS);
      return FALSE;
    }
    *oldProtect = it->second.protect;
    it->second.protect = protect;
    return TRUE;
  });
}

BOOL VirtualFree(LPVOID address, SIZE_T size, DWORD type) {
  return standin::internal::guarded(static_cast<BOOL>(FALSE), [&]() -> BOOL {
    if (type != MEM_RELEASE || size != 0) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    auto it = blocks().find(reinterpret_cast<std::uintptr_t>(address));
    if (it == blocks().end()) {
      SetLastError(ERROR_INVALID_ADDRESS);
      return FALSE;
    }
    munmap(address, it->second.size);
    blocks().erase(it);
    return TRUE;
  });
}

BOOL FlushInstructionCache(HANDLE process, LPCVOID address, SIZE_T size) { return TRUE; }

// The pseudo-handle of the calling process, as Win32 gives it.
HANDLE GetCurrentProcess() { return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1)); }

}  // extern "C"
