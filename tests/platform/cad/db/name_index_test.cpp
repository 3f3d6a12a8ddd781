// Name lookups of large symbol tables and dictionaries after renames,
// erasures and removals: every lookup must agree with the entries as they
// now are, in any case, and iteration keeps the order and spelling of adding.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cad/db/database.h"
#include "cad/db/objects/dictionary.h"
#include "cad/db/objects/xrecord.h"
#include "cad/db/tables/layer_table.h"

namespace {

constexpr int kCount = 3000;

std::string layer_name(int i) { return "Layer_" + std::to_string(i); }
std::string upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

class DbSymbolTableIndex : public ::testing::Test {
 protected:
  void SetUp() override {
    AcDbLayerTable* table = nullptr;
    ASSERT_EQ(db.getSymbolTable(table, AcDb::kForWrite), Acad::eOk);
    for (int i = 0; i < kCount; ++i) {
      auto* layer = new AcDbLayerTableRecord();
      ASSERT_EQ(layer->setName(layer_name(i).c_str()), Acad::eOk);
      AcDbObjectId id;
      ASSERT_EQ(table->add(id, layer), Acad::eOk);
      layer->close();
      ids.push_back(id);
    }
    table->close();
  }

  template <class F>
  void withRecord(int i, F f) {
    AcDbLayerTableRecord* layer = nullptr;
    ASSERT_EQ(acdbOpenObject(layer, ids[i], AcDb::kForWrite, true), Acad::eOk);
    f(*layer);
    layer->close();
  }

  // The id the table finds for name (null when none), live or erased.
  AcDbObjectId find(const std::string& name, bool erased = false) {
    AcDbLayerTable* table = nullptr;
    EXPECT_EQ(db.getSymbolTable(table, AcDb::kForRead), Acad::eOk);
    AcDbObjectId id;
    if (table->getAt(name.c_str(), id, erased) != Acad::eOk) id = AcDbObjectId();
    EXPECT_EQ(table->has(name.c_str()), !id.isNull() && !id.isErased());
    table->close();
    return id;
  }

  AcDbDatabase db;
  std::vector<AcDbObjectId> ids;
};

TEST_F(DbSymbolTableIndex, LookupsFollowRenamesAndErasures) {
  // Every third record renamed, every fifth erased, every tenth erased and unerased.
  for (int i = 0; i < kCount; i += 3)
    withRecord(i, [&](AcDbLayerTableRecord& r) { EXPECT_EQ(r.setName(("Moved_" + std::to_string(i)).c_str()), Acad::eOk); });
  for (int i = 0; i < kCount; i += 5) withRecord(i, [](AcDbLayerTableRecord& r) { EXPECT_EQ(r.erase(), Acad::eOk); });
  for (int i = 0; i < kCount; i += 10) withRecord(i, [](AcDbLayerTableRecord& r) { EXPECT_EQ(r.erase(false), Acad::eOk); });

  for (int i = 0; i < kCount; ++i) {
    SCOPED_TRACE(i);
    const bool moved = i % 3 == 0;
    const bool erased = i % 5 == 0 && i % 10 != 0;
    const std::string current = moved ? "Moved_" + std::to_string(i) : layer_name(i);
    EXPECT_EQ(find(upper(current)), erased ? AcDbObjectId() : ids[i]);
    EXPECT_EQ(find(current, true), ids[i]);
    if (moved) {
      EXPECT_TRUE(find(layer_name(i), true).isNull());
    }
  }

  // Iteration: order of adding, spelling as given, erased ones skipped.
  AcDbLayerTable* table = nullptr;
  ASSERT_EQ(db.getSymbolTable(table, AcDb::kForRead), Acad::eOk);
  AcDbLayerTableIterator* it = nullptr;
  table->newIterator(it);
  std::vector<std::string> seen;
  for (; !it->done(); it->step()) {
    AcDbLayerTableRecord* r = nullptr;
    ASSERT_EQ(it->getRecord(r, AcDb::kForRead), Acad::eOk);
    const ACHAR* name = nullptr;
    r->getName(name);
    if (std::string(name).find('_') != std::string::npos) seen.emplace_back(name);
    r->close();
  }
  delete it;
  table->close();
  std::vector<std::string> expected;
  for (int i = 0; i < kCount; ++i) {
    if (i % 5 == 0 && i % 10 != 0) continue;
    expected.push_back(i % 3 == 0 ? "Moved_" + std::to_string(i) : layer_name(i));
  }
  EXPECT_EQ(seen, expected);
}

TEST_F(DbSymbolTableIndex, NamesOfErasedAndRenamedRecordsAreFreeAgain) {
  withRecord(7, [](AcDbLayerTableRecord& r) { EXPECT_EQ(r.erase(), Acad::eOk); });
  withRecord(8, [](AcDbLayerTableRecord& r) {
    EXPECT_EQ(r.setName("layer_9"), Acad::eDuplicateRecordName);  // taken, in another case
    EXPECT_EQ(r.setName("LAYER_8"), Acad::eOk);                    // its own name, new case
    EXPECT_EQ(r.setName("Elsewhere"), Acad::eOk);
  });
  AcDbLayerTable* table = nullptr;
  ASSERT_EQ(db.getSymbolTable(table, AcDb::kForWrite), Acad::eOk);
  AcDbObjectId again7, again8;
  for (auto [name, out] : {std::pair{"layer_7", &again7}, std::pair{"LAYER_8", &again8}}) {
    auto* layer = new AcDbLayerTableRecord();
    layer->setName(name);
    ASSERT_EQ(table->add(*out, layer), Acad::eOk) << name;
    layer->close();
  }
  table->close();
  // A live record wins over the erased one of the same name.
  EXPECT_EQ(find("Layer_7"), again7);
  EXPECT_EQ(find("Layer_7", true), again7);
  EXPECT_EQ(find("Layer_8"), again8);
  EXPECT_EQ(find("elsewhere"), ids[8]);
}

class DbDictionaryIndex : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(acdbOpenObject(dict, db.namedObjectsDictionaryId(), AcDb::kForWrite), Acad::eOk);
    for (int i = 0; i < kCount; ++i) {
      auto* x = new AcDbXrecord();
      AcDbObjectId id;
      ASSERT_EQ(dict->setAt(key(i).c_str(), x, id), Acad::eOk);
      x->close();
      ids.push_back(id);
    }
  }
  void TearDown() override {
    if (dict != nullptr) dict->close();
  }
  static std::string key(int i) { return "Key_" + std::to_string(i); }

  AcDbDatabase db;
  AcDbDictionary* dict = nullptr;
  std::vector<AcDbObjectId> ids;
};

TEST_F(DbDictionaryIndex, LookupsFollowRenamesRemovalsAndReplacements) {
  const Adesk::UInt32 before = dict->numEntries();
  // Every third renamed, every seventh removed (by key or by id in turn),
  // every eleventh's object erased, entry 1 given a new object.
  for (int i = 0; i < kCount; i += 3) ASSERT_TRUE(dict->setName(key(i).c_str(), ("New_" + std::to_string(i)).c_str()));
  EXPECT_FALSE(dict->setName("KEY_1", "new_0"));  // taken
  int removed = 0;
  for (int i = 0; i < kCount; i += 7) {
    const std::string name = i % 3 == 0 ? "NEW_" + std::to_string(i) : upper(key(i));
    if (i % 2 == 0) {
      AcDbObjectId out;
      ASSERT_EQ(dict->remove(name.c_str(), out), Acad::eOk);
      EXPECT_EQ(out, ids[i]);
    } else {
      ASSERT_EQ(dict->remove(ids[i]), Acad::eOk);
    }
    ++removed;
  }
  for (int i = 0; i < kCount; i += 11) {
    AcDbObject* obj = nullptr;
    ASSERT_EQ(acdbOpenAcDbObject(obj, ids[i], AcDb::kForWrite), Acad::eOk);
    obj->erase();
    obj->close();
  }
  auto* fresh = new AcDbXrecord();
  AcDbObjectId freshId;
  ASSERT_EQ(dict->setAt("key_1", fresh, freshId), Acad::eOk);
  fresh->close();
  EXPECT_EQ(dict->numEntries(), before - removed);

  for (int i = 0; i < kCount; ++i) {
    SCOPED_TRACE(i);
    const bool gone = i % 7 == 0;
    const bool erased = i % 11 == 0 || i == 1;
    const std::string name = i % 3 == 0 ? "new_" + std::to_string(i) : key(i);
    const AcDbObjectId want = i == 1 ? freshId : ids[i];
    AcDbObjectId got;
    const bool found = dict->getAt(name.c_str(), got) == Acad::eOk;
    EXPECT_EQ(found, !gone && (!erased || i == 1));
    if (found) {
      EXPECT_EQ(got, want);
    }
    EXPECT_EQ(dict->has(name.c_str()), found);
    EXPECT_EQ(dict->has(ids[i]), !gone && !erased);
    ACHAR* back = nullptr;
    const bool named = dict->nameAt(ids[i], back) == Acad::eOk;
    EXPECT_EQ(named, !gone && i != 1);
    if (named) {
      EXPECT_STREQ(back, (i % 3 == 0 ? "New_" + std::to_string(i) : key(i)).c_str());
    }
    acutDelString(back);
    if (i % 3 == 0) {
      EXPECT_FALSE(dict->has(key(i).c_str()));
    }
  }

  // Iteration: order of adding, spelling as given, erased objects skipped.
  std::vector<std::string> seen;
  AcDbDictionaryIterator* it = dict->newIterator();
  for (; !it->done(); it->next())
    if (std::string(it->name()).find('_') != std::string::npos && it->name()[0] != 'A') seen.emplace_back(it->name());
  delete it;
  std::vector<std::string> expected;
  for (int i = 0; i < kCount; ++i) {
    if (i % 7 == 0 || i % 11 == 0) continue;
    expected.push_back(i % 3 == 0 ? "New_" + std::to_string(i) : key(i));
  }
  EXPECT_EQ(seen, expected);
}

}  // namespace
