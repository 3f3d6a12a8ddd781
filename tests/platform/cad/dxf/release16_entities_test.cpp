// The entities of release 16 beyond the common ones, read as their writers
// give them, an entity of a later release kept as a proxy, and each found
// by a pick on what it shows.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "cad/db/entities/dimension.h"
#include "cad/db/entities/fcf.h"
#include "cad/db/entities/leader.h"
#include "cad/db/entities/mline.h"
#include "cad/db/entities/proxy_entity.h"
#include "cad/db/entities/shape.h"
#include "cad/db/tables/symbol_table.h"
#include "cad/db/objects/mline_style.h"
#include "cad/ed/selection.h"
#include "drawing_queries.h"

namespace standin {
namespace {

using test::class_names;
using test::entities_of;
using test::id_of_handle;
using test::Opened;
using test::take;

void expect_point(const AcGePoint3d& actual, double x, double y, double z = 0.0) {
  EXPECT_NEAR(actual.x, x, 1e-9);
  EXPECT_NEAR(actual.y, y, 1e-9);
  EXPECT_NEAR(actual.z, z, 1e-9);
}

std::string record_name(AcDbObjectId id) {
  Opened<AcDbSymbolTableRecord> record(id);
  const ACHAR* name = nullptr;
  if (!record || record->getName(name) != Acad::eOk || name == nullptr) return "(none)";
  return name;
}

class Release16Entities : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_info = new DxfFileInfo();
    s_db = test::read_fixture("release16_entities.dxf", 1252, s_info).release();
  }
  static void TearDownTestSuite() {
    delete s_db;
    delete s_info;
    s_db = nullptr;
  }
  void SetUp() override { ASSERT_NE(s_db, nullptr); }
  AcDbObjectId handle(std::uint64_t value) { return id_of_handle(*s_db, value); }

  static AcDbDatabase* s_db;
  static DxfFileInfo* s_info;
};
AcDbDatabase* Release16Entities::s_db = nullptr;
DxfFileInfo* Release16Entities::s_info = nullptr;

TEST_F(Release16Entities, EveryEntityHasItsClassAndTheInvalidOneIsLeftOut) {
  EXPECT_EQ(class_names(entities_of(s_db->modelSpaceId())),
            (std::vector<std::string>{"AcDbLeader", "AcDbLeader", "AcDbMline", "AcDbWipeout", "AcDbWipeout",
                                      "AcDbFcf", "AcDbShape", "AcDbProxyEntity", "AcDbArcDimension",
                                      "AcDbRadialDimensionLarge"}));
  EXPECT_EQ(s_info->skippedRecords, 0u);
  ASSERT_EQ(s_info->skippedEntities.size(), 1u);
  EXPECT_EQ(s_info->skippedEntities[0].type, "LEADER");
  EXPECT_EQ(s_info->skippedEntities[0].expected, "values LEADER accepts together");
  EXPECT_TRUE(handle(0x108).isNull() || handle(0x108).isErased());
}

TEST_F(Release16Entities, LeadersInEitherOrderOfTheirGroups) {
  Opened<AcDbLeader> callout(handle(0x100));
  ASSERT_TRUE(callout);
  EXPECT_EQ(take(callout->layer()), "Notes");
  ASSERT_EQ(callout->numVertices(), 3);
  expect_point(callout->vertexAt(1), 10, 10);
  EXPECT_TRUE(callout->hasArrowHead());
  EXPECT_FALSE(callout->isSplined());
  EXPECT_EQ(record_name(callout->dimensionStyle()), "Callout");
  // A curve: measured along its segments.
  double length = 0.0;
  ASSERT_EQ(callout->getDistAtParam(2.0, length), Acad::eOk);
  EXPECT_NEAR(length, 10.0 * std::sqrt(2.0) + 10.0, 1e-9);

  // Without its style group: the drawing's STANDARD style.
  Opened<AcDbLeader> plain(handle(0x101));
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->numVertices(), 2);
  EXPECT_TRUE(plain->isSplined());
  EXPECT_FALSE(plain->hasArrowHead());
  EXPECT_EQ(record_name(plain->dimensionStyle()), "Standard");
}

TEST_F(Release16Entities, MultilineWithItsStyleAndElements) {
  Opened<AcDbMline> mline(handle(0x102));
  ASSERT_TRUE(mline);
  EXPECT_EQ(mline->style(), handle(0x180));
  Opened<AcDbMlineStyle> style(mline->style());
  ASSERT_TRUE(style);
  EXPECT_STREQ(style->name(), "STANDARD");
  ASSERT_EQ(style->numElements(), 2);
  EXPECT_DOUBLE_EQ(style->elementOffset(1), -0.5);
  ASSERT_EQ(mline->numVertices(), 3);
  EXPECT_EQ(mline->numElements(), 2);
  expect_point(mline->vertexAt(2), 40, 10);
  // Each element runs on its side of the axis, the caps close the ends.
  EntityOutline outline;
  mline->standinOutline(outline);
  ASSERT_EQ(outline.paths.size(), 4u);
  ASSERT_EQ(outline.paths[0].points.size(), 3u);
  expect_point(outline.paths[0].points[0], 30, 0.5);
  expect_point(outline.paths[0].points[1], 39.5, 0.5);
  expect_point(outline.paths[1].points[2], 40.5, 10);
}

TEST_F(Release16Entities, WipeoutsInTheHostsFormAndTheClassTreesForm) {
  struct Row {
    const char* name;
    std::uint64_t handle;
    double y;
  } rows[] = {{"marker AcDbWipeout", 0x103, 0.0}, {"markers AcDbRasterImage, AcDbWipeout", 0x104, 10.0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Opened<AcDbEntity> wipeout(handle(row.handle));
    ASSERT_TRUE(wipeout);
    EXPECT_STREQ(wipeout->isA()->name(), "AcDbWipeout");
    AcDbExtents box;
    ASSERT_EQ(wipeout->getGeomExtents(box), Acad::eOk);
    expect_point(box.minPoint(), 50, row.y);
    expect_point(box.maxPoint(), 60, row.y + 5);
    // The clip polygon is the whole frame, filled: a pick inside hits.
    EntityOutline outline;
    wipeout->standinOutline(outline);
    ASSERT_EQ(outline.paths.size(), 1u);
    EXPECT_TRUE(outline.paths[0].filled);
    EXPECT_EQ(outline.paths[0].points.size(), 4u);
  }
}

TEST_F(Release16Entities, ToleranceShapeAndProxy) {
  Opened<AcDbFcf> frame(handle(0x105));
  ASSERT_TRUE(frame);
  EXPECT_EQ(take(frame->text()), "{\\Fgdt;j}%%v0.1%%vA");
  expect_point(frame->location(), 70, 0);
  EXPECT_EQ(record_name(frame->dimensionStyle()), "Standard");

  Opened<AcDbShape> shape(handle(0x106));
  ASSERT_TRUE(shape);
  EXPECT_EQ(take(shape->name()), "BOX");
  EXPECT_DOUBLE_EQ(shape->size(), 2.0);
  EXPECT_NEAR(shape->rotation(), M_PI / 2, 1e-12);
  AcDbExtents box;
  ASSERT_EQ(shape->getGeomExtents(box), Acad::eOk);
  expect_point(box.minPoint(), 88, 0);
  expect_point(box.maxPoint(), 90, 2);

  // The proxy keeps the header of its record.
  Opened<AcDbProxyEntity> proxy(handle(0x107));
  ASSERT_TRUE(proxy);
  EXPECT_STREQ(proxy->originalDxfName(), "MLEADER");
  EXPECT_EQ(take(proxy->layer()), "Notes");
  EXPECT_EQ(proxy->colorIndex(), 1);
}

TEST_F(Release16Entities, DimensionsOfRelease16Point2) {
  Opened<AcDbArcDimension> arc(handle(0x109));
  ASSERT_TRUE(arc);
  expect_point(arc->centerPoint(), 0, 50);
  double length = 0.0;
  ASSERT_EQ(arc->measurement(length), Acad::eOk);
  EXPECT_NEAR(length, 10.0 * M_PI / 2, 1e-9);
  Opened<AcDbRadialDimensionLarge> jogged(handle(0x10A));
  ASSERT_TRUE(jogged);
  double radius = 0.0;
  ASSERT_EQ(jogged->measurement(radius), Acad::eOk);
  EXPECT_NEAR(radius, 5.0, 1e-9);
  expect_point(jogged->overrideCenter(), 60, 60);
  EXPECT_NEAR(jogged->jogAngle(), M_PI / 4, 1e-12);
  EXPECT_EQ(record_name(jogged->dimensionStyle()), "Standard");
}

TEST_F(Release16Entities, APickOnWhatEachShowsFindsIt) {
  struct Row {
    const char* name;
    AcGePoint3d at;
    std::uint64_t handle;
  } rows[] = {
      {"leader segment", {15, 10.02, 0}, 0x100},
      {"multiline element", {35, 0.52, 0}, 0x102},
      {"inside the wipeout", {55, 2, 0}, 0x103},
      {"inside the tolerance frame", {71, 0, 0}, 0x105},
      {"inside the shape", {89, 1, 0}, 0x106},
      {"the proxy's point", {100.01, 0, 0}, 0x107},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    PickResult result;
    ASSERT_TRUE(pickAt(*s_db, row.at, 0.05, result));
    EXPECT_EQ(result.entity, handle(row.handle));
  }
}

}  // namespace
}  // namespace standin
