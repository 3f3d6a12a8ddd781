// Virtual memory queries. The module uses VirtualQuery to find its own
// instance during static initialisation, before LoadLibraryA has returned:
//
//   static int marker;
//   MEMORY_BASIC_INFORMATION info;
//   VirtualQuery(&marker, &info, sizeof info);
//   auto self = static_cast<HINSTANCE>(info.AllocationBase);   // == its HMODULE
#pragma once

#include "win32/win32_types.h"

#define PAGE_NOACCESS 0x01
#define PAGE_READONLY 0x02
#define PAGE_READWRITE 0x04
#define PAGE_WRITECOPY 0x08
#define PAGE_EXECUTE 0x10
#define PAGE_EXECUTE_READ 0x20
#define PAGE_EXECUTE_READWRITE 0x40
#define PAGE_EXECUTE_WRITECOPY 0x80

#define MEM_COMMIT 0x00001000
#define MEM_RESERVE 0x00002000
#define MEM_FREE 0x00010000
#define MEM_PRIVATE 0x00020000
#define MEM_MAPPED 0x00040000
#define MEM_IMAGE 0x01000000

struct MEMORY_BASIC_INFORMATION {
  PVOID BaseAddress;
  PVOID AllocationBase;
  DWORD AllocationProtect;
  SIZE_T RegionSize;
  DWORD State;
  DWORD Protect;
  DWORD Type;
};
using PMEMORY_BASIC_INFORMATION = MEMORY_BASIC_INFORMATION*;

extern "C" {

// Describes the pages around address. Inside a module's mapped segments:
// AllocationBase is the module's handle, Type MEM_IMAGE, State MEM_COMMIT,
// Protect from the segment's permissions, the region from the address's
// page to the segment's end. Elsewhere: the kernel's mapping holding the
// address (AllocationBase its start, MEM_PRIVATE or MEM_MAPPED), or
// MEM_FREE up to the next mapping. Returns sizeof(MEMORY_BASIC_INFORMATION).
// Failure: 0, ERROR_BAD_LENGTH (length too small; nothing written) or
// ERROR_INVALID_PARAMETER (no buffer, or an address beyond user space).
SIZE_T VirtualQuery(LPCVOID address, PMEMORY_BASIC_INFORMATION buffer, SIZE_T length);

}  // extern "C"
