// The test drawing builder: records and entities land where a program
// would put them, closed, with the properties asked for.
#include "cad/support/drawing_builder.h"

#include <gtest/gtest.h>

#include <string>

#include "cad/db/entities/block_reference.h"
#include "cad/db/entities/line.h"
#include "cad/db/entities/text.h"
#include "cad/db/entities/viewport.h"
#include "cad/db/tables/block_table.h"
#include "cad/db/tables/layer_table.h"
#include "cad/db/tables/linetype_table.h"
#include "cad/db/tables/text_style_table.h"

namespace {

std::string take(ACHAR* heap) {
  std::string s = heap != nullptr ? heap : "(null)";
  acutDelString(heap);
  return s;
}

TEST(DrawingBuilder, MakesRecordsOnceWithTheirProperties) {
  standin::DrawingBuilder b;
  EXPECT_EQ(acdbCurDwg(), &b.db());
  b.linetype("DASHED", "Dashed __ __", {0.5, -0.25});
  const AcDbObjectId walls = b.layer("Walls", 1, "DASHED", AcDb::kLnWt050);
  EXPECT_EQ(b.layer("WALLS", 3), walls) << "an existing name gives the existing record";
  const AcDbObjectId site = b.layerTrueColor("Site", 10, 20, 30);
  b.layerState("Site", true, true, true);
  const AcDbObjectId notes = b.textStyle("Notes", 2.5, "romans");
  const AcDbObjectId plan = b.xref("PLAN", "C:\\jobs\\plan.dwg");
  const AcDbObjectId over = b.overlay("SITE", "site.dwg");
  const AcDbObjectId door = b.block("DOOR", {1, 2, 0});

  AcDbLayerTableRecord* layer = nullptr;
  ASSERT_EQ(acdbOpenObject(layer, walls, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(layer->color().colorIndex(), 1);
  EXPECT_EQ(layer->lineWeight(), AcDb::kLnWt050);
  AcDbLinetypeTableRecord* dashed = nullptr;
  ASSERT_EQ(acdbOpenObject(dashed, layer->linetypeObjectId(), AcDb::kForRead), Acad::eOk);
  EXPECT_DOUBLE_EQ(dashed->patternLength(), 0.75);
  dashed->close();
  layer->close();
  ASSERT_EQ(acdbOpenObject(layer, site, AcDb::kForRead), Acad::eOk);
  EXPECT_TRUE(layer->color().isByColor());
  EXPECT_EQ(layer->color().rgb(), 0x0A141Eu);
  EXPECT_TRUE(layer->isOff() && layer->isFrozen() && layer->isLocked());
  layer->close();
  AcDbTextStyleTableRecord* style = nullptr;
  ASSERT_EQ(acdbOpenObject(style, notes, AcDb::kForRead), Acad::eOk);
  EXPECT_DOUBLE_EQ(style->textSize(), 2.5);
  style->close();

  struct BlockRow {
    const char* name;
    AcDbObjectId id;
    bool xref, overlay;
    const char* path;
  };
  const BlockRow rows[] = {
      {"attached reference", plan, true, false, "C:\\jobs\\plan.dwg"},
      {"overlay", over, true, true, "site.dwg"},
      {"plain block", door, false, false, ""},
  };
  for (const BlockRow& row : rows) {
    SCOPED_TRACE(row.name);
    AcDbBlockTableRecord* block = nullptr;
    ASSERT_EQ(acdbOpenObject(block, row.id, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(block->isFromExternalReference(), row.xref);
    EXPECT_EQ(block->isFromOverlayReference(), row.overlay);
    ACHAR* path = nullptr;
    ASSERT_EQ(block->pathName(path), Acad::eOk);
    EXPECT_EQ(take(path), row.path);
    block->close();
  }
}

TEST(DrawingBuilder, EntitiesGoIntoTheChosenBlockClosedWithTheCurrentProperties) {
  AcDbDatabase db;
  standin::DrawingBuilder b(db);
  b.layer("Walls", 1);
  b.textStyle("Notes");
  const AcDbObjectId door = b.block("DOOR");
  const AcDbObjectId inBlock = b.in(door).with({.layer = "Walls", .colorIndex = 3}).line({0, 0, 0}, {1, 0, 0});
  const AcDbObjectId inModel = b.in(AcDbObjectId::kNull).with({}).text({0, 0, 0}, "Hi", 0.5, "Notes");
  const AcDbObjectId viewport = b.in(door).viewport({5, 5, 0}, 10, 8, {0, 0}, 40);
  const AcDbObjectId insert = b.in(AcDbObjectId::kNull).insert(door, {5, 5, 0}, AcGeScale3d(2), 0.5);

  struct Row {
    const char* name;
    AcDbObjectId id;
    AcDbObjectId owner;
    const char* layer;
    int colorIndex;
  };
  const Row rows[] = {
      {"line in the block", inBlock, door, "Walls", 3},
      {"text in model space", inModel, db.modelSpaceId(), "0", 256},
      {"viewport in paper space whatever in() says", viewport, db.paperSpaceId(), "0", 256},
      {"insert", insert, db.modelSpaceId(), "0", 256},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    AcDbEntity* entity = nullptr;
    // Closed: a writer can open it.
    ASSERT_EQ(acdbOpenAcDbEntity(entity, row.id, AcDb::kForWrite), Acad::eOk);
    EXPECT_EQ(entity->ownerId(), row.owner);
    EXPECT_EQ(take(entity->layer()), row.layer);
    EXPECT_EQ(entity->colorIndex(), row.colorIndex);
    entity->close();
  }
  AcDbText* text = nullptr;
  ASSERT_EQ(acdbOpenObject(text, inModel, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(text->textStyle(), b.textStyle("Notes"));
  EXPECT_DOUBLE_EQ(text->height(), 0.5);
  text->close();
  AcDbBlockReference* reference = nullptr;
  ASSERT_EQ(acdbOpenObject(reference, insert, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(reference->blockTableRecord(), door);
  EXPECT_DOUBLE_EQ(reference->scaleFactors().sy, 2.0);
  EXPECT_DOUBLE_EQ(reference->rotation(), 0.5);
  reference->close();
}

TEST(DrawingBuilder, FailedCallsGiveTheNullIdAndLeaveNothingBehind) {
  standin::DrawingBuilder b;
  const AcDbObjectId kept = b.line({0, 0, 0}, {1, 0, 0});
  struct Row {
    const char* name;
    AcDbObjectId (*make)(standin::DrawingBuilder&);
  };
  const Row rows[] = {
      {"unknown layer", [](standin::DrawingBuilder& d) { return d.with({.layer = "Nowhere"}).point({0, 0, 0}); }},
      {"unknown linetype",
       [](standin::DrawingBuilder& d) { return d.with({.linetype = "NOPE"}).line({0, 0, 0}, {1, 0, 0}); }},
      {"named plot style in a colour-dependent drawing",
       [](standin::DrawingBuilder& d) { return d.with({.plotStyle = "Thin"}).point({0, 0, 0}); }},
      {"unknown text style", [](standin::DrawingBuilder& d) { return d.with({}).text({0, 0, 0}, "x", 1, "NOPE"); }},
      {"zero scale factor",
       [](standin::DrawingBuilder& d) {
         return d.with({}).insert(d.db().modelSpaceId(), {0, 0, 0}, AcGeScale3d(1, 0, 1));
       }},
      {"layer colour by layer", [](standin::DrawingBuilder& d) { return d.layer("Bad", 256); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_TRUE(row.make(b).isNull());
  }
  AcDbBlockTableRecord* space = nullptr;
  ASSERT_EQ(acdbOpenObject(space, b.db().modelSpaceId(), AcDb::kForRead), Acad::eOk);
  AcDbBlockTableRecordIterator* it = nullptr;
  space->newIterator(it);
  int live = 0;
  for (; !it->done(); it->step()) ++live;
  delete it;
  space->close();
  EXPECT_EQ(live, 1) << "only the line stays";
  EXPECT_FALSE(kept.isErased());
}

}  // namespace
