// Object slots of a large drawing: ids, handles and id values stay right
// across the database's chunks and index growth; colour-book names copy
// with the colour.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "cad/db/cm_color.h"
#include "cad/db/database.h"
#include "cad/db/internal/object_slot.h"
#include "cad/db/objects/xrecord.h"

namespace {

constexpr int kObjects = 20'000;  // several chunks of slots, several index sizes

// The handle of the i-th object: scrambled, so that slots are not made in
// handle order.
std::uint64_t scrambled_handle(int i) { return 0x100 + (static_cast<std::uint64_t>(i) * 7919u) % kObjects; }

class DbObjectSlots : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < kObjects; ++i) {
      AcDbObjectId id;
      auto* object = new AcDbXrecord();
      ASSERT_EQ(db.addAcDbObjectWithHandle(id, object, AcDbHandle(scrambled_handle(i))), Acad::eOk);
      object->close();
      ids.push_back(id);
    }
  }
  AcDbDatabase db{false};
  std::vector<AcDbObjectId> ids;
};

TEST_F(DbObjectSlots, EveryHandleFindsItsObject) {
  ASSERT_EQ(db.numObjects(), std::size_t(kObjects));
  for (int i = 0; i < kObjects; ++i) {
    AcDbObjectId found;
    ASSERT_EQ(db.getAcDbObjectId(found, false, AcDbHandle(scrambled_handle(i))), Acad::eOk);
    EXPECT_EQ(found, ids[i]);
    EXPECT_EQ(found.handle().value(), scrambled_handle(i));
    EXPECT_EQ(found.database(), &db);
    EXPECT_TRUE(found.isValid());
  }
  AcDbObjectId untouched = ids[0];
  EXPECT_EQ(db.getAcDbObjectId(untouched, false, AcDbHandle(0x100 + kObjects)), Acad::eKeyNotFound);
  EXPECT_EQ(untouched, ids[0]);
}

TEST_F(DbObjectSlots, ObjectIdsComeInHandleOrder) {
  const std::vector<AcDbObjectId> all = db.objectIds();
  ASSERT_EQ(all.size(), std::size_t(kObjects));
  for (std::size_t i = 0; i < all.size(); ++i) EXPECT_EQ(all[i].handle().value(), 0x100 + i);
}

TEST_F(DbObjectSlots, DuplicateHandleIsRefusedAndNewHandlesSkipTakenOnes) {
  auto* object = new AcDbXrecord();
  AcDbObjectId id;
  EXPECT_EQ(db.addAcDbObjectWithHandle(id, object, AcDbHandle(0x100)), Acad::eDuplicateKey);
  EXPECT_TRUE(id.isNull());
  ASSERT_EQ(db.addAcDbObject(id, object), Acad::eOk);
  object->close();
  EXPECT_EQ(id.handle().value(), std::uint64_t(0x100 + kObjects));
  EXPECT_EQ(db.numObjects(), std::size_t(kObjects + 1));
}

TEST_F(DbObjectSlots, OnlyTheDatabasesOwnIdsAreValidOldIds) {
  for (const AcDbObjectId& id : ids) ASSERT_TRUE(db.isValidOldId(id.asOldId())) << id.handle().value();

  AcDbDatabase other(false);
  AcDbObjectId otherId;
  auto* object = new AcDbXrecord();
  ASSERT_EQ(other.addAcDbObject(otherId, object), Acad::eOk);
  object->close();
  int local = 0;
  // An id's value: serial << 32 | block number << 13 | the slot's offset
  // in its block in eights.
  const auto value = static_cast<std::uint64_t>(ids[0].asOldId());
  const std::intptr_t slotEights = sizeof(standin::internal::ObjectSlot) / 8;
  const auto with = [](std::uint64_t v) { return static_cast<std::intptr_t>(v); };
  struct Row {
    const char* name;
    std::intptr_t value;
  };
  const Row rows[] = {
      {"zero", 0},
      {"the slot's address", reinterpret_cast<std::intptr_t>(ids[0].slot())},
      {"inside the last slot made", ids.back().asOldId() + 1},
      {"the slot after the last made", ids.back().asOldId() + slotEights},
      {"a serial no database has", with((value & 0xFFFFFFFFu) | 0xFFFFFFFF00000000u)},
      {"a block number past every block", with(value | 0xFFFFE000u)},
      {"another database's id", otherId.asOldId()},
      {"a stack address", reinterpret_cast<std::intptr_t>(&local)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_FALSE(db.isValidOldId(row.value));
  }
  EXPECT_TRUE(other.isValidOldId(otherId.asOldId()));
  EXPECT_FALSE(other.isValidOldId(ids[0].asOldId()));
}

// Room reserved in the handle index, more or less than is then used, and
// before or after objects are in: every handle still finds its object.
TEST(DbObjectSlotsReserved, HandlesFindTheirObjectsWhateverWasReserved) {
  for (const std::size_t reserved : {std::size_t(0), std::size_t(10), std::size_t(3000), std::size_t(100'000)}) {
    SCOPED_TRACE(reserved);
    AcDbDatabase db(false);
    std::vector<AcDbObjectId> ids;
    for (int i = 0; i < 3000; ++i) {
      if (i == 1500) db.standinReserveObjects(reserved);  // with objects in, too
      if (i == 0) db.standinReserveObjects(reserved);
      AcDbObjectId id;
      auto* object = new AcDbXrecord();
      ASSERT_EQ(db.addAcDbObjectWithHandle(id, object, AcDbHandle(0x40 + (i * 7919u) % 3000)), Acad::eOk);
      object->close();
      ids.push_back(id);
    }
    ASSERT_EQ(db.numObjects(), 3000u);
    for (int i = 0; i < 3000; ++i) {
      AcDbObjectId found;
      ASSERT_EQ(db.getAcDbObjectId(found, false, AcDbHandle(0x40 + (i * 7919u) % 3000)), Acad::eOk);
      EXPECT_EQ(found, ids[i]);
    }
    AcDbObjectId duplicate;
    auto* object = new AcDbXrecord();
    EXPECT_EQ(db.addAcDbObjectWithHandle(duplicate, object, AcDbHandle(0x40)), Acad::eDuplicateKey);
    delete object;
  }
}

TEST(DbColor, BookNamesCopyWithTheColourAndGoWithIt) {
  AcCmColor book;
  ASSERT_EQ(book.setRGB(10, 20, 30), Acad::eOk);
  ASSERT_EQ(book.setNames("Sky", "Palette A"), Acad::eOk);

  AcCmColor copy(book);
  EXPECT_STREQ(copy.colorName(), "Sky");
  EXPECT_STREQ(copy.bookName(), "Palette A");
  EXPECT_STREQ(copy.colorNameForDisplay(), "Sky");
  EXPECT_EQ(copy, book);

  ASSERT_EQ(copy.setRGB(10, 20, 30), Acad::eOk);  // drops the names of the copy only
  EXPECT_FALSE(copy.hasColorName());
  EXPECT_STREQ(copy.colorName(), "");
  EXPECT_STREQ(copy.colorNameForDisplay(), "10,20,30");
  EXPECT_NE(copy, book);
  EXPECT_STREQ(book.colorName(), "Sky");

  AcCmColor assigned;
  assigned = book;
  EXPECT_EQ(assigned, book);
  assigned = copy;  // a colour without names clears them
  EXPECT_FALSE(assigned.hasBookName());
  EXPECT_EQ(assigned, copy);
  ASSERT_EQ(assigned.setColorIndex(1), Acad::eOk);
  EXPECT_STREQ(assigned.colorNameForDisplay(), "red");
}

}  // namespace
