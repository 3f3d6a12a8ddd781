// Header variables of a DXF file become the drawing's system variables, as
// the module reads them with acedGetVar.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "cad/base/ads_types.h"
#include "cad/db/database.h"
#include "cad/dxf/dxf_reader.h"
#include "cad/ed/system_variables.h"
#include "dxf_text.h"

namespace standin {
namespace {

using test::dxf_text;
using test::end_of_file;
using test::header_section;

// Reads `bytes`, makes the drawing current and keeps it for the test.
class DxfHeader : public ::testing::Test {
 protected:
  ~DxfHeader() override { setCurrentDatabase(nullptr); }

  Acad::ErrorStatus read(const std::string& bytes) {
    const Acad::ErrorStatus es = readDxfMemory(bytes, "header.dxf", m_db, &m_error, {}, &m_info);
    setCurrentDatabase(m_db.get());
    return es;
  }

  std::unique_ptr<AcDbDatabase> m_db;
  DxfReadError m_error;
  DxfFileInfo m_info;
};

resbuf get_var(const char* name) {
  resbuf rb{};
  EXPECT_EQ(acedGetVar(name, &rb), RTNORM) << name;
  return rb;
}

TEST_F(DxfHeader, VariablesBecomeTheDrawingsSystemVariables) {
  const std::string file = header_section(dxf_text({
                               {9, "$ACADVER"}, {1, "AC1015"},
                               {9, "$LUNITS"}, {70, "4"},
                               {9, "$LUPREC"}, {70, "3"},
                               {9, "$AUNITS"}, {70, "1"},
                               {9, "$AUPREC"}, {70, "2"},
                               {9, "$ANGBASE"}, {50, "90.0"},
                               {9, "$ANGDIR"}, {70, "1"},
                               {9, "$EXTMIN"}, {10, "-1.5"}, {20, "2.0"}, {30, "0.0"},
                               {9, "$EXTMAX"}, {10, "100.0"}, {20, "50.25"}, {30, "3.0"},
                               {9, "$INSBASE"}, {10, "1.0"}, {20, "2.0"}, {30, "3.0"},
                               {9, "$PDMODE"}, {70, "35"},
                               {9, "$LWDISPLAY"}, {290, "1"},
                               {9, "$DIMZIN"}, {70, "8"},
                               {9, "$UNITMODE"}, {70, "1"},
                               {9, "$PICKSTYLE"}, {70, "3"},
                           })) +
                           end_of_file();
  ASSERT_EQ(read(file), Acad::eOk) << m_error.message();

  struct IntCase {
    const char* name;
    int value;
  };
  constexpr IntCase ints[] = {{"LUNITS", 4}, {"LUPREC", 3}, {"AUNITS", 1}, {"AUPREC", 2},
                              {"ANGDIR", 1}, {"PDMODE", 35}, {"DIMZIN", 8}, {"UNITMODE", 1},
                              {"LWDISPLAY", 1}};
  for (const IntCase& row : ints) {
    SCOPED_TRACE(row.name);
    const resbuf rb = get_var(row.name);
    EXPECT_EQ(rb.restype, RTSHORT);
    EXPECT_EQ(rb.resval.rint, row.value);
  }
  // ANGBASE is degrees in the file and radians in the drawing.
  const resbuf angbase = get_var("ANGBASE");
  EXPECT_NEAR(angbase.resval.rreal, std::numbers::pi / 2, 1e-12);
  const resbuf extmin = get_var("EXTMIN");
  EXPECT_EQ(extmin.restype, RT3DPOINT);
  EXPECT_EQ(extmin.resval.rpoint[0], -1.5);
  EXPECT_EQ(extmin.resval.rpoint[1], 2.0);
  const resbuf extmax = get_var("EXTMAX");
  EXPECT_EQ(extmax.resval.rpoint[1], 50.25);
  EXPECT_EQ(extmax.resval.rpoint[2], 3.0);
  const DrawingVariables::Point3 insbase{1.0, 2.0, 3.0};
  EXPECT_EQ(m_db->variables().insbase(), insbase);
  EXPECT_EQ(m_info.version, "AC1015");
  EXPECT_EQ(m_info.pickstyle, 3);
}

TEST_F(DxfHeader, AFileWithoutHeaderHasTheDefaults) {
  ASSERT_EQ(read(dxf_text({{0, "SECTION"}, {2, "ENTITIES"}, {0, "ENDSEC"}}) + end_of_file()),
            Acad::eOk)
      << m_error.message();
  EXPECT_EQ(get_var("LUNITS").resval.rint, 2);
  EXPECT_EQ(get_var("EXTMIN").resval.rpoint[0], 1e20);
  EXPECT_EQ(m_info.version, "AC1009");
  EXPECT_EQ(m_info.pickstyle, -1);
}

TEST_F(DxfHeader, UnknownVariablesAreSkipped) {
  const std::string file = header_section(dxf_text({
                               {9, "$SOMETHINGNEW"}, {70, "not a number"}, {40, "x"},
                               {9, "$LUPREC"}, {70, "6"},
                           })) +
                           end_of_file();
  ASSERT_EQ(read(file), Acad::eOk) << m_error.message();
  EXPECT_EQ(get_var("LUPREC").resval.rint, 6);
}

// dxflib 2.0 writes an ENDSEC in the middle of its header.
TEST_F(DxfHeader, StrayEndsecInsideTheHeaderIsSkipped) {
  const std::string file = dxf_text({{0, "SECTION"}, {2, "HEADER"}, {9, "$HANDSEED"}, {5, "FFFF"},
                                     {0, "ENDSEC"}, {9, "$LUPREC"}, {70, "1"}, {0, "ENDSEC"}}) +
                           end_of_file();
  ASSERT_EQ(read(file), Acad::eOk) << m_error.message();
  EXPECT_EQ(get_var("LUPREC").resval.rint, 1);
}

struct RefusedCase {
  const char* name;
  std::string variables;
  std::uint32_t line;
  const char* expected;
  const char* found;
};

TEST_F(DxfHeader, RefusesBadValuesWithLineAndValue) {
  // The header's first variable is named on line 5; its value group is on
  // line 7.
  const RefusedCase cases[] = {
      {"out of range", dxf_text({{9, "$LUNITS"}, {70, "9"}}), 7, "$LUNITS 1..5", "\"9\""},
      {"not a number", dxf_text({{9, "$LUPREC"}, {70, "four"}}), 7, "a 16-bit integer for group 70",
       "\"four\""},
      {"not a real", dxf_text({{9, "$ANGBASE"}, {50, "1.2.3"}}), 7, "a real number for group 50",
       "\"1.2.3\""},
      {"not finite", dxf_text({{9, "$EXTMIN"}, {10, "nan"}, {20, "0"}, {30, "0"}}), 7,
       "a real number for group 10", "\"nan\""},
      {"missing value", dxf_text({{9, "$DIMZIN"}, {9, "$LUPREC"}, {70, "2"}}), 5,
       "group 70 with the value of $DIMZIN", "nothing"},
      {"wrong code", dxf_text({{9, "$PDMODE"}, {40, "1.0"}}), 7, "group 70 with the value of $PDMODE",
       "40 \"1.0\""},
      {"point without y", dxf_text({{9, "$INSBASE"}, {10, "1.0"}}), 7,
       "group 10 with the value of $INSBASE", "10 \"1.0\""},
      {"pickstyle", dxf_text({{9, "$PICKSTYLE"}, {70, "4"}}), 7, "$PICKSTYLE 0..3", "\"4\""},
      {"version", dxf_text({{9, "$ACADVER"}, {1, "R2000"}}), 7, "a DXF version such as AC1015",
       "\"R2000\""},
  };
  for (const RefusedCase& row : cases) {
    SCOPED_TRACE(row.name);
    m_db.reset();
    m_error = {};
    EXPECT_NE(read(header_section(row.variables) + end_of_file()), Acad::eOk);
    EXPECT_EQ(m_db, nullptr);
    EXPECT_EQ(m_error.file, "header.dxf");
    EXPECT_EQ(m_error.line, row.line);
    EXPECT_EQ(m_error.expected, row.expected);
    EXPECT_EQ(m_error.found, row.found);
  }
}

}  // namespace
}  // namespace standin
