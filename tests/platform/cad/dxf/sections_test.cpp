// What the reader refuses about a file as a whole: not DXF, truncated,
// sections out of shape; the error names the file, the line and
// what was expected, and the caller's drawing is left as it was.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "cad/db/database.h"
#include "cad/dxf/dxf_reader.h"
#include "dxf_text.h"

namespace standin {
namespace {

using test::dxf_text;

struct RefusedFileCase {
  const char* name;
  std::string bytes;
  Acad::ErrorStatus status;
  std::uint32_t line;
  const char* expected;
  const char* found;
};

TEST(DxfSections, RefusesFilesThatAreNotWholeDrawings) {
  const std::string entities = dxf_text({{0, "SECTION"}, {2, "ENTITIES"}});
  const RefusedFileCase cases[] = {
      {"empty file", "", Acad::eBadDxfSequence, 1, "0 SECTION or 0 EOF", "the end of the file"},
      {"text file", "Dear reader,\nthis is a letter.\n", Acad::eBadDxfSequence, 1,
       "a group code (an integer)", "\"Dear reader,\""},
      // Binary DXF is read as its ASCII form: nothing after the sentinel
      // is an empty file.
      {"binary dxf without groups", std::string("AutoCAD Binary DXF\r\n\x1a\0", 22), Acad::eBadDxfSequence, 1,
       "0 SECTION or 0 EOF", "the end of the file"},
      // A fragment that starts inside a section (GDAL's template trailer).
      {"fragment", dxf_text({{0, "ENDSEC"}, {0, "EOF"}}), Acad::eBadDxfSequence, 1,
       "0 SECTION or 0 EOF", "0 \"ENDSEC\""},
      {"section without name", dxf_text({{0, "SECTION"}, {0, "ENDSEC"}}), Acad::eBadDxfSequence, 3,
       "2 and the name of the section", "0 \"ENDSEC\""},
      {"truncated in a section", entities + dxf_text({{0, "LINE"}, {8, "0"}}), Acad::eBadDxfSequence,
       9, "0 ENDSEC", "the end of the file"},
      {"truncated after a code", entities + "  0\nLINE\n 10\n", Acad::eBadDxfSequence, 7,
       "the value of group 10", "the end of the file"},
      {"no EOF", entities + dxf_text({{0, "ENDSEC"}}), Acad::eBadDxfSequence, 7, "0 SECTION or 0 EOF",
       "the end of the file"},
      {"section inside a section", entities + dxf_text({{0, "SECTION"}, {2, "BLOCKS"}}),
       Acad::eBadDxfSequence, 5, "0 ENDSEC", "0 \"SECTION\""},
      {"section that starts with a value", entities + dxf_text({{8, "0"}, {0, "ENDSEC"}}),
       Acad::eBadDxfSequence, 5, "a 0 group starting an object", "8 \"0\""},
      {"garbage between sections", entities + dxf_text({{0, "ENDSEC"}, {1, "junk"}, {0, "EOF"}}),
       Acad::eBadDxfSequence, 7, "0 SECTION or 0 EOF", "1 \"junk\""},
  };
  for (const RefusedFileCase& row : cases) {
    SCOPED_TRACE(row.name);
    std::unique_ptr<AcDbDatabase> db;
    DxfReadError error;
    EXPECT_EQ(readDxfMemory(row.bytes, "plan.dxf", db, &error), row.status);
    EXPECT_EQ(db, nullptr);
    EXPECT_EQ(error.file, "plan.dxf");
    EXPECT_EQ(error.line, row.line);
    EXPECT_EQ(error.expected, row.expected);
    EXPECT_EQ(error.found, row.found);
  }
}

TEST(DxfSections, ErrorMessageNamesFileLineAndBothSides) {
  std::unique_ptr<AcDbDatabase> db;
  DxfReadError error;
  ASSERT_NE(readDxfMemory("0\nSECTION\nx\n", "site plan.dxf", db, &error), Acad::eOk);
  EXPECT_EQ(error.message(), "site plan.dxf:3: expected a group code (an integer), found \"x\"");
}

TEST(DxfSections, AcceptsCommentsByteOrderMarkAndTextAfterEof) {
  const std::string file = "\xEF\xBB\xBF" + dxf_text({{999, "written by a test"}, {0, "SECTION"},
                                                      {2, "ENTITIES"}, {999, "inside"}, {0, "ENDSEC"},
                                                      {0, "EOF"}}) +
                           "  0\ntrailing groups after EOF are not read\n";
  std::unique_ptr<AcDbDatabase> db;
  DxfReadError error;
  EXPECT_EQ(readDxfMemory(file, "plan.dxf", db, &error), Acad::eOk) << error.message();
  EXPECT_NE(db, nullptr);
}

TEST(DxfSections, SkipsSectionsItDoesNotKnow) {
  const std::string file = dxf_text({{0, "SECTION"}, {2, "THUMBNAILIMAGE"}, {90, "4"}, {310, "00FF00FF"},
                                     {0, "ENDSEC"}, {0, "SECTION"}, {2, "ACDSDATA"}, {0, "ACDSRECORD"},
                                     {90, "1"}, {0, "ENDSEC"}, {0, "EOF"}});
  std::unique_ptr<AcDbDatabase> db;
  DxfReadError error;
  EXPECT_EQ(readDxfMemory(file, "plan.dxf", db, &error), Acad::eOk) << error.message();
}

TEST(DxfSections, AFailingFileLeavesTheCallersDrawing) {
  auto previous = std::make_unique<AcDbDatabase>();
  AcDbDatabase* const before = previous.get();
  setCurrentDatabase(before);
  DxfReadError error;
  EXPECT_NE(readDxfMemory(dxf_text({{0, "SECTION"}, {2, "ENTITIES"}}), "cut.dxf", previous, &error),
            Acad::eOk);
  EXPECT_EQ(previous.get(), before);
  EXPECT_EQ(acdbCurDwg(), before);
  setCurrentDatabase(nullptr);
}

struct OpenFailureCase {
  const char* name;
  const char* path;
  Acad::ErrorStatus status;
  const char* found;
};

TEST(DxfSections, ReportsFilesThatCannotBeOpened) {
  const OpenFailureCase cases[] = {
      {"missing", "/nonexistent/plan.dxf", Acad::eFileNotFound, "No such file or directory"},
      {"directory", "/", Acad::eFileAccessErr, "Is a directory"},
  };
  for (const OpenFailureCase& row : cases) {
    SCOPED_TRACE(row.name);
    std::unique_ptr<AcDbDatabase> db;
    DxfReadError error;
    EXPECT_EQ(readDxfFile(row.path, db, &error), row.status);
    EXPECT_EQ(db, nullptr);
    EXPECT_EQ(error.file, row.path);
    EXPECT_EQ(error.line, 0u);
    EXPECT_EQ(error.expected, "a readable DXF file");
    EXPECT_EQ(error.found, row.found);
    EXPECT_EQ(error.message(), std::string(row.path) + ": expected a readable DXF file, found " + row.found);
  }
}

}  // namespace
}  // namespace standin
