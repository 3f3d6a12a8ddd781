// Marks memory the database's pools hold but have not handed out, so that
// AddressSanitizer reports a read or write of it; nothing in other builds.
#pragma once

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace standin::internal {

#if defined(__SANITIZE_ADDRESS__)
inline void poison(const void* p, std::size_t bytes) { ASAN_POISON_MEMORY_REGION(p, bytes); }
inline void unpoison(const void* p, std::size_t bytes) { ASAN_UNPOISON_MEMORY_REGION(p, bytes); }
// True when the first byte at p is poisoned (a cell freed already).
inline bool is_poisoned(const void* p) { return __asan_address_is_poisoned(p) != 0; }
#else
inline void poison(const void*, std::size_t) {}
inline void unpoison(const void*, std::size_t) {}
inline bool is_poisoned(const void*) { return false; }
#endif

}  // namespace standin::internal
