// VirtualQuery over the loader's segment list, with /proc/self/maps for
// addresses outside any module. Status: the protection of a module page is
// that of its segment as mapped; pages made read-only after relocation
// (RELRO) still report the segment's write access.
#include "win32/memory.h"

#include "win32/internal/guard.h"
#include "win32/internal/loaded_objects.h"
#include "win32/last_error.h"

#include <cstdio>
#include <elf.h>
#include <unistd.h>

namespace {

// First address past user space. virtual_query refuses it and everything above, and a free region
// with no mapping after it is taken to end here.
constexpr std::uintptr_t kUserSpaceEnd = 0x0000800000000000ull;

std::uintptr_t page_size() {
  static const auto size = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  return size;
}

// Win32 has no write-only protection, so write is tested before read: write access without read
// still gives PAGE_READWRITE.
DWORD protection(bool read, bool write, bool execute) {
  if (execute) {
    return write ? PAGE_EXECUTE_READWRITE : read ? PAGE_EXECUTE_READ : PAGE_EXECUTE;
  }
  return write ? PAGE_READWRITE : read ? PAGE_READONLY : PAGE_NOACCESS;
}

// Fills info from the kernel's map of the process.
void describe_from_maps(std::uintptr_t address, MEMORY_BASIC_INFORMATION& info) {
  // Rounds down to the page start; the mask works because a page size is a power of two.
  const std::uintptr_t page = address & ~(page_size() - 1);
  // The answer starts out as a free region; the loop overwrites it if a mapping holds the address.
  info.BaseAddress = reinterpret_cast<PVOID>(page);
  info.AllocationBase = nullptr;
  info.AllocationProtect = 0;
  info.State = MEM_FREE;
  info.Protect = PAGE_NOACCESS;
  info.Type = 0;
  std::uintptr_t nextStart = kUserSpaceEnd;
  if (FILE* maps = std::fopen("/proc/self/maps", "re")) {
    char line[512];
    while (std::fgets(line, sizeof line, maps)) {
      unsigned long start = 0;
      unsigned long end = 0;
      char perms[8] = {};
      unsigned long offset = 0;
      unsigned int major = 0;
      unsigned int minor = 0;
      unsigned long inode = 0;
      // The seven fields before the path must all parse, otherwise the line is skipped. %7s leaves
      // room in perms for the terminator.
      if (std::sscanf(line, "%lx-%lx %7s %lx %x:%x %lu", &start, &end, perms, &offset, &major, &minor, &inode) < 7) {
        continue;
      }
      if (address >= start && address < end) {
        const DWORD protect = protection(perms[0] == 'r', perms[1] == 'w', perms[2] == 'x');
        info.AllocationBase = reinterpret_cast<PVOID>(start);
        info.AllocationProtect = protect;
        // The region runs from the queried page, not from the mapping's start: for 0x5234 in a
        // mapping 0x4000-0x9000 with 4 KiB pages, BaseAddress is 0x5000 and RegionSize 0x4000.
        info.RegionSize = end - page;
        info.State = MEM_COMMIT;
        info.Protect = protect;
        // Inode 0 means that no file backs the mapping, as for the heap or a stack.
        info.Type = inode != 0 ? MEM_MAPPED : MEM_PRIVATE;
        std::fclose(maps);
        return;
      }
      // Keeps the lowest mapping start above the address, which is where the free region ends.
      if (start > address && start < nextStart) {
        nextStart = start;
      }
    }
    std::fclose(maps);
  }
  info.RegionSize = nextStart - page;
}

SIZE_T virtual_query(LPCVOID address, PMEMORY_BASIC_INFORMATION buffer, SIZE_T length) {
  // The length comes first: a buffer too short for the structure must not be written at all.
  if (length < sizeof(MEMORY_BASIC_INFORMATION)) {
    SetLastError(ERROR_BAD_LENGTH);
    return 0;
  }
  const auto at = reinterpret_cast<std::uintptr_t>(address);
  if (!buffer || at >= kUserSpaceEnd) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  MEMORY_BASIC_INFORMATION info{};
  const auto object = standin::internal::object_containing(address);
  if (!object) {
    describe_from_maps(at, info);
    *buffer = info;
    return sizeof info;
  }
  const std::uintptr_t page = at & ~(page_size() - 1);
  for (const standin::internal::LoadedSegment& segment : object->segments) {
    if (at < segment.start || at >= segment.end) {
      continue;
    }
    // A segment can end in the middle of a page, but protection covers whole pages, so the end is
    // rounded up: 0x3450 becomes 0x4000 with 4 KiB pages.
    const std::uintptr_t end = (segment.end + page_size() - 1) & ~(page_size() - 1);
    info.BaseAddress = reinterpret_cast<PVOID>(page);
    // Callers take this value as the module handle, so it is the object's base and not the start
    // of the segment that was hit.
    info.AllocationBase = reinterpret_cast<PVOID>(object->base);
    // Win32 reports every image as allocated copy-on-write executable.
    info.AllocationProtect = PAGE_EXECUTE_WRITECOPY;
    info.RegionSize = end - page;
    info.State = MEM_COMMIT;
    info.Protect = protection(segment.flags & PF_R, segment.flags & PF_W, segment.flags & PF_X);
    info.Type = MEM_IMAGE;
    break;
  }
  *buffer = info;
  return sizeof info;
}

}  // namespace

extern "C" SIZE_T VirtualQuery(LPCVOID address, PMEMORY_BASIC_INFORMATION buffer, SIZE_T length) {
  return standin::internal::guarded(SIZE_T{0}, [&] { return virtual_query(address, buffer, length); });
}
