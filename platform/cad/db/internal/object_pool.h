// The size-class pool database objects are allocated from (AcDbObject's
// class-level operator new and delete).
//
// Sizes up to kPoolMaxSize are rounded up to a multiple of kPoolGranule and
// served from 64 KiB blocks, so an object pays no allocator header; a freed
// object goes onto the free list of its size class for the next object of
// that size. Blocks are never returned: they stay with the pool. Larger
// sizes go to ::operator new. A mutex guards the pool, so a test thread may
// make objects too (the database itself is the UI thread's). Sanitizer
// builds keep the pool, so that they run what the product runs: memory the
// pool holds but has not handed out is poisoned for AddressSanitizer, which
// so reports a use of a deleted object (a second delete included: it reads
// the object's virtual table).
#pragma once

#include <cstddef>

namespace standin::internal {

inline constexpr std::size_t kPoolGranule = 16;
inline constexpr std::size_t kPoolMaxSize = 512;
inline constexpr std::size_t kPoolBlockBytes = std::size_t(1) << 16;

// Storage for size bytes, aligned to kPoolGranule. Throws std::bad_alloc as
// operator new.
void* pool_allocate(std::size_t size);
// Returns storage pool_allocate gave for the same size; nullptr is ignored.
void pool_free(void* p, std::size_t size) noexcept;
// Bytes the pool holds from the heap but has not handed out (free lists and
// the unused end of the current block): memory a heap measurement must not
// count as in use.
std::size_t pool_idle_bytes();

}  // namespace standin::internal
