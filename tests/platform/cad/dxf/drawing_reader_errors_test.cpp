// Malformed records: the reader refuses the drawing with the line of the
// offending group, what it expected and what it found; a well-formed entity
// with values the host refuses is left out with a warning; groups and
// records it does not know are passed by.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "cad/db/entities/block_reference.h"
#include "cad/db/entities/ellipse.h"
#include "cad/db/entities/line.h"
#include "cad/db/tables/layer_table.h"
#include "drawing_queries.h"
#include "dxf_text.h"

namespace standin {
namespace {

using test::dxf_text;
using test::entities_of;
using test::Group;

// An ENTITIES section around `groups`; the first of them is on line 5.
std::string entities(std::initializer_list<Group> groups) {
  return dxf_text({{0, "SECTION"}, {2, "ENTITIES"}}) + dxf_text(groups) +
         dxf_text({{0, "ENDSEC"}, {0, "EOF"}});
}

// The same in an R2000 file, whose records have subclass markers; the
// first group is on line 15.
std::string entities_r2000(std::initializer_list<Group> groups) {
  return test::header_section(dxf_text({{9, "$ACADVER"}, {1, "AC1015"}})) + entities(groups);
}

// The line of the n-th group (0-based) of `entities`, and of
// `entities_r2000`.
constexpr std::uint32_t line_of(int n) { return static_cast<std::uint32_t>(5 + 2 * n); }
constexpr std::uint32_t r2000_line_of(int n) { return line_of(n) + 10; }

struct RefusedCase {
  const char* name;
  std::string file;
  std::uint32_t line;
  const char* expected;
  const char* found;
};

TEST(DxfReaderErrors, RefusesMalformedRecordsWithLineAndValue) {
  const RefusedCase cases[] = {
      {"real that does not parse",
       entities({{0, "LINE"}, {8, "0"}, {10, "1.5e"}, {20, "0"}, {11, "1"}, {21, "1"}}), line_of(2),
       "a real number for group 10", "\"1.5e\""},
      {"point without its y", entities({{0, "LINE"}, {8, "0"}, {10, "1"}, {11, "2"}, {21, "2"}}), line_of(3),
       "group 20 after group 10", "11 \"2\""},
      {"markers out of order",
       entities_r2000({{0, "LINE"}, {5, "2A"}, {100, "AcDbLine"}, {8, "0"}, {10, "0"}, {20, "0"}}),
       r2000_line_of(2),
       "the groups of LINE in the order of its classes", "100 \"AcDbLine\""},
      {"handle that is not hexadecimal", entities({{0, "LINE"}, {5, "2G"}, {8, "0"}}), line_of(1),
       "a handle (hexadecimal) for group 5", "\"2G\""},
      {"two objects with one handle",
       entities({{0, "POINT"}, {5, "2A"}, {8, "0"}, {10, "0"}, {20, "0"}, {0, "POINT"}, {5, "2a"}, {8, "0"},
                 {10, "1"}, {20, "1"}}),
       line_of(6), "a handle no other object of the file has", "\"2A\" a second time"},
      {"vertex without polyline", entities({{0, "VERTEX"}, {8, "0"}, {10, "0"}, {20, "0"}}), line_of(0),
       "0 VERTEX only after a POLYLINE", "\"VERTEX\""},
      {"attribute without insert", entities({{0, "ATTRIB"}, {8, "0"}, {2, "TAG"}}), line_of(0),
       "0 ATTRIB only after an INSERT", "\"ATTRIB\""},
      {"seqend alone", entities({{0, "SEQEND"}, {8, "0"}}), line_of(0),
       "0 SEQEND only after a POLYLINE or an INSERT", "\"SEQEND\""},
      {"polyline interrupted",
       entities({{0, "POLYLINE"}, {8, "0"}, {66, "1"}, {70, "0"}, {0, "LINE"}, {8, "0"}}), line_of(4),
       "0 VERTEX or 0 SEQEND", "\"LINE\""},
      {"polyline never closed", entities({{0, "POLYLINE"}, {8, "0"}, {66, "1"}, {70, "0"}}), line_of(0),
       "0 SEQEND closing the POLYLINE", "the end of the section"},
      {"attributes never closed",
       entities({{0, "INSERT"}, {8, "0"}, {66, "1"}, {2, "B"}, {10, "0"}, {20, "0"}}), line_of(0),
       "0 SEQEND closing the INSERT", "the end of the section"},
      // Extended data in the form of an entget list, its -3 written out.
      {"extended data without application",
       entities({{0, "POINT"}, {8, "0"}, {10, "0"}, {20, "0"}, {-3, ""}, {1000, "note"}}), line_of(5),
       "1001 and the application name", "1000 \"note\""},
      {"extended data list left open",
       entities({{0, "POINT"}, {8, "0"}, {10, "0"}, {20, "0"}, {1001, "APP"}, {1002, "{"}, {1000, "note"}}),
       line_of(6), "1002 \"}\" closing the list", "the end of the object"},
      {"object data after extended data",
       entities({{0, "POINT"}, {8, "0"}, {10, "0"}, {20, "0"}, {1001, "APP"}, {40, "1"}}), line_of(5),
       "an extended-data group (1000 to 1071)", "40 \"1\""},
      {"binary chunk of odd length",
       entities({{0, "POINT"}, {8, "0"}, {10, "0"}, {20, "0"}, {1001, "APP"}, {1004, "ABC"}}), line_of(5),
       "hexadecimal bytes (at most 127) for group 1004", "\"ABC\""},
      {"entity before a block starts",
       dxf_text({{0, "SECTION"}, {2, "BLOCKS"}, {0, "LINE"}, {8, "0"}, {0, "ENDSEC"}, {0, "EOF"}}), 5,
       "0 BLOCK starting a block", "\"LINE\""},
      {"block never ended",
       dxf_text({{0, "SECTION"}, {2, "BLOCKS"}, {0, "BLOCK"}, {8, "0"}, {2, "B"}, {10, "0"}, {20, "0"},
                 {0, "ENDSEC"}, {0, "EOF"}}),
       5, "0 ENDBLK closing the block", "the end of the section"},
      {"record outside a table",
       dxf_text({{0, "SECTION"}, {2, "TABLES"}, {0, "LAYER"}, {2, "0"}, {0, "ENDSEC"}, {0, "EOF"}}), 5,
       "0 TABLE starting a table", "\"LAYER\""},
  };
  for (const RefusedCase& row : cases) {
    SCOPED_TRACE(row.name);
    std::unique_ptr<AcDbDatabase> db;
    DxfReadError error;
    EXPECT_EQ(readDxfMemory(row.file, "bad.dxf", db, &error), Acad::eBadDxfSequence);
    EXPECT_EQ(db, nullptr);
    EXPECT_EQ(error.line, row.line);
    EXPECT_EQ(error.expected, row.expected);
    EXPECT_EQ(error.found, row.found);
  }
}

struct SkippedCase {
  const char* name;
  std::string file;
  // The warning: line, what is left out, why.
  std::uint32_t line;
  const char* type;
  const char* expected;
  const char* found;
  // What model space keeps.
  std::vector<std::string> kept;
};

// A well-formed entity with values the host refuses is left out with a
// warning naming its line and why; the rest of the drawing opens.
TEST(DxfReaderErrors, SkipsEntitiesWithValuesTheHostRefuses) {
  const SkippedCase cases[] = {
      {"colour the class refuses",
       entities_r2000({{0, "LINE"}, {5, "2A"}, {100, "AcDbEntity"}, {8, "0"}, {62, "300"}, {100, "AcDbLine"},
                       {10, "0"}, {20, "0"}, {11, "1"}, {21, "1"}, {0, "POINT"}, {5, "2B"}, {100, "AcDbEntity"},
                       {8, "0"}, {100, "AcDbPoint"}, {10, "0"}, {20, "0"}}),
       r2000_line_of(4), "LINE", "a value LINE accepts for group 62", "\"300\"", {"AcDbPoint"}},
      {"arc of radius zero",
       entities({{0, "ARC"}, {8, "0"}, {10, "0"}, {20, "0"}, {40, "0.0"}, {50, "0"}, {51, "90"}, {0, "LINE"},
                 {8, "0"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "1"}}),
       line_of(4), "ARC", "a value ARC accepts for group 40", "\"0.0\"", {"AcDbLine"}},
      {"circle with a zero normal",
       entities({{0, "CIRCLE"}, {8, "0"}, {10, "0"}, {20, "0"}, {40, "1"}, {210, "0"}, {220, "0"}, {230, "0"}}),
       line_of(5), "CIRCLE", "a value CIRCLE accepts for group 210", "\"0\"", {}},
      // Read to its end, then refused as a whole: the record's line.
      {"spline whose counts disagree",
       entities_r2000({{0, "SPLINE"}, {5, "2A"}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbSpline"}, {70, "8"},
                       {71, "3"}, {72, "8"}, {73, "4"}, {40, "0"}, {40, "0"}, {40, "0"}, {40, "1"}, {40, "1"},
                       {40, "1"}, {10, "0"}, {20, "0"}, {10, "1"}, {20, "2"}, {10, "3"}, {20, "2"}, {10, "4"},
                       {20, "0"}}),
       r2000_line_of(0), "SPLINE", "values SPLINE accepts together", "the groups of its record", {}},
      {"reference to a block that is not there",
       entities({{0, "INSERT"}, {8, "0"}, {2, "Nowhere"}, {10, "0"}, {20, "0"}}), line_of(2), "INSERT",
       "a value INSERT accepts for group 2", "\"Nowhere\"", {}},
      {"mesh with a negative vertex count",
       entities({{0, "POLYLINE"}, {8, "0"}, {66, "1"}, {70, "16"}, {71, "-3"}, {72, "2"}, {0, "SEQEND"}, {8, "0"},
                 {0, "POINT"}, {8, "0"}, {10, "0"}, {20, "0"}}),
       line_of(4), "POLYLINE", "a value POLYLINE accepts for group 71", "\"-3\"", {"AcDbPoint"}},
      // A vertex the host refuses leaves its whole polyline out, once.
      {"face naming a position that cannot be",
       entities({{0, "POLYLINE"}, {8, "0"}, {66, "1"}, {70, "64"}, {0, "VERTEX"}, {8, "0"}, {10, "0"}, {20, "0"},
                 {70, "192"}, {0, "VERTEX"}, {8, "0"}, {10, "0"}, {20, "0"}, {70, "128"}, {71, "-32768"},
                 {0, "VERTEX"}, {8, "0"}, {10, "0"}, {20, "0"}, {70, "128"}, {71, "-32768"}, {0, "SEQEND"},
                 {8, "0"}, {0, "POINT"}, {8, "0"}, {10, "0"}, {20, "0"}}),
       line_of(14), "POLYLINE", "a value VERTEX accepts for group 71", "\"-32768\"", {"AcDbPoint"}},
      // An attribute leaves only itself out. (The header and the block take
      // 32 lines before the entities.)
      {"attribute without its tag",
       test::header_section(dxf_text({{9, "$ACADVER"}, {1, "AC1009"}})) +
           dxf_text({{0, "SECTION"}, {2, "BLOCKS"}, {0, "BLOCK"}, {8, "0"}, {2, "B"}, {70, "2"}, {10, "0"},
                     {20, "0"}, {0, "ENDBLK"}, {8, "0"}, {0, "ENDSEC"}}) +
           entities({{0, "INSERT"}, {8, "0"}, {66, "1"}, {2, "B"}, {10, "0"}, {20, "0"}, {0, "ATTRIB"}, {8, "0"},
                     {10, "0"}, {20, "0"}, {40, "1"}, {1, "walnut"}, {70, "0"}, {0, "SEQEND"}, {8, "0"}}),
       line_of(6) + 32, "ATTRIB", "values ATTRIB accepts together", "the groups of its record",
       {"AcDbBlockReference"}},
  };
  for (const SkippedCase& row : cases) {
    SCOPED_TRACE(row.name);
    std::unique_ptr<AcDbDatabase> db;
    DxfReadError error;
    DxfFileInfo info;
    ASSERT_EQ(readDxfMemory(row.file, "bad.dxf", db, &error, {}, &info), Acad::eOk) << error.message();
    EXPECT_EQ(test::class_names(entities_of(db->modelSpaceId())), row.kept);
    ASSERT_EQ(info.skippedEntities.size(), 1u);
    const DxfSkippedEntity& skipped = info.skippedEntities[0];
    EXPECT_EQ(skipped.file, "bad.dxf");
    EXPECT_EQ(skipped.line, row.line);
    EXPECT_EQ(skipped.type, row.type);
    EXPECT_EQ(skipped.expected, row.expected);
    EXPECT_EQ(skipped.found, row.found);
    EXPECT_EQ(info.skippedRecords, 0u);
  }
}

TEST(DxfReaderErrors, PassesByGroupsAndRecordsItDoesNotKnow) {
  const std::string file =
      dxf_text({{0, "SECTION"}, {2, "NEWSECTION"}, {0, "THING"}, {1, "x"}, {0, "ENDSEC"}}) +
      entities_r2000({{0, "LINE"}, {5, "2A"}, {100, "AcDbEntity"}, {8, "0"},
                // A group the format does not define, and extended-data
                // codes outside extended data.
                {4711, "?"}, {1071, "5"}, {100, "AcDbLine"}, {10, "1"}, {20, "2"}, {30, "0"},
                // A string group LINE does not read.
                {1, "note"}, {11, "4"}, {21, "6"}, {31, "0"},
                // Records of types the host does not have: proxy data.
                {0, "ACME_GEAR"}, {5, "2B"}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcmeGear"}, {40, "3"},
                {0, "ACME_PLATE"}, {8, "0"}, {10, "0"}, {20, "0"}, {30, "0"}});
  std::unique_ptr<AcDbDatabase> db;
  DxfReadError error;
  DxfFileInfo info;
  ASSERT_EQ(readDxfMemory(file, "extra.dxf", db, &error, {}, &info), Acad::eOk) << error.message();
  const std::vector<AcDbObjectId> model = entities_of(db->modelSpaceId());
  ASSERT_EQ(model.size(), 1u);
  test::Opened<AcDbLine> line(model[0]);
  ASSERT_TRUE(line);
  EXPECT_EQ(line->startPoint(), AcGePoint3d(1, 2, 0));
  EXPECT_EQ(line->endPoint(), AcGePoint3d(4, 6, 0));
  EXPECT_EQ(info.skippedRecords, 2u);
  EXPECT_TRUE(test::id_of_handle(*db, 0x2B).isNull());
}

// Values known writers give that the host's classes refuse, read as the
// geometry they mean.
TEST(DxfReaderErrors, AbsorbsKnownProducerQuirks) {
  const std::string file =
      dxf_text({{0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "LAYER"}, {70, "1"}, {0, "LAYER"},
                {2, "default"}, {70, "64"}, {62, "0"}, {6, "CONTINUOUS"}, {0, "ENDTAB"}, {0, "ENDSEC"},
                {0, "SECTION"}, {2, "BLOCKS"}, {0, "BLOCK"}, {8, "0"}, {2, "B"}, {70, "0"}, {10, "0"},
                {20, "0"}, {0, "ENDBLK"}, {8, "0"}, {0, "ENDSEC"}}) +
      entities_r2000({// OpenSCAD: the minor axis given as the major one, ratio 2.
                      {0, "ELLIPSE"}, {100, "AcDbEntity"}, {8, "default"}, {100, "AcDbEllipse"}, {10, "0"},
                      {20, "0"}, {30, "0"}, {11, "1"}, {21, "0"}, {31, "0"}, {40, "2"}, {41, "0"},
                      {42, "1.5707963267948966"},
                      // libdxfrw: a Z scale of 0.
                      {0, "INSERT"}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbBlockReference"}, {2, "B"},
                      {10, "0"}, {20, "0"}, {30, "0"}, {41, "2"}, {42, "2"}, {43, "0"}});
  std::unique_ptr<AcDbDatabase> db;
  DxfReadError error;
  ASSERT_EQ(readDxfMemory(file, "quirks.dxf", db, &error), Acad::eOk) << error.message();
  const std::vector<AcDbObjectId> model = entities_of(db->modelSpaceId());
  ASSERT_EQ(model.size(), 2u);
  test::Opened<AcDbEllipse> ellipse(model[0]);
  ASSERT_TRUE(ellipse);
  EXPECT_DOUBLE_EQ(ellipse->radiusRatio(), 0.5);
  AcGePoint3d start;
  AcGePoint3d end;
  ASSERT_EQ(ellipse->getStartPoint(start), Acad::eOk);
  ASSERT_EQ(ellipse->getEndPoint(end), Acad::eOk);
  EXPECT_TRUE(start.isEqualTo(AcGePoint3d(1, 0, 0))) << start.x << "," << start.y;
  EXPECT_TRUE(end.isEqualTo(AcGePoint3d(0, 2, 0))) << end.x << "," << end.y;
  test::Opened<AcDbBlockReference> reference(model[1]);
  ASSERT_TRUE(reference);
  EXPECT_DOUBLE_EQ(reference->scaleFactors().sz, 1.0);
  test::Opened<AcDbLayerTableRecord> layer(ellipse->layerId());
  ASSERT_TRUE(layer);
  EXPECT_EQ(layer->color().colorIndex(), 7);
}

// A minimal file of a converter names layers, linetypes and styles its
// tables do not have: the host makes them, the drawing opens.
TEST(DxfReaderErrors, MakesTheRecordsAMinimalFileNames) {
  const std::string file = entities({{0, "TEXT"}, {8, "Notes"}, {6, "DASHED"}, {7, "Simplex"}, {10, "0"},
                                     {20, "0"}, {40, "2"}, {1, "hello"}});
  std::unique_ptr<AcDbDatabase> db;
  DxfReadError error;
  ASSERT_EQ(readDxfMemory(file, "minimal.dxf", db, &error), Acad::eOk) << error.message();
  const std::vector<AcDbObjectId> model = entities_of(db->modelSpaceId());
  ASSERT_EQ(model.size(), 1u);
  test::Opened<AcDbEntity> text(model[0]);
  ASSERT_TRUE(text);
  EXPECT_EQ(test::take(text->layer()), "Notes");
  EXPECT_EQ(test::take(text->linetype()), "DASHED");
}

}  // namespace
}  // namespace standin
