// The pool database objects come from: objects of every size, of classes
// derived outside the platform library, made and deleted outside any
// database, keep their bytes; freed memory serves the next object of its
// size; over-aligned classes and a second thread are served correctly.
#include "cad/db/internal/object_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "cad/db/internal/poison.h"
#include "cad/db/objects/object.h"

namespace {

using standin::internal::kPoolGranule;
using standin::internal::kPoolMaxSize;

// A database object of this test's own, with Bytes of payload it fills
// with a pattern of its seed.
template <std::size_t Bytes>
class Padded : public AcDbObject {
 public:
  explicit Padded(unsigned seed) : m_seed(seed) {
    for (std::size_t i = 0; i < Bytes; ++i) m_bytes[i] = static_cast<unsigned char>(seed + i);
  }
  bool isIntact() const {
    for (std::size_t i = 0; i < Bytes; ++i)
      if (m_bytes[i] != static_cast<unsigned char>(m_seed + i)) return false;
    return true;
  }

 private:
  unsigned m_seed;
  unsigned char m_bytes[Bytes];
};

class alignas(64) OverAligned : public AcDbObject {
 public:
  double values[4] = {1, 2, 3, 4};
};

bool is_aligned(const void* p, std::size_t alignment) {
  return reinterpret_cast<std::uintptr_t>(p) % alignment == 0;
}

// Objects of one payload size, made, partly freed and made again among
// objects of the other sizes.
struct SizeCase {
  const char* name;
  AcDbObject* (*make)(unsigned seed);
  bool (*isIntact)(const AcDbObject* object);
};

template <std::size_t Bytes>
constexpr SizeCase size_case(const char* name) {
  return {name, [](unsigned seed) -> AcDbObject* { return new Padded<Bytes>(seed); },
          [](const AcDbObject* object) { return static_cast<const Padded<Bytes>*>(object)->isIntact(); }};
}

constexpr SizeCase kSizes[] = {
    size_case<1>("smallest"),
    size_case<kPoolGranule - 1>("within one granule of the smallest"),
    size_case<100>("a line's size class"),
    size_case<kPoolMaxSize - sizeof(AcDbObject) - 8>("the largest size class"),
    size_case<kPoolMaxSize>("just above the pool: the heap's"),
    size_case<4000>("far above the pool"),
};

TEST(ObjectPool, ObjectsOfEverySizeKeepTheirBytes) {
  constexpr unsigned kPerSize = 300;
  struct Made {
    const SizeCase* row;
    std::unique_ptr<AcDbObject> object;
  };
  std::vector<Made> made;
  unsigned seed = 0;
  auto make_round = [&] {
    for (unsigned i = 0; i < kPerSize; ++i)
      for (const SizeCase& row : kSizes) made.push_back({&row, std::unique_ptr<AcDbObject>(row.make(++seed))});
  };
  make_round();
  // Every other object goes, so that the next round reuses freed memory
  // between live objects.
  for (std::size_t i = 0; i < made.size(); i += 2) made[i].object.reset();
  make_round();
  for (const Made& m : made) {
    if (m.object == nullptr) continue;
    SCOPED_TRACE(m.row->name);
    ASSERT_TRUE(m.row->isIntact(m.object.get()));
    ASSERT_TRUE(is_aligned(m.object.get(), alignof(std::max_align_t)));
  }
}

TEST(ObjectPool, FreedMemoryServesTheNextObjectOfItsSize) {
  // Two sizes of one size class: the smaller, and the class's full size.
  using Small = Padded<100>;
  constexpr std::size_t classBytes = (sizeof(Small) + kPoolGranule - 1) / kPoolGranule * kPoolGranule;
  using SameClass = Padded<100 + (classBytes - sizeof(Small))>;
  static_assert((sizeof(SameClass) - 1) / kPoolGranule == (sizeof(Small) - 1) / kPoolGranule);

  auto* first = new Small(1);
  const void* address = first;
  const std::size_t idleWhileLive = standin::internal::pool_idle_bytes();
  delete first;
  EXPECT_EQ(standin::internal::pool_idle_bytes(), idleWhileLive + classBytes);
  auto* second = new SameClass(2);
  EXPECT_EQ(static_cast<const void*>(second), address);
  EXPECT_EQ(standin::internal::pool_idle_bytes(), idleWhileLive);
  EXPECT_TRUE(second->isIntact());
  delete second;

  // The heap's objects are not the pool's to count.
  const std::size_t idle = standin::internal::pool_idle_bytes();
  delete new Padded<kPoolMaxSize>(3);
  EXPECT_EQ(standin::internal::pool_idle_bytes(), idle);
}

// Under AddressSanitizer the pool is there too: what it holds but has not
// handed out is poisoned, so a use of a deleted object is reported, a second
// delete included.
TEST(ObjectPool, FreedCellsArePoisonedUntilTheyAreHandedOutAgain) {
#if !defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "poisoning needs AddressSanitizer";
#else
  auto* object = new Padded<100>(1);
  const void* address = object;
  EXPECT_FALSE(standin::internal::is_poisoned(address));
  delete object;
  EXPECT_TRUE(standin::internal::is_poisoned(address));
  EXPECT_TRUE(standin::internal::is_poisoned(static_cast<const char*>(address) + sizeof(Padded<100>) - 1));
  auto* again = new Padded<100>(2);
  ASSERT_EQ(static_cast<const void*>(again), address);
  EXPECT_FALSE(standin::internal::is_poisoned(address));
  EXPECT_TRUE(again->isIntact());
  delete again;
#endif
}

TEST(ObjectPoolDeathTest, ADeletedObjectUsedOrDeletedAgainIsReported) {
#if !defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "a second delete is only seen under AddressSanitizer";
#else
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Row {
    const char* name;
    void (*misuse)(Padded<100>* deleted);
  };
  constexpr Row kRows[] = {
      {"read", [](Padded<100>* deleted) { (void)deleted->isIntact(); }},
      {"deleted again", [](Padded<100>* deleted) { delete deleted; }},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    EXPECT_DEATH(
        {
          auto* object = new Padded<100>(1);
          delete object;
          row.misuse(object);
        },
        "use-after-poison");
  }
#endif
}

TEST(ObjectPool, OverAlignedClassesGetTheirAlignment) {
  std::vector<std::unique_ptr<OverAligned>> objects;
  for (int i = 0; i < 8; ++i) {
    objects.push_back(std::make_unique<OverAligned>());
    EXPECT_TRUE(is_aligned(objects.back().get(), 64)) << i;
    EXPECT_EQ(objects.back()->values[3], 4.0);
  }
}

TEST(ObjectPool, ASecondThreadMayMakeObjectsToo) {
  constexpr unsigned kRounds = 100'000;
  std::atomic<int> ready{0};
  auto churn = [&ready](unsigned base, bool* intact) {
    // Both threads start together, so that they meet in the pool.
    ready.fetch_add(1);
    while (ready.load() < 2) {
    }
    std::vector<std::unique_ptr<Padded<100>>> live;
    for (unsigned i = 0; i < kRounds; ++i) {
      live.push_back(std::make_unique<Padded<100>>(base + i));
      if (i % 2 == 0) {
        std::swap(live[live.size() / 2], live.back());
        live.pop_back();
      }
    }
    for (const auto& object : live) *intact = *intact && object->isIntact();
  };
  bool otherIntact = true;
  bool ownIntact = true;
  std::thread other(churn, 7u, &otherIntact);
  churn(1000u, &ownIntact);
  other.join();
  EXPECT_TRUE(otherIntact);
  EXPECT_TRUE(ownIntact);
}

}  // namespace
