// A new drawing's header variables and the checks of their setters.
#include "cad/db/drawing_variables.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using Point2 = DrawingVariables::Point2;
using Point3 = DrawingVariables::Point3;
using ShortGetter = Adesk::Int16 (DrawingVariables::*)() const;
using ShortSetter = Acad::ErrorStatus (DrawingVariables::*)(Adesk::Int16);
using RealGetter = double (DrawingVariables::*)() const;
using RealSetter = Acad::ErrorStatus (DrawingVariables::*)(double);

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(DrawingVariables, NewDrawingHasTheTemplateValues) {
  const DrawingVariables vars;
  struct ShortRow {
    const char* name;
    ShortGetter get;
    int expected;
  };
  static constexpr ShortRow kShorts[] = {
      {"LUNITS", &DrawingVariables::lunits, 2},         {"LUPREC", &DrawingVariables::luprec, 4},
      {"AUNITS", &DrawingVariables::aunits, 0},         {"AUPREC", &DrawingVariables::auprec, 0},
      {"ANGDIR", &DrawingVariables::angdir, 0},         {"DIMZIN", &DrawingVariables::dimzin, 0},
      {"UNITMODE", &DrawingVariables::unitmode, 0},     {"PDMODE", &DrawingVariables::pdmode, 0},
      {"SORTENTS", &DrawingVariables::sortents, 96},    {"PSTYLEMODE", &DrawingVariables::pstylemode, 1},
      {"MEASUREMENT", &DrawingVariables::measurement, 0}, {"INSUNITS", &DrawingVariables::insunits, 0},
  };
  for (const ShortRow& row : kShorts) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ((vars.*row.get)(), row.expected);
  }
  struct RealRow {
    const char* name;
    RealGetter get;
    double expected;
  };
  static constexpr RealRow kReals[] = {
      {"ANGBASE", &DrawingVariables::angbase, 0.0},
      {"PDSIZE", &DrawingVariables::pdsize, 0.0},
      {"LTSCALE", &DrawingVariables::ltscale, 1.0},
      {"TEXTSIZE", &DrawingVariables::textsize, 0.2},
  };
  for (const RealRow& row : kReals) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ((vars.*row.get)(), row.expected);
  }
  // An empty drawing's extents are the inverted box.
  EXPECT_EQ(vars.extmin(), (Point3{1e20, 1e20, 1e20}));
  EXPECT_EQ(vars.extmax(), (Point3{-1e20, -1e20, -1e20}));
  EXPECT_EQ(vars.ucsorg(), (Point3{0, 0, 0}));
  EXPECT_EQ(vars.ucsxdir(), (Point3{1, 0, 0}));
  EXPECT_EQ(vars.ucsydir(), (Point3{0, 1, 0}));
  EXPECT_EQ(vars.insbase(), (Point3{0, 0, 0}));
  EXPECT_EQ(vars.limmin(), (Point2{0, 0}));
  EXPECT_EQ(vars.limmax(), (Point2{12, 9}));
  for (int slot = 1; slot <= DrawingVariables::kUserSlots; ++slot) {
    EXPECT_EQ(vars.useri(slot), 0);
    EXPECT_EQ(vars.userr(slot), 0.0);
  }
}

TEST(DrawingVariables, IntegerSettersRefuseValuesOutsideTheRange) {
  struct Row {
    const char* name;
    ShortGetter get;
    ShortSetter set;
    int low;
    int high;
  };
  static constexpr Row kRows[] = {
      {"LUNITS", &DrawingVariables::lunits, &DrawingVariables::setLunits, 1, 5},
      {"LUPREC", &DrawingVariables::luprec, &DrawingVariables::setLuprec, 0, 8},
      {"AUNITS", &DrawingVariables::aunits, &DrawingVariables::setAunits, 0, 4},
      {"AUPREC", &DrawingVariables::auprec, &DrawingVariables::setAuprec, 0, 8},
      {"ANGDIR", &DrawingVariables::angdir, &DrawingVariables::setAngdir, 0, 1},
      {"DIMZIN", &DrawingVariables::dimzin, &DrawingVariables::setDimzin, 0, 15},
      {"UNITMODE", &DrawingVariables::unitmode, &DrawingVariables::setUnitmode, 0, 1},
      {"SORTENTS", &DrawingVariables::sortents, &DrawingVariables::setSortents, 0, 127},
      {"PSTYLEMODE", &DrawingVariables::pstylemode, &DrawingVariables::setPstylemode, 0, 1},
      {"MEASUREMENT", &DrawingVariables::measurement, &DrawingVariables::setMeasurement, 0, 1},
      {"INSUNITS", &DrawingVariables::insunits, &DrawingVariables::setInsunits, 0, 20},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    DrawingVariables vars;
    EXPECT_EQ((vars.*row.set)(static_cast<Adesk::Int16>(row.low)), Acad::eOk);
    EXPECT_EQ((vars.*row.get)(), row.low);
    EXPECT_EQ((vars.*row.set)(static_cast<Adesk::Int16>(row.high)), Acad::eOk);
    EXPECT_EQ((vars.*row.get)(), row.high);
    EXPECT_EQ((vars.*row.set)(static_cast<Adesk::Int16>(row.low - 1)), Acad::eOutOfRange);
    EXPECT_EQ((vars.*row.set)(static_cast<Adesk::Int16>(row.high + 1)), Acad::eOutOfRange);
    EXPECT_EQ((vars.*row.get)(), row.high);
  }
}

TEST(DrawingVariables, PdmodeTakesAShapeWithOptionalFrames) {
  struct Row {
    const char* name;
    int value;
    bool accepted;
  };
  static constexpr Row kRows[] = {
      {"dot", 0, true},           {"tick", 4, true},           {"past the shapes", 5, false},
      {"circle", 32, true},       {"circle with tick", 36, true}, {"circle past the shapes", 37, false},
      {"square with plus", 66, true}, {"both frames", 96, true}, {"both frames with tick", 100, true},
      {"16 is no frame", 16, false}, {"128 is no frame", 128, false}, {"negative", -1, false},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    DrawingVariables vars;
    ASSERT_EQ(vars.setPdmode(3), Acad::eOk);
    const Acad::ErrorStatus es = vars.setPdmode(static_cast<Adesk::Int16>(row.value));
    EXPECT_EQ(es, row.accepted ? Acad::eOk : Acad::eOutOfRange);
    EXPECT_EQ(vars.pdmode(), row.accepted ? row.value : 3);
  }
}

TEST(DrawingVariables, RealSettersRefuseNonFiniteAndNonPositiveScales) {
  struct Row {
    const char* name;
    RealGetter get;
    RealSetter set;
    double value;
    Acad::ErrorStatus expected;
  };
  static constexpr Row kRows[] = {
      // ANGBASE is kept as given, not reduced.
      {"ANGBASE negative", &DrawingVariables::angbase, &DrawingVariables::setAngbase, -7.5, Acad::eOk},
      {"ANGBASE not a number", &DrawingVariables::angbase, &DrawingVariables::setAngbase, kNaN,
       Acad::eInvalidInput},
      {"PDSIZE negative percentage", &DrawingVariables::pdsize, &DrawingVariables::setPdsize, -5.0, Acad::eOk},
      {"PDSIZE infinite", &DrawingVariables::pdsize, &DrawingVariables::setPdsize, kInf, Acad::eInvalidInput},
      {"LTSCALE small", &DrawingVariables::ltscale, &DrawingVariables::setLtscale, 1e-6, Acad::eOk},
      {"LTSCALE zero", &DrawingVariables::ltscale, &DrawingVariables::setLtscale, 0.0, Acad::eOutOfRange},
      {"LTSCALE negative", &DrawingVariables::ltscale, &DrawingVariables::setLtscale, -1.0, Acad::eOutOfRange},
      {"TEXTSIZE zero", &DrawingVariables::textsize, &DrawingVariables::setTextsize, 0.0, Acad::eOutOfRange},
      {"TEXTSIZE not a number", &DrawingVariables::textsize, &DrawingVariables::setTextsize, kNaN,
       Acad::eInvalidInput},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    DrawingVariables vars;
    const double before = (vars.*row.get)();
    EXPECT_EQ((vars.*row.set)(row.value), row.expected);
    EXPECT_EQ((vars.*row.get)(), row.expected == Acad::eOk ? row.value : before);
  }
}

TEST(DrawingVariables, PointSettersRefuseNonFiniteCoordinates) {
  DrawingVariables vars;
  EXPECT_EQ(vars.setExtmin({1, 2, 3}), Acad::eOk);
  EXPECT_EQ(vars.extmin(), (Point3{1, 2, 3}));
  EXPECT_EQ(vars.setExtmin({1, kNaN, 3}), Acad::eInvalidInput);
  EXPECT_EQ(vars.extmin(), (Point3{1, 2, 3}));
  EXPECT_EQ(vars.setLimmax({kInf, 0}), Acad::eInvalidInput);
  EXPECT_EQ(vars.limmax(), (Point2{12, 9}));
  EXPECT_EQ(vars.setUcsxdir({0, 0, kInf}), Acad::eInvalidInput);
  EXPECT_EQ(vars.ucsxdir(), (Point3{1, 0, 0}));
}

TEST(DrawingVariables, UserSlotsAreOneToFive) {
  DrawingVariables vars;
  EXPECT_EQ(vars.setUseri(1, 11), Acad::eOk);
  EXPECT_EQ(vars.setUseri(5, -5), Acad::eOk);
  EXPECT_EQ(vars.setUserr(5, 2.5), Acad::eOk);
  EXPECT_EQ(vars.setUseri(0, 7), Acad::eInvalidIndex);
  EXPECT_EQ(vars.setUseri(6, 7), Acad::eInvalidIndex);
  EXPECT_EQ(vars.setUserr(6, 7.0), Acad::eInvalidIndex);
  EXPECT_EQ(vars.setUserr(2, kNaN), Acad::eInvalidInput);
  EXPECT_EQ(vars.useri(1), 11);
  EXPECT_EQ(vars.useri(2), 0);
  EXPECT_EQ(vars.useri(5), -5);
  EXPECT_EQ(vars.useri(0), 0);
  EXPECT_EQ(vars.useri(6), 0);
  EXPECT_EQ(vars.userr(5), 2.5);
  EXPECT_EQ(vars.userr(2), 0.0);
}

}  // namespace
