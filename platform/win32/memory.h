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
#define MEM_DECOMMIT 0x00004000
#define MEM_RELEASE 0x00008000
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

// Private pages (virtual_memory.cpp). The stand-in never maps a page both
// writable and executable: code is written into PAGE_READWRITE pages and
// then made PAGE_EXECUTE_READ with VirtualProtect.
//
// Reserves and commits size bytes (rounded up to whole pages, zeroed) at an
// address the system chooses; type must hold MEM_COMMIT and MEM_RESERVE.
// Failure: nullptr with ERROR_INVALID_PARAMETER (address given, size 0,
// another type), ERROR_INVALID_FLAGS (PAGE_EXECUTE_READWRITE,
// PAGE_EXECUTE_WRITECOPY or an unknown protection) or
// ERROR_NOT_ENOUGH_MEMORY.
LPVOID VirtualAlloc(LPVOID address, SIZE_T size, DWORD type, DWORD protect);
// Changes the protection of the pages of a block VirtualAlloc returned;
// *oldProtect receives the previous one. Failure: FALSE with
// ERROR_INVALID_ADDRESS (not inside such a block), ERROR_INVALID_FLAGS (as
// VirtualAlloc) or ERROR_INVALID_PARAMETER (oldProtect null).
BOOL VirtualProtect(LPVOID address, SIZE_T size, DWORD protect, LPDWORD oldProtect);
// MEM_RELEASE with size 0 frees a whole block VirtualAlloc returned.
// Failure: FALSE with ERROR_INVALID_ADDRESS (not the start of a block) or
// ERROR_INVALID_PARAMETER (size not 0, another type: decommitting alone is
// not implemented).
BOOL VirtualFree(LPVOID address, SIZE_T size, DWORD type);
// Makes written code visible to execution. x86 keeps its instruction cache
// coherent, so only the arguments are checked: TRUE.
BOOL FlushInstructionCache(HANDLE process, LPCVOID address, SIZE_T size);
HANDLE GetCurrentProcess();

}  // extern "C"
