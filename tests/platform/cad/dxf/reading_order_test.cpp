// Records that refer to what the file gives later (an extension dictionary
// in OBJECTS, a layer of a second TABLES section, a block of an R12 file)
// load as they would in a file in the usual order, and blocks keep their
// entities in the order of the file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cad/db/entities/block_reference.h"
#include "cad/db/entities/line.h"
#include "cad/db/tables/layer_table.h"
#include "drawing_queries.h"
#include "dxf_text.h"

namespace standin {
namespace {

using test::dxf_text;
using test::entities_of;
using test::handle_text;
using test::id_of_handle;
using test::Opened;
using test::take;

std::string line(const char* handle, const char* layer, const char* x) {
  return dxf_text({{0, "LINE"}, {5, handle}, {330, "1F"}, {100, "AcDbEntity"}, {8, layer}, {100, "AcDbLine"},
                   {10, x}, {20, "0"}, {30, "0"}, {11, "1"}, {21, "1"}, {31, "0"}});
}

std::string layer_table(const char* handle, const char* recordHandle, const char* name) {
  return dxf_text({{0, "TABLE"}, {2, "LAYER"}, {5, handle}, {100, "AcDbSymbolTable"}, {70, "1"}, {0, "LAYER"},
                   {5, recordHandle}, {330, handle}, {100, "AcDbSymbolTableRecord"}, {100, "AcDbLayerTableRecord"},
                   {2, name}, {70, "0"}, {62, "7"}, {6, "Continuous"}, {0, "ENDTAB"}});
}

std::vector<std::string> layer_names(AcDbDatabase& db) {
  std::vector<std::string> names;
  AcDbLayerTable* table = nullptr;
  if (db.getLayerTable(table, AcDb::kForRead) != Acad::eOk) return names;
  AcDbLayerTableIterator* it = nullptr;
  table->newIterator(it);
  for (; it != nullptr && !it->done(); it->step()) {
    AcDbObjectId id;
    it->getRecordId(id);
    Opened<AcDbLayerTableRecord> record(id);
    const ACHAR* name = nullptr;
    record->getName(name);
    names.push_back(name);
  }
  delete it;
  table->close();
  return names;
}

TEST(DxfReadingOrder, RecordsThatReferAheadLoadAsInOrder) {
  const std::string line101 =
      dxf_text({{0, "LINE"}, {5, "101"}, {102, "{ACAD_XDICTIONARY"}, {360, "200"}, {102, "}"}, {330, "1F"},
                {100, "AcDbEntity"}, {8, "Walls"}, {100, "AcDbLine"}, {10, "2"}, {20, "0"}, {30, "0"}, {11, "3"},
                {21, "1"}, {31, "0"}});
  const std::string file =
      test::header_section(dxf_text({{9, "$ACADVER"}, {1, "AC1015"}})) +
      dxf_text({{0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "BLOCK_RECORD"}, {5, "1"}, {70, "1"},
                {0, "BLOCK_RECORD"}, {5, "1F"}, {330, "1"}, {100, "AcDbSymbolTableRecord"},
                {100, "AcDbBlockTableRecord"}, {2, "*Model_Space"}, {0, "ENDTAB"}}) +
      layer_table("2", "10", "Walls") + dxf_text({{0, "ENDSEC"}, {0, "SECTION"}, {2, "ENTITIES"}}) +
      line("100", "Walls", "0") + line101 + line("102", "Late", "4") + line("103", "Walls", "6") +
      dxf_text({{0, "ENDSEC"}, {0, "SECTION"}, {2, "OBJECTS"}, {0, "DICTIONARY"}, {5, "200"}, {330, "101"},
                {100, "AcDbDictionary"}, {0, "ENDSEC"}, {0, "SECTION"}, {2, "TABLES"}}) +
      layer_table("3", "300", "Late") + dxf_text({{0, "ENDSEC"}}) + test::end_of_file();

  std::unique_ptr<AcDbDatabase> db;
  DxfReadError error;
  ASSERT_EQ(readDxfMemory(file, "ahead.dxf", db, &error), Acad::eOk) << error.message();

  std::vector<std::string> model;
  for (AcDbObjectId id : entities_of(db->modelSpaceId())) model.push_back(handle_text(id));
  EXPECT_EQ(model, (std::vector<std::string>{"100", "101", "102", "103"}));

  Opened<AcDbLine> ahead(id_of_handle(*db, 0x101));
  ASSERT_TRUE(ahead);
  EXPECT_EQ(ahead->extensionDictionary(), id_of_handle(*db, 0x200));
  EXPECT_EQ(ahead->ownerId(), db->modelSpaceId());
  // The layer of the later table, not one made for a name not seen yet.
  Opened<AcDbLine> late(id_of_handle(*db, 0x102));
  ASSERT_TRUE(late);
  EXPECT_EQ(late->layerId(), id_of_handle(*db, 0x300));
  EXPECT_EQ(layer_names(*db), (std::vector<std::string>{"Walls", "Late", "0"}));
}

// Names are looked up by their bytes through memos: names that share all
// but a byte, or sixteen bytes and a length, still find their own layer,
// entity after entity, and a name in other case finds the same record.
TEST(DxfReadingOrder, EveryEntityFindsItsOwnLayerByName) {
  const char* names[] = {"ABCDEFGHIJKLMNO", "ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOPQ", "XBCDEFGHIJKLMNOP", "A", "Walls"};
  std::string layers = dxf_text({{0, "TABLE"}, {2, "LAYER"}, {5, "2"}, {100, "AcDbSymbolTable"}, {70, "6"}});
  int record = 0x10;
  for (const char* name : names) {
    const std::string handle = std::to_string(record++);
    layers += dxf_text({{0, "LAYER"}, {5, handle}, {330, "2"}, {100, "AcDbSymbolTableRecord"},
                        {100, "AcDbLayerTableRecord"}, {2, name}, {70, "0"}, {62, "7"}, {6, "Continuous"}});
  }
  layers += dxf_text({{0, "ENDTAB"}});
  const char* used[] = {"ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNO", "XBCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOPQ",
                        "A",                "walls",           "ABCDEFGHIJKLMNOP", "A"};
  std::string entities;
  int handle = 0x100;
  for (const char* layer : used) entities += line(std::to_string(handle++).c_str(), layer, "0");
  const std::string file =
      test::header_section(dxf_text({{9, "$ACADVER"}, {1, "AC1015"}})) +
      dxf_text({{0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "BLOCK_RECORD"}, {5, "1"}, {70, "1"},
                {0, "BLOCK_RECORD"}, {5, "1F"}, {330, "1"}, {100, "AcDbSymbolTableRecord"},
                {100, "AcDbBlockTableRecord"}, {2, "*Model_Space"}, {0, "ENDTAB"}}) +
      layers + dxf_text({{0, "ENDSEC"}, {0, "SECTION"}, {2, "ENTITIES"}}) + entities + dxf_text({{0, "ENDSEC"}}) +
      test::end_of_file();

  std::unique_ptr<AcDbDatabase> db;
  DxfReadError error;
  ASSERT_EQ(readDxfMemory(file, "names.dxf", db, &error), Acad::eOk) << error.message();
  const std::vector<AcDbObjectId> model = entities_of(db->modelSpaceId());
  ASSERT_EQ(model.size(), std::size(used));
  for (std::size_t i = 0; i < model.size(); ++i) {
    Opened<AcDbLine> entity(model[i]);
    ASSERT_TRUE(entity);
    Opened<AcDbLayerTableRecord> layer(entity->layerId());
    ASSERT_TRUE(layer);
    const ACHAR* name = nullptr;
    layer->getName(name);
    EXPECT_EQ(std::string(name), std::string(used[i]) == "walls" ? "Walls" : used[i]) << i;
  }
  EXPECT_EQ(layer_names(*db).size(), std::size(names) + 1);  // and "0"
}

// An R12 file has no block records: its blocks, model space among them,
// get handles after the file's, and their entities are theirs all the same.
TEST(DxfReadingOrder, EntitiesOfBlocksMadeForAnR12File) {
  const std::string file =
      test::header_section(dxf_text({{9, "$ACADVER"}, {1, "AC1009"}, {9, "$HANDSEED"}, {5, "40"}})) +
      dxf_text({{0, "SECTION"}, {2, "BLOCKS"}, {0, "BLOCK"}, {5, "20"}, {8, "0"}, {2, "DOOR"}, {70, "0"}, {10, "0"},
                {20, "0"}, {30, "0"}, {3, "DOOR"}, {0, "LINE"}, {5, "21"}, {8, "0"}, {10, "0"}, {20, "0"}, {30, "0"},
                {11, "1"}, {21, "0"}, {31, "0"}, {0, "ENDBLK"}, {5, "22"}, {8, "0"}, {0, "ENDSEC"},
                {0, "SECTION"}, {2, "ENTITIES"}, {0, "LINE"}, {5, "30"}, {8, "0"}, {10, "0"}, {20, "0"}, {30, "0"},
                {11, "1"}, {21, "1"}, {31, "0"}, {0, "INSERT"}, {5, "31"}, {8, "0"}, {2, "DOOR"}, {10, "5"},
                {20, "5"}, {30, "0"}, {0, "LINE"}, {5, "32"}, {8, "0"}, {10, "2"}, {20, "2"}, {30, "0"},
                {11, "3"}, {21, "3"}, {31, "0"}, {0, "ENDSEC"}}) +
      test::end_of_file();
  std::unique_ptr<AcDbDatabase> db;
  DxfReadError error;
  ASSERT_EQ(readDxfMemory(file, "r12.dxf", db, &error), Acad::eOk) << error.message();

  std::vector<std::string> model;
  for (AcDbObjectId id : entities_of(db->modelSpaceId())) model.push_back(handle_text(id));
  EXPECT_EQ(model, (std::vector<std::string>{"30", "31", "32"}));
  const AcDbObjectId door = test::block_named(*db, "DOOR");
  ASSERT_FALSE(door.isNull());
  EXPECT_GE(door.handle().value(), 0x40u);
  for (const char* handle : {"30", "32"}) {
    SCOPED_TRACE(handle);
    Opened<AcDbLine> entity(id_of_handle(*db, std::stoull(handle, nullptr, 16)));
    ASSERT_TRUE(entity);
    EXPECT_EQ(entity->ownerId(), db->modelSpaceId());
  }
  Opened<AcDbBlockReference> reference(id_of_handle(*db, 0x31));
  ASSERT_TRUE(reference);
  EXPECT_EQ(reference->blockTableRecord(), door);
  const std::vector<AcDbObjectId> doorEntities = entities_of(door);
  ASSERT_EQ(doorEntities.size(), 1u);
  EXPECT_EQ(handle_text(doorEntities[0]), "21");
  Opened<AcDbLine> inDoor(doorEntities[0]);
  EXPECT_EQ(inDoor->ownerId(), door);
}

}  // namespace
}  // namespace standin
