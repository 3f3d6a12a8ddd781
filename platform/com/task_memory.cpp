// The task allocator: one heap for the whole process, so that memory handed
// across a COM boundary may be freed by the other side.
#include "com/activation.h"

#include <cstdlib>

extern "C" {

LPVOID CoTaskMemAlloc(SIZE_T size) { return std::malloc(size == 0 ? 1 : size); }

LPVOID CoTaskMemRealloc(LPVOID block, SIZE_T size) {
  if (block != nullptr && size == 0) {
    std::free(block);
    return nullptr;
  }
  return std::realloc(block, size == 0 ? 1 : size);
}

void CoTaskMemFree(LPVOID block) { std::free(block); }

}  // extern "C"
