// Binary DXF: its groups read by their codes' types into the ASCII form, and
// a binary file read by the same stages as its ASCII twin, to the same
// drawing and the same errors at the same lines.
#include "cad/dxf/internal/binary_dxf.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "cad/db/database.h"
#include "cad/dxf/dxf_reader.h"
#include "database_dump.h"
#include "drawing_queries.h"
#include "dxf_binary.h"
#include "dxf_text.h"

namespace standin {
namespace {

using test::binary_dxf;
using test::CodeSize;
using test::dxf_text;

std::string sentinel() { return std::string(internal::kBinaryDxfSentinel); }

struct ConvertCase {
  const char* name;
  CodeSize codes;
  std::string ascii;
  // The ASCII form the reader reads, or "" for `ascii` itself.
  std::string text;
};

TEST(DxfBinary, GroupsAreReadByTheTypesOfTheirCodes) {
  const ConvertCase cases[] = {
      {"strings, one-byte codes", CodeSize::kOneByte, "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n", ""},
      {"strings, two-byte codes", CodeSize::kTwoBytes, "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n", ""},
      // 255 and the codes above it follow a 255 in the one-byte form.
      {"codes above 254", CodeSize::kOneByte, "0\nSECTION\n255\nx\n1001\nAPP\n1070\n-5\n1071\n70000\n", ""},
      // Reals in their shortest form that reads back as the same double.
      {"reals", CodeSize::kTwoBytes, "0\nSECTION\n10\n1.5\n20\n-0.25\n30\n1e+20\n40\n0.1\n50\n-0\n", ""},
      {"integers at their limits", CodeSize::kTwoBytes,
       "0\nSECTION\n70\n-32768\n71\n32767\n90\n-2147483648\n420\n16777215\n160\n-9007199254740993\n", ""},
      {"booleans in a byte", CodeSize::kTwoBytes, "0\nSECTION\n290\n1\n291\n0\n", ""},
      {"binary chunks in hexadecimal", CodeSize::kTwoBytes, "0\nSECTION\n310\n00A1FF\n1004\n\n", ""},
      {"handles and colour names are strings", CodeSize::kTwoBytes,
       "0\nSECTION\n5\n2F\n330\n1F\n430\nRAL CLASSIC$RAL 5003\n", ""},
      {"codes the format does not define as strings", CodeSize::kTwoBytes, "0\nSECTION\n4711\n?\n", ""},
      {"nothing after EOF is read", CodeSize::kOneByte, "0\nEOF\n0\nSECTION\n", "0\nEOF\n"},
  };
  for (const ConvertCase& row : cases) {
    SCOPED_TRACE(row.name);
    std::string text;
    ASSERT_TRUE(internal::binary_dxf_as_text(binary_dxf(row.ascii, row.codes), text).isOk());
    EXPECT_EQ(text, row.text.empty() ? row.ascii : row.text);
  }
}

struct RefusedCase {
  const char* name;
  std::string bytes;
  std::uint32_t line;
  const char* expected;
  const char* found;
};

TEST(DxfBinary, RefusesWhatNoBinaryWriterWritesAtTheLineOfItsGroup) {
  using namespace std::string_literals;
  const std::string section = sentinel() + "\0SECTION\0"s;
  const RefusedCase cases[] = {
      {"sentinel cut short", "AutoCAD Binary DXF\r\n", 1,
       "the binary DXF sentinel \"AutoCAD Binary DXF\\r\\n\\x1A\\x00\"", "\"AutoCAD Binary DXF\\x0D\\x0A\""},
      {"string without its NUL", sentinel() + "\0SECTION"s, 1, "the value of group 0", "the end of the file"},
      {"real cut by the end", section + "\x0A\x01\x02\x03"s, 3, "the value of group 10", "the end of the file"},
      {"chunk longer than the rest", section + "\xFF\x36\x01\x05\xAB"s, 3, "the value of group 310",
       "the end of the file"},
      {"line feed in a string", sentinel() + "\0SEC\nTION\0"s, 1, "a value without a line end for group 0",
       "\"SEC\\x0ATION\""},
      {"carriage return ending a string", section + "\x02HEADER\r\0"s, 3, "a value without a line end for group 2",
       "\"HEADER\\x0D\""},
  };
  for (const RefusedCase& row : cases) {
    SCOPED_TRACE(row.name);
    std::unique_ptr<AcDbDatabase> db;
    DxfReadError error;
    EXPECT_EQ(readDxfMemory(row.bytes, "bad.dxf", db, &error), Acad::eBadDxfSequence);
    EXPECT_EQ(db, nullptr);
    EXPECT_EQ(error.line, row.line);
    EXPECT_EQ(error.expected, row.expected);
    EXPECT_EQ(error.found, row.found);
  }
}

struct TwinCase {
  const char* ascii;
  const char* binary;
};

TEST(DxfBinary, TwinsGiveTheSameDrawing) {
  constexpr TwinCase cases[] = {{"r12.dxf", "r12_binary.dxf"}, {"r2000.dxf", "r2000_binary.dxf"}};
  for (const TwinCase& row : cases) {
    SCOPED_TRACE(row.binary);
    DxfFileInfo asciiInfo;
    DxfFileInfo binaryInfo;
    std::unique_ptr<AcDbDatabase> ascii = test::read_fixture(row.ascii, 1252, &asciiInfo);
    std::unique_ptr<AcDbDatabase> binary = test::read_fixture(row.binary, 1252, &binaryInfo);
    ASSERT_NE(ascii, nullptr);
    ASSERT_NE(binary, nullptr);
    EXPECT_FALSE(asciiInfo.binary);
    EXPECT_TRUE(binaryInfo.binary);
    EXPECT_EQ(binaryInfo.version, asciiInfo.version);
    EXPECT_EQ(binaryInfo.skippedRecords, asciiInfo.skippedRecords);
    EXPECT_EQ(test::database_dump(*binary), test::database_dump(*ascii));
    EXPECT_EQ(binary->variables().lunits(), ascii->variables().lunits());
    EXPECT_EQ(binary->variables().angbase(), ascii->variables().angbase());
    EXPECT_EQ(binary->variables().extmax(), ascii->variables().extmax());
  }
}

// A header and one section: the R12 form (one-byte codes) or the R2000
// form (two-byte codes, subclass markers).
std::string r12_file(std::string_view section) {
  return test::header_section(dxf_text({{9, "$ACADVER"}, {1, "AC1009"}})) + std::string(section) +
         test::end_of_file();
}
std::string r2000_file(std::string_view section) {
  return test::header_section(dxf_text({{9, "$ACADVER"}, {1, "AC1015"}})) + std::string(section) +
         test::end_of_file();
}
std::string entities(std::initializer_list<test::Group> groups) {
  return dxf_text({{0, "SECTION"}, {2, "ENTITIES"}}) + dxf_text(groups) + dxf_text({{0, "ENDSEC"}});
}

struct SameErrorCase {
  const char* name;
  std::string ascii;
  CodeSize codes;
  // The file opens (with warnings) rather than being refused.
  bool opens = false;
};

// Malformed structure and refused values: the binary twin of a file is
// refused, or opens with its warnings, exactly as the file is.
TEST(DxfBinary, TwinsOfBadFilesGiveTheSameErrors) {
  const SameErrorCase cases[] = {
      {"vertex without polyline", r12_file(entities({{0, "VERTEX"}, {8, "0"}, {10, "0"}, {20, "0"}})),
       CodeSize::kOneByte},
      {"polyline never closed", r12_file(entities({{0, "POLYLINE"}, {8, "0"}, {66, "1"}, {70, "0"}})),
       CodeSize::kOneByte},
      {"section never ended",
       test::header_section(dxf_text({{9, "$ACADVER"}, {1, "AC1009"}})) +
           dxf_text({{0, "SECTION"}, {2, "ENTITIES"}, {0, "POINT"}, {8, "0"}, {10, "0"}, {20, "0"}}),
       CodeSize::kOneByte},
      {"point without its y", r12_file(entities({{0, "POINT"}, {8, "0"}, {10, "0"}, {30, "0"}})),
       CodeSize::kOneByte},
      {"extended data list left open",
       r12_file(entities({{0, "POINT"}, {8, "0"}, {10, "0"}, {20, "0"}, {1001, "APP"}, {1002, "{"}})),
       CodeSize::kOneByte},
      {"markers out of order",
       r2000_file(entities({{0, "LINE"}, {5, "2A"}, {100, "AcDbLine"}, {8, "0"}, {10, "0"}, {20, "0"}})),
       CodeSize::kTwoBytes},
      {"two objects with one handle",
       r2000_file(entities({{0, "POINT"}, {5, "2A"}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbPoint"},
                            {10, "0"}, {20, "0"}, {0, "POINT"}, {5, "2a"}, {100, "AcDbEntity"}, {8, "0"},
                            {100, "AcDbPoint"}, {10, "1"}, {20, "1"}})),
       CodeSize::kTwoBytes},
      {"a version the reader refuses", test::header_section(dxf_text({{9, "$ACADVER"}, {1, "R2000"}})) +
                                           test::end_of_file(),
       CodeSize::kTwoBytes},
      {"a radius the host refuses",
       r2000_file(entities({{0, "CIRCLE"}, {5, "2A"}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbCircle"},
                            {10, "0"}, {20, "0"}, {40, "0"}, {0, "POINT"}, {5, "2B"}, {100, "AcDbEntity"},
                            {8, "0"}, {100, "AcDbPoint"}, {10, "0"}, {20, "0"}})),
       CodeSize::kTwoBytes, true},
  };
  for (const SameErrorCase& row : cases) {
    SCOPED_TRACE(row.name);
    std::unique_ptr<AcDbDatabase> asciiDb;
    std::unique_ptr<AcDbDatabase> binaryDb;
    DxfReadError asciiError;
    DxfReadError binaryError;
    DxfFileInfo asciiInfo;
    DxfFileInfo binaryInfo;
    const Acad::ErrorStatus asciiStatus = readDxfMemory(row.ascii, "bad.dxf", asciiDb, &asciiError, {}, &asciiInfo);
    const Acad::ErrorStatus binaryStatus =
        readDxfMemory(binary_dxf(row.ascii, row.codes), "bad.dxf", binaryDb, &binaryError, {}, &binaryInfo);
    EXPECT_EQ(asciiStatus == Acad::eOk, row.opens) << asciiError.message();
    EXPECT_EQ(binaryStatus, asciiStatus);
    EXPECT_EQ(binaryError.message(), asciiError.message());
    ASSERT_EQ(binaryInfo.skippedEntities.size(), asciiInfo.skippedEntities.size());
    for (std::size_t i = 0; i < asciiInfo.skippedEntities.size(); ++i) {
      EXPECT_EQ(binaryInfo.skippedEntities[i].message(), asciiInfo.skippedEntities[i].message());
    }
    if (asciiStatus == Acad::eOk && binaryStatus == Acad::eOk) {
      EXPECT_EQ(test::database_dump(*binaryDb), test::database_dump(*asciiDb));
    }
  }
}

}  // namespace
}  // namespace standin
