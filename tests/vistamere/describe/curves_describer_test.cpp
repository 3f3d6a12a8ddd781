// The lines of points, curves, polylines, regions and 3D solids.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "describe/describe_object.h"
#include "support/describe_fixture.h"

namespace vistamere {
namespace {

constexpr double kPiValue = 3.14159265358979323846;
// The arc builder calls take angles in radians, so the rows write degrees times this factor, as in
// 350 * kDegree.
constexpr double kDegree = kPiValue / 180.0;

using Builder = standin::DrawingBuilder;

// The lambdas in the tables capture nothing, so they convert to plain function pointers and the
// tables can be constexpr. Nothing is drawn until Check calls make.
struct CurveRow {
  const char* name;
  AcDbObjectId (*make)(Builder&);
  const char* expected;  // the lines after the header
  // A row that leaves this out runs under AUNITS 0, decimal degrees. The surveyor's rows set 4.
  int aunits = 0;
};

class CurveDescribers : public test::DescribeFixture {
 protected:
  // Sets AUNITS for each row before describing, so the 4 of a surveyor's row doesn't leak into the
  // next one. The ASSERT macros return from this helper only: when a row fails, the caller's loop
  // still goes on to the next.
  void Check(const CurveRow& row) {
    SCOPED_TRACE(row.name);
    ASSERT_TRUE(drawing().SetInt("AUNITS", row.aunits));
    const AcDbObjectId id = row.make(builder());
    ASSERT_FALSE(id.isNull());
    EXPECT_EQ(ClassLines(id), row.expected);
  }
};

// The sloped row runs from (0,0,5) to (3,4,0): the root of 9 + 16 + 25 is 7.0711, and dZ is end
// minus start, so -5. A line whose ends differ in height shows deltas instead of an angle; a level
// one shows its elevation only when that isn't 0.
constexpr CurveRow kLineRows[] = {
    {"horizontal line: length and angle",
     [](Builder& b) { return b.line({0, 0, 0}, {10, 10, 0}); }, "Length: 14.1421  Angle: 45"},
    {"surveyor's units: a bearing",
     [](Builder& b) { return b.line({0, 0, 0}, {10, 10, 0}); }, "Length: 14.1421  Bearing: N 45d E", 4},
    {"pointing west: angle pi",
     [](Builder& b) { return b.line({0, 0, 0}, {-5, 0, 0}); }, "Length: 5.0000  Angle: 180"},
    {"pointing south: a negative angle shown in [0, 360)",
     [](Builder& b) { return b.line({0, 0, 0}, {0, -5, 0}); }, "Length: 5.0000  Angle: 270"},
    {"zero length: angle 0",
     [](Builder& b) { return b.line({1, 1, 0}, {1, 1, 0}); }, "Length: 0.0000  Angle: 0"},
    {"sloped line: the three deltas",
     [](Builder& b) { return b.line({0, 0, 5}, {3, 4, 0}); },
     "Length: 7.0711  dX: 3.0000  dY: 4.0000  dZ: -5.0000"},
    {"raised horizontal line: the curve's elevation, then the angle",
     [](Builder& b) { return b.line({0, 0, 2}, {10, 0, 2}); }, "Length: 10.0000  Elev: 2.0000  Angle: 0"},
};

TEST_F(CurveDescribers, LinesShowLengthAndAngleOrDeltas) {
  for (const CurveRow& row : kLineRows) Check(row);
}

// With radius 2 the circumference and the area are both 12.5664, so the radius 1 rows are the ones
// that would catch the two being swapped. The arc from 350 to 10 degrees must sweep 20, not -340:
// 20 degrees in radians is 0.3491, which at radius 1 is also its length.
constexpr CurveRow kArcRows[] = {
    {"circle: circumference, area (closed) and diameter",
     [](Builder& b) { return b.circle({0, 0, 0}, 2); }, "Length: 12.5664  Area: 12.5664  Diameter: 4.0000"},
    {"raised circle: elevation from its plane",
     [](Builder& b) { return b.circle({0, 0, 3}, 1); },
     "Length: 6.2832  Area: 3.1416  Elev: 3.0000  Diameter: 2.0000"},
    {"tilted circle: no elevation",
     [](Builder& b) { return b.circle({0, 0, 3}, 1, AcGeVector3d(1, 0, 0)); },
     "Length: 6.2832  Area: 3.1416  Diameter: 2.0000"},
    {"arc across 0 degrees: included angle 20",
     [](Builder& b) { return b.arc({0, 0, 0}, 1, 350 * kDegree, 10 * kDegree); },
     "Length: 0.3491  Radius: 1.0000  Inc. Angle: 20"},
    {"arc under surveyor's units: degrees, never a bearing",
     [](Builder& b) { return b.arc({0, 0, 0}, 1, 350 * kDegree, 10 * kDegree); },
     "Length: 0.3491  Radius: 1.0000  Inc. Angle: 20d", 4},
    {"half circle: an open arc shows no area",
     [](Builder& b) { return b.arc({0, 0, 0}, 2, 0, kPiValue); },
     "Length: 6.2832  Radius: 2.0000  Inc. Angle: 180"},
};

TEST_F(CurveDescribers, CirclesAndArcs) {
  for (const CurveRow& row : kArcRows) Check(row);
}

// The arc is the one from kArcRows and must give the same text. With the base at 90 degrees, a
// formatter that measures from it would turn 20 into -70, shown as 290, unless the base is added
// first.
TEST_F(CurveDescribers, IncludedAngleDoesNotDependOnAngleBase) {
  ASSERT_TRUE(drawing().SetReal("ANGBASE", 90 * kDegree));
  const AcDbObjectId arc = builder().arc({0, 0, 0}, 1, 350 * kDegree, 10 * kDegree);
  EXPECT_EQ(ClassLines(arc), "Length: 0.3491  Radius: 1.0000  Inc. Angle: 20");
}

// A closed polyline has as many segments as vertices, an open one has one less, and none at all
// gives 0. In the five-number vertices the last two are the start and end width. In the differing
// 2D row only the end width of the last vertex differs. That vertex starts no segment of the open
// polyline, yet the result is still "Variable width".
constexpr CurveRow kPolylineRows[] = {
    {"closed lightweight polyline",
     [](Builder& b) { return b.polyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true); },
     "Length: 40.0000  Area: 100.0000  Closed, 4 Segments"},
    {"open lightweight polyline of one segment",
     [](Builder& b) { return b.polyline({{0, 0}, {5, 0}}); }, "Length: 5.0000  Open, 1 Segment"},
    {"constant width",
     [](Builder& b) { return b.polyline({{0, 0}, {5, 0}, {5, 5}}, false, 0.5); },
     "Length: 10.0000  Open, 2 Segments  Constant width (0.5000)"},
    {"widths that differ",
     [](Builder& b) { return b.polyline({{0, 0, 0, 0, 1}, {5, 0}}); },
     "Length: 5.0000  Open, 1 Segment  Variable width"},
    {"elevation",
     [](Builder& b) { return b.polyline({{0, 0}, {4, 0}, {4, 3}}, true, 0.0, 2.5); },
     "Length: 12.0000  Area: 6.0000  Elev: 2.5000  Closed, 3 Segments"},
    {"a closed curve of area 1e-9 shows no area",
     [](Builder& b) {
       // The side is about 0.0000316, so the four sides add up to 0.000126 and print as 0.0001,
       // while the area is about 1e-9 and is left out.
       const double side = std::sqrt(1e-9);
       return b.polyline({{0, 0}, {side, 0}, {side, side}, {0, side}}, true);
     },
     "Length: 0.0001  Closed, 4 Segments"},
    {"no vertices: no segments rather than minus one",
     [](Builder& b) { return b.polyline({}); }, "Length: 0.0000  Open, 0 Segments"},
    {"simple 2D polyline",
     [](Builder& b) { return b.polyline2d({{0, 0}, {10, 0}, {10, 10}}, true); },
     "Length: 34.1421  Area: 50.0000  Closed, 3 Segments"},
    {"2D polyline with constant width",
     [](Builder& b) { return b.polyline2d({{0, 0, 0, 0.25, 0.25}, {10, 0, 0, 0.25, 0.25}}); },
     "Length: 10.0000  Open, 1 Segment  Constant width (0.2500)"},
    {"2D polyline whose widths differ",
     [](Builder& b) { return b.polyline2d({{0, 0, 0, 0.25, 0.25}, {10, 0, 0, 0.25, 0.5}}); },
     "Length: 10.0000  Open, 1 Segment  Variable width"},
    {"curve-fit 2D polyline",
     [](Builder& b) { return b.polyline2d({{0, 0}, {10, 0}}, false, AcDb::k2dFitCurvePoly); },
     "Length: 10.0000  Open, 1 Segment (Curve Fit)"},
};

TEST_F(CurveDescribers, PolylinesShowStateSegmentsAndWidth) {
  for (const CurveRow& row : kPolylineRows) Check(row);
}

TEST_F(CurveDescribers, SplineTypesOf2dPolylines) {
  // The fit type follows the segment count whatever the vertices are.
  const struct {
    const char* name;
    AcDb::Poly2dType type;
    // The leading blank is part of the check: the fit type must follow the segment count after a
    // blank.
    const char* suffix;
  } rows[] = {
      {"quadratic", AcDb::k2dQuadSplinePoly, " (Quad Spline)"},
      {"cubic", AcDb::k2dCubicSplinePoly, " (Cubic Spline)"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string lines = ClassLines(builder().polyline2d({{0, 0}, {10, 0}, {10, 10}}, false, row.type));
    // Only the end is compared, so the row doesn't fix the length or the segment count.
    EXPECT_TRUE(lines.ends_with(row.suffix)) << lines;
  }
}

TEST_F(CurveDescribers, VerticesThatCannotBeOpenedAreCountedAndSkipped) {
  // The widths tell the two rules apart. If the first vertex were read, 9 against 0.25 would give
  // "Variable width"; if it weren't counted, there would be 1 segment instead of 2.
  const AcDbObjectId id = builder().polyline2d(
      {{0, 0, 0, 9, 9}, {10, 0, 0, 0.25, 0.25}, {10, 10, 0, 0.25, 0.25}});
  AcDb2dPolyline* polyline = nullptr;
  ASSERT_EQ(acdbOpenObject(polyline, id, AcDb::kForRead), Acad::eOk);
  AcDbObjectIterator* vertices = polyline->vertexIterator();
  // The iterator was taken while the polyline was open and is used after this close. Closing here
  // leaves the polyline free for ClassLines to open.
  polyline->close();
  ASSERT_NE(vertices, nullptr);
  vertices->start();
  // The first vertex, the only one of another width, is open for write.
  AcDb2dVertex* first = nullptr;
  // An object open for write can't be opened again for read, which is what makes this vertex
  // unreadable to the describer.
  ASSERT_EQ(acdbOpenObject(first, vertices->objectId(), AcDb::kForWrite), Acad::eOk);
  // The iterator belongs to the caller and isn't needed once the first vertex's id has been read.
  delete vertices;
  const std::string lines = ClassLines(id);
  // The close has to come after ClassLines, or the vertex could be opened there and the test would
  // prove nothing. It comes before the check so that the vertex isn't left open.
  first->close();
  EXPECT_TRUE(lines.ends_with("Open, 2 Segments  Constant width (0.2500)")) << lines;
}

// A curve class of the architectural add-on, as far as the curve lines go.
class ArchitecturalCurve : public AcDbLine {
 public:
  using AcDbLine::AcDbLine;
  // Looks the class up before registering it, because the class registry is shared by the process
  // and the name may already be there. The static local runs this once. Naming AcDbLine as the
  // parent makes the class a kind of line.
  static AcRxClass* Class() {
    static AcRxClass* cls = [] {
      AcRxClass* existing = ClassNamed("AecDbTestCurve");
      return existing != nullptr ? existing : newAcRxClass("AecDbTestCurve", "AcDbLine", 0, nullptr, "AECTESTCURVE");
    }();
    return cls;
  }
  // Without this override the object would report itself as a plain AcDbLine, and its length of 1
  // would be treated like the ordinary row's.
  AcRxClass* isA() const override { return Class(); }
};

// The second and third rows are controls: length 2 on the architectural class and length 1 on a
// plain line both show the length, so it takes both conditions together to hide it.
TEST_F(CurveDescribers, ArchitecturalCurvesOfLengthOneShowNoLength) {
  // Calling Class() here registers the class before the first object of it is made.
  ASSERT_NE(ArchitecturalCurve::Class(), nullptr);
  const struct {
    const char* name;
    AcDbEntity* entity;
    const char* expected;
  } rows[] = {
      {"architectural, length 1", new ArchitecturalCurve({0, 0, 0}, {1, 0, 0}), "Angle: 0"},
      {"architectural, length 2", new ArchitecturalCurve({0, 0, 0}, {2, 0, 0}), "Length: 2.0000  Angle: 0"},
      {"ordinary, length 1", new AcDbLine({0, 0, 0}, {1, 0, 0}), "Length: 1.0000  Angle: 0"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ClassLines(builder().add(row.entity)), row.expected);
  }
}

TEST_F(CurveDescribers, PointsShowTheirElevationInPlanOnly) {
  const AcDbObjectId flat = builder().point({1, 2, 0});
  const AcDbObjectId raised = builder().point({1, 2, 3});
  AcDbPoint* tilted = new AcDbPoint(AcGePoint3d(1, 2, 3));
  // The normal (0,1,1) leans away from the Z axis, so the point is no longer in plan and its
  // height of 3 must not appear.
  ASSERT_EQ(tilted->setNormal(AcGeVector3d(0, 1, 1)), Acad::eOk);
  const AcDbObjectId tiltedId = builder().add(tilted);
  // The full text is compared to show that a point at height 0 adds no line after the header.
  EXPECT_EQ(Describe(flat),
            "POINT\nLayer: 0, Linetype: ByLayer, Color: ByLayer (White)\n"
            "Lineweight: ByLayer,  Plot Style: ByColor");
  EXPECT_EQ(ClassLines(raised), "Elev: 3.0000");
  EXPECT_EQ(ClassLines(tiltedId), "");
}

TEST_F(CurveDescribers, CurvesWithoutTheirOwnDescriberGetTheCurveLines) {
  // A spline and an ellipse: header, then only the lines every curve has.
  const AcDbObjectId spline = builder().spline({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
  EXPECT_EQ(Describe(spline),
            "SPLINE\nLayer: 0, Linetype: ByLayer, Color: ByLayer (White)\n"
            "Lineweight: ByLayer,  Plot Style: ByColor\nLength: 3.0000");
  // The half axes are 2 and 2 * 0.5 = 1, so the area is 2 times pi, 6.2832. Being closed, the
  // ellipse shows it, while the open spline above shows only a length.
  const AcDbObjectId ellipse = builder().ellipse({0, 0, 0}, {2, 0, 0}, 0.5);
  EXPECT_EQ(ClassLines(ellipse), "Length: 9.6884  Area: 6.2832");
}

TEST_F(CurveDescribers, RegionsShowAnyAreaAndTheirPerimeter) {
  const AcDbObjectId square = builder().region({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  EXPECT_EQ(ClassLines(square), "Area: 100.0000  Perimeter: 40.0000");
  // Unlike a curve, a region shows an area however small.
  const double side = std::sqrt(1e-9);
  // This is the same square as in the polyline row that shows no area. Here the area of 1e-9 is
  // printed, rounded to 0.0000.
  const AcDbObjectId tiny = builder().region({{0, 0}, {side, 0}, {side, side}, {0, side}});
  EXPECT_EQ(ClassLines(tiny), "Area: 0.0000  Perimeter: 0.0001");
}

TEST_F(CurveDescribers, SolidsShowVolumeAndSurfaceAreaAndGiveThePromptBack) {
  ASSERT_TRUE(drawing().SetInt("LUPREC", 2));
  const AcDbObjectId box = builder().box(10, 20, 30);
  // Clears what setting up the drawing may have printed, so the later check sees only the output
  // of ClassLines.
  standin::clearCommandLine();
  // The volume is 10 * 20 * 30 = 6000 and the surface 2 * (200 + 300 + 600) = 2200. LUPREC 2 gives
  // the two decimals.
  EXPECT_EQ(ClassLines(box), "Volume: 6000.00  Surface area: 2200.00");
  EXPECT_EQ(standin::commandLineText(), "\n\nCommand: ");
}

}  // namespace
}  // namespace vistamere
