// SOLID, TRACE, XLINE and RAY read from DXF text (R2000 and R12 forms),
// asserted through the calls the module makes; a zero direction refused
// with its line; the layout each block record names.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cad/db/entities/ray.h"
#include "cad/db/entities/solid.h"
#include "cad/db/entities/trace.h"
#include "cad/db/entities/xline.h"
#include "cad/db/objects/dictionary.h"
#include "cad/db/objects/layout.h"
#include "drawing_queries.h"
#include "dxf_text.h"

namespace standin {
namespace {

using test::class_names;
using test::dxf_text;
using test::entities_of;
using test::Opened;

void expect_point(const AcGePoint3d& actual, const AcGePoint3d& expected) {
  EXPECT_TRUE(actual.isEqualTo(expected)) << "(" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

std::string r2000_entities(const std::string& records) {
  return test::header_section(dxf_text({{9, "$ACADVER"}, {1, "AC1015"}})) +
         dxf_text({{0, "SECTION"}, {2, "ENTITIES"}}) + records + dxf_text({{0, "ENDSEC"}, {0, "EOF"}});
}

// A three-corner SOLID upside down (its OCS X axis is world -X), a TRACE
// with a thickness, an XLINE and a RAY.
const std::string kR2000 = r2000_entities(dxf_text({
    {0, "SOLID"}, {5, "2A"}, {100, "AcDbEntity"}, {8, "Fill"}, {100, "AcDbTrace"},
    {10, "-1"}, {20, "0"}, {30, "-4"}, {11, "-3"}, {21, "0"}, {31, "-4"}, {12, "-1"}, {22, "2"}, {32, "-4"},
    {210, "0"}, {220, "0"}, {230, "-1"},
    {0, "TRACE"}, {5, "2B"}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbTrace"}, {39, "2.5"},
    {10, "0"}, {20, "0"}, {30, "0"}, {11, "4"}, {21, "0"}, {31, "0"}, {12, "0"}, {22, "1"}, {32, "0"},
    {13, "4"}, {23, "1"}, {33, "0"},
    {0, "XLINE"}, {5, "2C"}, {100, "AcDbEntity"}, {8, "Guides"}, {100, "AcDbXline"},
    {10, "1"}, {20, "2"}, {30, "0"}, {11, "0"}, {21, "3"}, {31, "0"},
    {0, "RAY"}, {5, "2D"}, {100, "AcDbEntity"}, {8, "Guides"}, {100, "AcDbRay"},
    {10, "5"}, {20, "5"}, {30, "1"}, {11, "1"}, {21, "0"}, {31, "0"},
}));

// R12: no markers, no handles; the TRACE has four corners, the SOLID three.
const std::string kR12 =
    dxf_text({{0, "SECTION"}, {2, "ENTITIES"},
              {0, "SOLID"}, {8, "0"}, {10, "0"}, {20, "0"}, {30, "0"}, {11, "1"}, {21, "0"}, {31, "0"},
              {12, "0"}, {22, "1"}, {32, "0"},
              {0, "TRACE"}, {8, "0"}, {10, "0"}, {20, "0"}, {30, "0"}, {11, "1"}, {21, "0"}, {31, "0"},
              {12, "0"}, {22, "1"}, {32, "0"}, {13, "1"}, {23, "1"}, {33, "0"},
              {0, "ENDSEC"}, {0, "EOF"}});

std::unique_ptr<AcDbDatabase> read(const std::string& text, DxfFileInfo* info = nullptr) {
  std::unique_ptr<AcDbDatabase> db;
  DxfReadError error;
  EXPECT_EQ(readDxfMemory(text, "solids.dxf", db, &error, {}, info), Acad::eOk) << error.message();
  return db;
}

template <class T>
void expect_corners(AcDbObjectId id, const AcGePoint3d (&corners)[4]) {
  Opened<T> quad(id);
  ASSERT_TRUE(quad);
  for (Adesk::UInt16 i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    AcGePoint3d corner;
    ASSERT_EQ(quad->getPointAt(i, corner), Acad::eOk);
    expect_point(corner, corners[i]);
  }
}

TEST(DxfSolids, ReadsSolidTraceXlineAndRay) {
  DxfFileInfo info;
  std::unique_ptr<AcDbDatabase> db = read(kR2000, &info);
  ASSERT_NE(db, nullptr);
  const std::vector<AcDbObjectId> model = entities_of(db->modelSpaceId());
  ASSERT_EQ(class_names(model), (std::vector<std::string>{"AcDbSolid", "AcDbTrace", "AcDbXline", "AcDbRay"}));
  EXPECT_EQ(info.skippedRecords, 0u);

  // The OCS corners in world coordinates; the fourth repeats the third.
  expect_corners<AcDbSolid>(model[0], {{1, 0, 4}, {3, 0, 4}, {1, 2, 4}, {1, 2, 4}});
  {
    Opened<AcDbSolid> solid(model[0]);
    ASSERT_TRUE(solid);
    EXPECT_TRUE(solid->normal().isEqualTo({0, 0, -1}));
    EXPECT_EQ(test::take(solid->layer()), "Fill");
  }
  expect_corners<AcDbTrace>(model[1], {{0, 0, 0}, {4, 0, 0}, {0, 1, 0}, {4, 1, 0}});
  {
    Opened<AcDbTrace> trace(model[1]);
    ASSERT_TRUE(trace);
    EXPECT_DOUBLE_EQ(trace->thickness(), 2.5);
    AcDbExtents extents;
    ASSERT_EQ(trace->getGeomExtents(extents), Acad::eOk);
    expect_point(extents.maxPoint(), {4, 1, 2.5});
  }
  {
    // The direction is kept as a unit vector.
    Opened<AcDbXline> xline(model[2]);
    ASSERT_TRUE(xline);
    expect_point(xline->basePoint(), {1, 2, 0});
    EXPECT_TRUE(xline->unitDir().isEqualTo(AcGeVector3d::kYAxis));
    AcDbExtents extents;
    EXPECT_EQ(xline->getGeomExtents(extents), Acad::eInvalidExtents);
  }
  Opened<AcDbRay> ray(model[3]);
  ASSERT_TRUE(ray);
  AcGePoint3d start;
  ASSERT_EQ(ray->getStartPoint(start), Acad::eOk);
  expect_point(start, {5, 5, 1});
  EXPECT_TRUE(ray->unitDir().isEqualTo(AcGeVector3d::kXAxis));
}

TEST(DxfSolids, ReadsTheR12Forms) {
  std::unique_ptr<AcDbDatabase> db = read(kR12);
  ASSERT_NE(db, nullptr);
  const std::vector<AcDbObjectId> model = entities_of(db->modelSpaceId());
  ASSERT_EQ(class_names(model), (std::vector<std::string>{"AcDbSolid", "AcDbTrace"}));
  expect_corners<AcDbSolid>(model[0], {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 1, 0}});
  expect_corners<AcDbTrace>(model[1], {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}});
}

// A zero direction is a value the host refuses: the entity is left out
// with a warning that names its line, and the rest of the drawing opens.
TEST(DxfSolids, SkipsAZeroDirectionWithItsLine) {
  struct Row {
    const char* name;
    const char* type;
    const char* marker;
  };
  constexpr Row rows[] = {{"xline", "XLINE", "AcDbXline"}, {"ray", "RAY", "AcDbRay"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string file = r2000_entities(dxf_text({{0, row.type}, {5, "2A"}, {100, "AcDbEntity"}, {8, "0"},
                                                       {100, row.marker}, {10, "1"}, {20, "2"}, {30, "0"},
                                                       {11, "0"}, {21, "0"}, {31, "0"}, {0, "POINT"}, {5, "2B"},
                                                       {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbPoint"},
                                                       {10, "1"}, {20, "2"}, {30, "0"}}));
    std::unique_ptr<AcDbDatabase> db;
    DxfReadError error;
    DxfFileInfo info;
    ASSERT_EQ(readDxfMemory(file, "solids.dxf", db, &error, {}, &info), Acad::eOk) << error.message();
    EXPECT_EQ(class_names(entities_of(db->modelSpaceId())), std::vector<std::string>{"AcDbPoint"});
    ASSERT_EQ(info.skippedEntities.size(), 1u);
    const DxfSkippedEntity& skipped = info.skippedEntities[0];
    // The line of the direction's X value.
    EXPECT_EQ(skipped.line, 31u);
    EXPECT_EQ(skipped.type, row.type);
    EXPECT_EQ(skipped.expected, std::string("a value ") + row.type + " accepts for group 11");
    EXPECT_EQ(skipped.message(), std::string("solids.dxf:31: ") + row.type + " skipped: expected a value " +
                                     row.type + " accepts for group 11, found \"0\"");
  }
}

// The fixture's block records name their layouts (340), and each layout
// names its block back.
TEST(DxfSolids, BlockRecordsNameTheirLayouts) {
  std::unique_ptr<AcDbDatabase> db = test::read_fixture("meshes.dxf");
  ASSERT_NE(db, nullptr);
  struct Row {
    const char* name;
    const char* block;
    std::uint64_t layout;  // 0: none
  };
  constexpr Row rows[] = {
      {"model space", ACDB_MODEL_SPACE, 0x22},
      {"first paper space", ACDB_PAPER_SPACE, 0x1E},
      {"second paper space", "*Paper_Space0", 0x26},
      {"ordinary block (340 is 0)", "Tent", 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const AcDbObjectId blockId = test::block_named(*db, row.block);
    Opened<AcDbBlockTableRecord> block(blockId);
    ASSERT_TRUE(block);
    if (row.layout == 0) {
      EXPECT_TRUE(block->getLayoutId().isNull());
      continue;
    }
    EXPECT_EQ(block->getLayoutId(), test::id_of_handle(*db, row.layout));
    Opened<AcDbLayout> layout(block->getLayoutId());
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->getBlockTableRecordId(), blockId);
  }
}

}  // namespace
}  // namespace standin
