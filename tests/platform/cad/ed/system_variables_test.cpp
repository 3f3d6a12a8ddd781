// acedGetVar and acedSetVar: names, types, homes, ranges and refusals.
#include "cad/ed/system_variables.h"

#include "cad/base/ads_types.h"
#include "cad/db/database.h"
#include "cad/db/drawing_variables.h"
#include "cad/rx/host_profile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

namespace {

constexpr short kSentinelType = 0x7777;

// A result buffer whose every byte is preset, to see what a call touched.
struct SentinelRb {
  SentinelRb() { fill(rb); }
  static void fill(resbuf& target) {
    std::memset(&target, 0xa5, sizeof target);
    target.restype = kSentinelType;
  }
  bool untouched() const {
    resbuf fresh;
    fill(fresh);
    return std::memcmp(&fresh, &rb, sizeof rb) == 0;
  }
  resbuf rb;
};

bool same_bytes(const resbuf& a, const resbuf& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

resbuf short_rb(int value) {
  resbuf rb{};
  rb.restype = RTSHORT;
  rb.resval.rint = static_cast<short>(value);
  return rb;
}

resbuf long_rb(std::int32_t value) {
  resbuf rb{};
  rb.restype = RTLONG;
  rb.resval.rlong = value;
  return rb;
}

resbuf real_rb(double value, short type = RTREAL) {
  resbuf rb{};
  rb.restype = type;
  rb.resval.rreal = value;
  return rb;
}

resbuf point_rb(short type, double x, double y, double z) {
  resbuf rb{};
  rb.restype = type;
  rb.resval.rpoint[0] = x;
  rb.resval.rpoint[1] = y;
  rb.resval.rpoint[2] = z;
  return rb;
}

resbuf string_rb(const char* text) {
  resbuf rb{};
  rb.restype = RTSTR;
  rb.resval.rstring = const_cast<char*>(text);
  return rb;
}

std::optional<int> get_short(const char* name) {
  resbuf rb{};
  if (acedGetVar(name, &rb) != RTNORM || rb.restype != RTSHORT) return std::nullopt;
  return rb.resval.rint;
}

std::optional<double> get_real(const char* name) {
  resbuf rb{};
  if (acedGetVar(name, &rb) != RTNORM || rb.restype != RTREAL) return std::nullopt;
  return rb.resval.rreal;
}

// The string value, freed as a caller must.
std::optional<std::string> get_string(const char* name) {
  resbuf rb{};
  if (acedGetVar(name, &rb) != RTNORM || rb.restype != RTSTR) return std::nullopt;
  std::string text = rb.resval.rstring;
  acutDelString(rb.resval.rstring);
  return text;
}

class SystemVariables : public ::testing::Test {
 protected:
  void SetUp() override { standin::setCurrentDatabase(&m_first); }
  void TearDown() override {
    standin::setCurrentDatabase(nullptr);
    standin::resetSessionVariables();
    standin::setHostProfile({});
  }

  AcDbDatabase m_first;
  AcDbDatabase m_second;
};

TEST_F(SystemVariables, IntegersReadAsShortsWithTheirInitialValues) {
  struct Row {
    const char* name;
    int expected;
  };
  static constexpr Row kRows[] = {
      {"LUNITS", 2},    {"LUPREC", 4},    {"AUNITS", 0},    {"AUPREC", 0},     {"ANGDIR", 0},
      {"DIMZIN", 0},    {"UNITMODE", 0},  {"PDMODE", 0},    {"SORTENTS", 96},  {"PSTYLEMODE", 1},
      {"PICKBOX", 3},   {"PICKSTYLE", 1}, {"PICKFIRST", 1}, {"GRIPS", 1},      {"HIGHLIGHT", 1},
      {"CMDECHO", 1},   {"MEASUREMENT", 0}, {"INSUNITS", 0}, {"USERI1", 0},    {"USERI5", 0},
      {"LWDISPLAY", 0},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(get_short(row.name), row.expected);
  }
}

TEST_F(SystemVariables, EachKindComesBackWithItsType) {
  struct Row {
    const char* name;
    short restype;
    double x, y, z;  // the value of reals (x) and points
  };
  static constexpr Row kRows[] = {
      {"ANGBASE", RTREAL, 0, 0, 0},
      {"PDSIZE", RTREAL, 0, 0, 0},
      {"LTSCALE", RTREAL, 1, 0, 0},
      {"TEXTSIZE", RTREAL, 0.2, 0, 0},
      {"USERR3", RTREAL, 0, 0, 0},
      {"EXTMIN", RT3DPOINT, 1e20, 1e20, 1e20},
      {"EXTMAX", RT3DPOINT, -1e20, -1e20, -1e20},
      {"UCSORG", RT3DPOINT, 0, 0, 0},
      {"UCSXDIR", RT3DPOINT, 1, 0, 0},
      {"UCSYDIR", RT3DPOINT, 0, 1, 0},
      {"INSBASE", RT3DPOINT, 0, 0, 0},
      {"LIMMIN", RTPOINT, 0, 0, 0},
      {"LIMMAX", RTPOINT, 12, 9, 0},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    resbuf rb{};
    ASSERT_EQ(acedGetVar(row.name, &rb), RTNORM);
    EXPECT_EQ(rb.restype, row.restype);
    if (row.restype == RTREAL) {
      EXPECT_EQ(rb.resval.rreal, row.x);
    } else {
      EXPECT_EQ(rb.resval.rpoint[0], row.x);
      EXPECT_EQ(rb.resval.rpoint[1], row.y);
      EXPECT_EQ(rb.resval.rpoint[2], row.z);
    }
  }
}

TEST_F(SystemVariables, ReadLeavesTheChainLinkAlone) {
  resbuf next{};
  resbuf rb{};
  rb.rbnext = &next;
  ASSERT_EQ(acedGetVar("LUNITS", &rb), RTNORM);
  EXPECT_EQ(rb.rbnext, &next);
  EXPECT_EQ(rb.restype, RTSHORT);
  EXPECT_EQ(rb.resval.rint, 2);
}

TEST_F(SystemVariables, HostStringsComeFromTheProfileAsCallerOwnedCopies) {
  struct Row {
    const char* name;
    standin::HostProfile profile;
    const char* variable;
    const char* expected;
  };
  static constexpr Row kRows[] = {
      {"product", {standin::HostVersion::k2006, standin::HostProduct::kAutoCAD}, "PRODUCT", "AutoCAD"},
      {"LT product", {standin::HostVersion::k2004, standin::HostProduct::kAutoCADLT}, "PRODUCT", "AutoCAD LT"},
      {"release 2000", {standin::HostVersion::k2000, standin::HostProduct::kAutoCAD}, "ACADVER", "15.0"},
      {"release 2002", {standin::HostVersion::k2002, standin::HostProduct::kAutoCAD}, "ACADVER", "15.06"},
      {"release 2006", {standin::HostVersion::k2006, standin::HostProduct::kAutoCAD}, "ACADVER",
       "16.2s (LMS Tech)"},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    standin::setHostProfile(row.profile);
    EXPECT_EQ(get_string(row.variable), row.expected);
  }
  const std::optional<std::string> build = get_string("_VERNUM");
  ASSERT_TRUE(build.has_value());
  EXPECT_FALSE(build->empty());

  // Two reads give two heap strings; changing one leaves the variable.
  resbuf first{};
  resbuf second{};
  ASSERT_EQ(acedGetVar("PRODUCT", &first), RTNORM);
  ASSERT_EQ(acedGetVar("PRODUCT", &second), RTNORM);
  EXPECT_NE(first.resval.rstring, second.resval.rstring);
  first.resval.rstring[0] = 'X';
  EXPECT_STREQ(second.resval.rstring, "AutoCAD");
  acutDelString(first.resval.rstring);
  acutDelString(second.resval.rstring);
}

TEST_F(SystemVariables, NamesAreCaseInsensitive) {
  static constexpr const char* kNames[] = {"lunits", "LuNiTs", "LUNITS"};
  for (const char* name : kNames) {
    SCOPED_TRACE(name);
    EXPECT_EQ(get_short(name), 2);
  }
  EXPECT_TRUE(get_string("_vernum").has_value());
  const resbuf four = short_rb(4);
  EXPECT_EQ(acedSetVar("luNITS", &four), RTNORM);
  EXPECT_EQ(get_short("LUNITS"), 4);
}

TEST_F(SystemVariables, UnknownNamesFailAndTouchNothing) {
  static constexpr const char* kNames[] = {"NOSUCHVAR", "VERNUM", "", " LUNITS", "LUNITS ", "LUNIT", "LUNITSX"};
  const resbuf value = short_rb(3);
  for (const char* name : kNames) {
    SCOPED_TRACE(name);
    SentinelRb result;
    EXPECT_EQ(acedGetVar(name, &result.rb), RTERROR);
    EXPECT_TRUE(result.untouched());
    EXPECT_EQ(acedSetVar(name, &value), RTERROR);
  }
  SentinelRb result;
  EXPECT_EQ(acedGetVar(nullptr, &result.rb), RTERROR);
  EXPECT_TRUE(result.untouched());
  EXPECT_EQ(acedGetVar("LUNITS", nullptr), RTERROR);
  EXPECT_EQ(acedSetVar(nullptr, &value), RTERROR);
  EXPECT_EQ(acedSetVar("LUNITS", nullptr), RTERROR);
  EXPECT_EQ(get_short("LUNITS"), 2);
}

TEST_F(SystemVariables, ReadOnlyVariablesRefuseWrites) {
  struct Row {
    const char* name;
    resbuf value;
  };
  const Row kRows[] = {
      {"EXTMIN", point_rb(RT3DPOINT, 1, 2, 3)},  {"EXTMAX", point_rb(RT3DPOINT, 1, 2, 3)},
      {"UCSORG", point_rb(RT3DPOINT, 1, 2, 3)},  {"UCSXDIR", point_rb(RT3DPOINT, 0, 1, 0)},
      {"UCSYDIR", point_rb(RT3DPOINT, 1, 0, 0)}, {"PSTYLEMODE", short_rb(0)},
      {"PRODUCT", string_rb("Other")},           {"ACADVER", string_rb("99.0")},
      {"_VERNUM", string_rb("x")},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    resbuf before{};
    ASSERT_EQ(acedGetVar(row.name, &before), RTNORM);
    EXPECT_EQ(acedSetVar(row.name, &row.value), RTERROR);
    resbuf after{};
    ASSERT_EQ(acedGetVar(row.name, &after), RTNORM);
    if (before.restype == RTSTR) {
      EXPECT_STREQ(after.resval.rstring, before.resval.rstring);
      acutDelString(before.resval.rstring);
      acutDelString(after.resval.rstring);
    } else {
      EXPECT_TRUE(same_bytes(before, after));
    }
  }
}

TEST_F(SystemVariables, RangeRefusalLeavesTheValue) {
  struct Row {
    const char* name;
    int low;
    int high;
  };
  static constexpr Row kRows[] = {
      {"LUNITS", 1, 5},      {"LUPREC", 0, 8},    {"AUNITS", 0, 4},      {"AUPREC", 0, 8},
      {"ANGDIR", 0, 1},      {"DIMZIN", 0, 15},   {"UNITMODE", 0, 1},    {"SORTENTS", 0, 127},
      {"MEASUREMENT", 0, 1}, {"INSUNITS", 0, 20}, {"PICKBOX", 0, 50},    {"PICKSTYLE", 0, 3},
      {"PICKFIRST", 0, 1},   {"HIGHLIGHT", 0, 1}, {"CMDECHO", 0, 1},
      {"GRIPS", 0, 1},  // Assumed: GRIPS 2 belongs to later releases.
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    const char* name = row.name;
    const resbuf low = short_rb(row.low);
    const resbuf high = short_rb(row.high);
    const resbuf below = short_rb(row.low - 1);
    const resbuf above = short_rb(row.high + 1);
    EXPECT_EQ(acedSetVar(name, &low), RTNORM);
    EXPECT_EQ(get_short(name), row.low);
    EXPECT_EQ(acedSetVar(name, &high), RTNORM);
    EXPECT_EQ(get_short(name), row.high);
    EXPECT_EQ(acedSetVar(name, &below), RTERROR);
    EXPECT_EQ(acedSetVar(name, &above), RTERROR);
    EXPECT_EQ(get_short(name), row.high);
  }
}

TEST_F(SystemVariables, IntegerVariablesCheckTheType) {
  struct Row {
    const char* name;
    resbuf value;
    int status;
    int after;
  };
  const Row kRows[] = {
      {"short", short_rb(3), RTNORM, 3},
      {"long within range", long_rb(4), RTNORM, 4},
      // 65539 would read as 3 if cut to 16 bits.
      {"long beyond 16 bits", long_rb(65539), RTERROR, 2},
      {"long below 16 bits", long_rb(-32769), RTERROR, 2},
      {"real", real_rb(3.0), RTERROR, 2},
      {"string", string_rb("3"), RTERROR, 2},
      {"point", point_rb(RTPOINT, 3, 0, 0), RTERROR, 2},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    const resbuf reset = short_rb(2);
    ASSERT_EQ(acedSetVar("LUNITS", &reset), RTNORM);
    EXPECT_EQ(acedSetVar("LUNITS", &row.value), row.status);
    EXPECT_EQ(get_short("LUNITS"), row.after);
  }
  // Slot variables and session variables take the same types.
  const resbuf longValue = long_rb(-12);
  EXPECT_EQ(acedSetVar("USERI2", &longValue), RTNORM);
  EXPECT_EQ(get_short("USERI2"), -12);
  const resbuf realValue = real_rb(1.0);
  EXPECT_EQ(acedSetVar("PICKBOX", &realValue), RTERROR);
  EXPECT_EQ(get_short("PICKBOX"), 3);
  const resbuf pdmode = short_rb(35);
  EXPECT_EQ(acedSetVar("PDMODE", &pdmode), RTNORM);
  const resbuf badPdmode = short_rb(5);
  EXPECT_EQ(acedSetVar("PDMODE", &badPdmode), RTERROR);
  EXPECT_EQ(get_short("PDMODE"), 35);
}

TEST_F(SystemVariables, RealVariablesCheckTheTypeAndValue) {
  struct Row {
    const char* name;
    const char* variable;
    resbuf value;
    int status;
    double after;
  };
  const Row kRows[] = {
      {"real", "ANGBASE", real_rb(0.5), RTNORM, 0.5},
      {"angle", "ANGBASE", real_rb(0.25, RTANG), RTNORM, 0.25},
      // Assumed: an integer widens, as (setvar "LTSCALE" 2) does.
      {"Assumed short widens", "LTSCALE", short_rb(2), RTNORM, 2.0},
      {"Assumed long widens", "USERR1", long_rb(100000), RTNORM, 100000.0},
      {"string", "ANGBASE", string_rb("0.5"), RTERROR, 0.0},
      {"point", "PDSIZE", point_rb(RT3DPOINT, 1, 2, 3), RTERROR, 0.0},
      {"not a number", "ANGBASE", real_rb(std::numeric_limits<double>::quiet_NaN()), RTERROR, 0.0},
      {"infinite", "USERR2", real_rb(std::numeric_limits<double>::infinity()), RTERROR, 0.0},
      {"zero scale", "LTSCALE", real_rb(0.0), RTERROR, 1.0},
      {"negative height", "TEXTSIZE", real_rb(-1.0), RTERROR, 0.2},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    AcDbDatabase fresh;
    standin::setCurrentDatabase(&fresh);
    EXPECT_EQ(acedSetVar(row.variable, &row.value), row.status);
    EXPECT_EQ(get_real(row.variable), row.after);
  }
}

TEST_F(SystemVariables, PointVariablesTakeTwoOrThreeCoordinates) {
  const resbuf full = point_rb(RT3DPOINT, 1, 2, 3);
  ASSERT_EQ(acedSetVar("INSBASE", &full), RTNORM);
  resbuf rb{};
  ASSERT_EQ(acedGetVar("INSBASE", &rb), RTNORM);
  EXPECT_EQ(rb.restype, RT3DPOINT);
  EXPECT_EQ(rb.resval.rpoint[2], 3.0);

  // Assumed: a 2D point sets Z to 0, and a 2D variable drops Z.
  const resbuf flat = point_rb(RTPOINT, 4, 5, 99);
  ASSERT_EQ(acedSetVar("INSBASE", &flat), RTNORM);
  ASSERT_EQ(acedGetVar("INSBASE", &rb), RTNORM);
  EXPECT_EQ(rb.resval.rpoint[0], 4.0);
  EXPECT_EQ(rb.resval.rpoint[1], 5.0);
  EXPECT_EQ(rb.resval.rpoint[2], 0.0);
  ASSERT_EQ(acedSetVar("LIMMAX", &full), RTNORM);
  ASSERT_EQ(acedGetVar("LIMMAX", &rb), RTNORM);
  EXPECT_EQ(rb.restype, RTPOINT);
  EXPECT_EQ(rb.resval.rpoint[0], 1.0);
  EXPECT_EQ(rb.resval.rpoint[1], 2.0);

  const resbuf notPoint = real_rb(1.0);
  EXPECT_EQ(acedSetVar("LIMMIN", &notPoint), RTERROR);
  const resbuf badPoint = point_rb(RT3DPOINT, 0, std::numeric_limits<double>::quiet_NaN(), 0);
  EXPECT_EQ(acedSetVar("INSBASE", &badPoint), RTERROR);
  ASSERT_EQ(acedGetVar("INSBASE", &rb), RTNORM);
  EXPECT_EQ(rb.resval.rpoint[0], 4.0);
}

TEST_F(SystemVariables, SessionStringsAreCopied) {
  char text[] = "hello";
  const resbuf value = string_rb(text);
  ASSERT_EQ(acedSetVar("USERS1", &value), RTNORM);
  text[0] = 'J';
  EXPECT_EQ(get_string("USERS1"), "hello");
  EXPECT_EQ(get_string("USERS2"), "");

  const resbuf nullString = string_rb(nullptr);
  EXPECT_EQ(acedSetVar("USERS1", &nullString), RTERROR);
  const resbuf number = short_rb(1);
  EXPECT_EQ(acedSetVar("USERS1", &number), RTERROR);
  EXPECT_EQ(get_string("USERS1"), "hello");
}

TEST_F(SystemVariables, DrawingValuesDifferBetweenDrawingsSessionValuesDoNot) {
  const resbuf four = short_rb(4);
  const resbuf three = short_rb(3);
  const resbuf pickbox = short_rb(10);
  ASSERT_EQ(acedSetVar("LUNITS", &four), RTNORM);
  ASSERT_EQ(acedSetVar("PICKBOX", &pickbox), RTNORM);

  standin::setCurrentDatabase(&m_second);
  EXPECT_EQ(get_short("LUNITS"), 2);
  EXPECT_EQ(get_short("PICKBOX"), 10);
  ASSERT_EQ(acedSetVar("LUNITS", &three), RTNORM);

  standin::setCurrentDatabase(&m_first);
  EXPECT_EQ(get_short("LUNITS"), 4);
  EXPECT_EQ(m_first.variables().lunits(), 4);
  EXPECT_EQ(m_second.variables().lunits(), 3);
}

TEST_F(SystemVariables, DrawingVariablesFailWithoutACurrentDrawing) {
  standin::setCurrentDatabase(nullptr);
  static constexpr const char* kNames[] = {"LUNITS", "ANGBASE", "EXTMIN", "LIMMIN", "USERI1", "USERR1"};
  for (const char* name : kNames) {
    SCOPED_TRACE(name);
    SentinelRb result;
    EXPECT_EQ(acedGetVar(name, &result.rb), RTERROR);
    EXPECT_TRUE(result.untouched());
  }
  const resbuf three = short_rb(3);
  EXPECT_EQ(acedSetVar("LUNITS", &three), RTERROR);
  EXPECT_EQ(acedSetVar("USERI1", &three), RTERROR);
  // The session and the host answer without a drawing.
  EXPECT_EQ(acedSetVar("PICKSTYLE", &three), RTNORM);
  EXPECT_EQ(get_short("PICKSTYLE"), 3);
  EXPECT_EQ(get_string("PRODUCT"), "AutoCAD");
  standin::setCurrentDatabase(&m_first);
  EXPECT_EQ(get_short("LUNITS"), 2);
}

TEST_F(SystemVariables, ResetRestoresTheSessionDefaults) {
  const resbuf zero = short_rb(0);
  const resbuf text = string_rb("kept?");
  for (const char* name : {"PICKBOX", "PICKSTYLE", "PICKFIRST", "GRIPS", "HIGHLIGHT", "CMDECHO"})
    ASSERT_EQ(acedSetVar(name, &zero), RTNORM);
  ASSERT_EQ(acedSetVar("USERS5", &text), RTNORM);
  const resbuf four = short_rb(4);
  ASSERT_EQ(acedSetVar("LUNITS", &four), RTNORM);

  standin::resetSessionVariables();
  EXPECT_EQ(get_short("PICKBOX"), 3);
  EXPECT_EQ(get_short("PICKSTYLE"), 1);
  EXPECT_EQ(get_short("PICKFIRST"), 1);
  EXPECT_EQ(get_short("GRIPS"), 1);
  EXPECT_EQ(get_short("HIGHLIGHT"), 1);
  EXPECT_EQ(get_short("CMDECHO"), 1);
  EXPECT_EQ(get_string("USERS5"), "");
  // The drawing keeps its own values.
  EXPECT_EQ(get_short("LUNITS"), 4);
}

}  // namespace
