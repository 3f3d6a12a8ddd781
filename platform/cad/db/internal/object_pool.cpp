// The size-class pool of database objects.
#include "cad/db/internal/object_pool.h"

#include <sys/single_threaded.h>

#include <array>
#include <mutex>
#include <new>
#include <vector>

#include "cad/db/internal/poison.h"

namespace standin::internal {

namespace {

constexpr std::size_t kClasses = kPoolMaxSize / kPoolGranule;
static_assert(kPoolMaxSize % kPoolGranule == 0 && kPoolBlockBytes % kPoolGranule == 0);
static_assert(alignof(std::max_align_t) <= kPoolGranule);

// A free cell's first bytes link it to the next free cell of its class.
struct FreeCell {
  FreeCell* next;
};

// Holds the pool's mutex, unless the process has a single thread: a second
// thread can only be made by this one, so while glibc reports one thread no
// other can be inside the pool. The database's own use (the UI thread) so
// pays no lock, and a test thread is still safe.
class PoolLock {
 public:
  explicit PoolLock(std::mutex& mutex) : m_mutex(__libc_single_threaded ? nullptr : &mutex) {
    if (m_mutex != nullptr) m_mutex->lock();
  }
  ~PoolLock() {
    if (m_mutex != nullptr) m_mutex->unlock();
  }
  PoolLock(const PoolLock&) = delete;
  PoolLock& operator=(const PoolLock&) = delete;

 private:
  std::mutex* m_mutex;
};

class ObjectPool {
 public:
  void* allocate(std::size_t size) {
    const std::size_t cls = class_of(size);
    const PoolLock lock(m_mutex);
    const std::size_t bytes = bytes_of(cls);
    if (FreeCell* cell = m_free[cls]) {
      unpoison(cell, bytes);
      m_free[cls] = cell->next;
      m_idle -= bytes;
      return cell;
    }
    if (static_cast<std::size_t>(m_end - m_next) < bytes) new_block();
    std::byte* p = m_next;
    unpoison(p, bytes);
    m_next += bytes;
    m_idle -= bytes;
    return p;
  }

  void free(void* p, std::size_t size) noexcept {
    const std::size_t cls = class_of(size);
    const PoolLock lock(m_mutex);
    auto* cell = static_cast<FreeCell*>(p);
    cell->next = m_free[cls];
    m_free[cls] = cell;
    m_idle += bytes_of(cls);
    poison(cell, bytes_of(cls));
  }

  std::size_t idle() {
    const PoolLock lock(m_mutex);
    return m_idle;
  }

 private:
  // Class n serves sizes up to (n + 1) * kPoolGranule.
  static std::size_t class_of(std::size_t size) { return size == 0 ? 0 : (size - 1) / kPoolGranule; }
  static std::size_t bytes_of(std::size_t cls) { return (cls + 1) * kPoolGranule; }

  // The rest of the current block (less than the largest class) is given up.
  void new_block() {
    m_blocks.reserve(m_blocks.size() + 1);
    auto* block = static_cast<std::byte*>(::operator new(kPoolBlockBytes));
    poison(block, kPoolBlockBytes);
    m_blocks.push_back(block);
    m_idle += kPoolBlockBytes;
    m_next = block;
    m_end = block + kPoolBlockBytes;
  }

  std::mutex m_mutex;
  std::array<FreeCell*, kClasses> m_free{};
  std::byte* m_next = nullptr;
  std::byte* m_end = nullptr;
  // Every block, for the record: the pool lives as long as the process.
  std::vector<std::byte*> m_blocks;
  std::size_t m_idle = 0;
};

// Never destroyed: objects may be deleted during static destruction, after
// any static pool would be gone.
ObjectPool& pool() {
  static auto* instance = new ObjectPool();
  return *instance;
}

}  // namespace

void* pool_allocate(std::size_t size) {
  if (size > kPoolMaxSize) return ::operator new(size);
  return pool().allocate(size);
}

void pool_free(void* p, std::size_t size) noexcept {
  if (p == nullptr) return;
  if (size > kPoolMaxSize) {
    ::operator delete(p, size);
    return;
  }
  pool().free(p, size);
}

std::size_t pool_idle_bytes() { return pool().idle(); }

}  // namespace standin::internal
