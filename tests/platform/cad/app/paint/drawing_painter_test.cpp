// The drawing's pixels: colours resolved through layers and block
// references, layers that hide what is on them, point symbols, hatches,
// lineweights and linetypes, text, and a part of the view painted alone.
#include "cad/app/paint/drawing_painter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cmath>
#include <functional>
#include <string>

#include "cad/db/database.h"
#include "cad/db/entities/entity.h"
#include "cad/db/entities/hatch.h"
#include "cad/support/drawing_builder.h"

namespace standin::internal {
namespace {

using standin::DrawingBuilder;

constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kYellow = 0xFFFF00;
constexpr std::uint32_t kGreen = 0x00FF00;
constexpr std::uint32_t kBlue = 0x0000FF;
constexpr std::uint32_t kWhite = 0xFFFFFF;

// A view of 100 x 100 pixels, one drawing unit a pixel: world (x, y) is
// pixel (x, 100 - y).
PaintView TestView() {
  PaintView view;
  view.centerX = 50.0;
  view.centerY = 50.0;
  view.unitsPerPixel = 1.0;
  view.width = 100;
  view.height = 100;
  return view;
}

PixelCanvas Paint(AcDbDatabase& db, RECT area = {0, 0, 100, 100}, const PaintView& view = TestView()) {
  PixelCanvas canvas(area);
  paint_drawing(db, db.modelSpaceId(), view, canvas);
  return canvas;
}

// The pixel showing world point (x, y) in the test view.
std::uint32_t At(const PixelCanvas& canvas, double x, double y) {
  const int px = static_cast<int>(x) - canvas.area().left, py = 100 - static_cast<int>(y) - canvas.area().top;
  if (px < 0 || py < 0 || px >= canvas.width() || py >= canvas.height()) return 0xDEADBEEF;
  return canvas.pixels()[static_cast<std::size_t>(py) * canvas.width() + px];
}

int CountOf(const PixelCanvas& canvas, std::uint32_t pixel) {
  int count = 0;
  for (std::uint32_t p : canvas.pixels()) count += p == pixel ? 1 : 0;
  return count;
}

std::string Hex(std::uint32_t pixel) {
  char text[16];
  std::snprintf(text, sizeof text, "%06X", pixel);
  return text;
}

// Every row draws one thing whose middle is at world (50, 50) and reads
// that pixel back.
TEST(DrawingPainter, EachEntityShowsInTheColourItsLayerAndBlocksGiveIt) {
  struct Row {
    const char* name;
    std::function<void(DrawingBuilder&)> build;
    std::uint32_t expected;
  };
  const Row rows[] = {
      {"a line on a red layer, by layer",
       [](DrawingBuilder& b) {
         b.layer("Walls", 1);
         b.with({.layer = "Walls"}).line({20, 50, 0}, {80, 50, 0});
       },
       kRed},
      {"an index colour of its own over the layer's",
       [](DrawingBuilder& b) {
         b.layer("Walls", 1);
         b.with({.layer = "Walls", .colorIndex = 3}).line({20, 50, 0}, {80, 50, 0});
       },
       kGreen},
      {"a true colour", [](DrawingBuilder& b) { b.with({.trueColor = 0x123456}).line({20, 50, 0}, {80, 50, 0}); },
       0x123456},
      {"colour 7 is white on the black background",
       [](DrawingBuilder& b) { b.with({.colorIndex = 7}).line({20, 50, 0}, {80, 50, 0}); }, kWhite},
      {"a layer with a true colour",
       [](DrawingBuilder& b) {
         b.layerTrueColor("Brass", 181, 166, 66);
         b.with({.layer = "Brass"}).circle({50, 30, 0}, 20);
       },
       0xB5A642},
      {"by block takes the reference's colour",
       [](DrawingBuilder& b) {
         const AcDbObjectId block = b.block("MARK");
         b.in(block).with({.colorIndex = 0}).line({-10, 0, 0}, {10, 0, 0});
         b.in(AcDbObjectId()).with({.colorIndex = 5}).insert(block, {50, 50, 0});
       },
       kBlue},
      {"layer 0 in a block takes the reference's layer",
       [](DrawingBuilder& b) {
         b.layer("Doors", 2);
         const AcDbObjectId block = b.block("DOOR");
         b.in(block).with({.layer = "0", .colorIndex = 256}).line({-10, 0, 0}, {10, 0, 0});
         b.in(AcDbObjectId()).with({.layer = "Doors", .colorIndex = 256}).insert(block, {50, 50, 0});
       },
       kYellow},
      {"by block through two references: the outer one's colour, both transforms",
       [](DrawingBuilder& b) {
         const AcDbObjectId inner = b.block("INNER");
         b.in(inner).with({.colorIndex = 0}).line({0, 0, 0}, {5, 0, 0});
         const AcDbObjectId outer = b.block("OUTER");
         // INNER at (10, 0) of OUTER, twice as large: the line runs 10..20.
         b.in(outer).with({.colorIndex = 0}).insert(inner, {10, 0, 0}, {2, 2, 2});
         b.in(AcDbObjectId()).with({.colorIndex = 1}).insert(outer, {35, 50, 0});
       },
       kRed},
      {"a frozen layer is not drawn",
       [](DrawingBuilder& b) {
         b.layer("Hidden", 1);
         b.layerState("Hidden", false, true, false);
         b.with({.layer = "Hidden"}).line({20, 50, 0}, {80, 50, 0});
       },
       kBlack},
      {"a layer that is off is not drawn",
       [](DrawingBuilder& b) {
         b.layer("Hidden", 1);
         b.layerState("Hidden", true, false, false);
         b.with({.layer = "Hidden"}).line({20, 50, 0}, {80, 50, 0});
       },
       kBlack},
      {"a reference on a frozen layer hides its block",
       [](DrawingBuilder& b) {
         b.layer("Hidden", 1);
         b.layerState("Hidden", false, true, false);
         b.layer("Shown", 3);
         const AcDbObjectId block = b.block("MARK");
         b.in(block).with({.layer = "Shown"}).line({-10, 0, 0}, {10, 0, 0});
         b.in(AcDbObjectId()).with({.layer = "Hidden"}).insert(block, {50, 50, 0});
       },
       kBlack},
      {"a block's own layer that is off hides that entity",
       [](DrawingBuilder& b) {
         b.layer("Off", 3);
         b.layerState("Off", true, false, false);
         const AcDbObjectId block = b.block("MARK");
         b.in(block).with({.layer = "Off"}).line({-10, 0, 0}, {10, 0, 0});
         b.in(AcDbObjectId()).insert(block, {50, 50, 0});
       },
       kBlack},
      {"... and not its neighbour on layer 0",
       [](DrawingBuilder& b) {
         b.layer("Off", 3);
         b.layerState("Off", true, false, false);
         const AcDbObjectId block = b.block("MARK");
         b.in(block).with({.layer = "Off"}).line({-20, 0, 0}, {20, 0, 0});
         b.in(block).with({.layer = "0", .colorIndex = 1}).line({0, -10, 0}, {0, 10, 0});
         b.in(AcDbObjectId()).insert(block, {50, 50, 0});
       },
       kRed},
      {"a solid hatch fills its area",
       [](DrawingBuilder& b) {
         b.with({.colorIndex = 4}).hatch("SOLID", {{{30, 30}, {70, 30}, {70, 70}, {30, 70}}});
       },
       0x00FFFF},
      {"an island of a solid hatch stays empty",
       [](DrawingBuilder& b) {
         b.with({.colorIndex = 4})
             .hatch("SOLID", {{{20, 20}, {80, 20}, {80, 80}, {20, 80}}, {{40, 40}, {60, 40}, {60, 60}, {40, 60}}});
       },
       kBlack},
      {"an image shows its frame",
       [](DrawingBuilder& b) {
         b.with({.colorIndex = 1}).image("plan.png", "", {30, 30, 0}, {1, 0, 0}, {0, 1, 0}, 40, 20);
       },
       kRed},
      {"a wide polyline covers its width",
       [](DrawingBuilder& b) {
         b.with({.colorIndex = 1}).polyline({{20, 47, 0, 8, 8}, {80, 47, 0, 8, 8}});
       },
       kRed},
      {"an old-style polyline too",
       [](DrawingBuilder& b) {
         b.with({.colorIndex = 1}).polyline2d({{20, 47, 0, 8, 8}, {80, 47, 0, 8, 8}});
       },
       kRed},
      {"a wide arc segment follows its bulge: the half circle's top",
       [](DrawingBuilder& b) {
         // From (30, 30) to (70, 30) counter-clockwise by half a turn: the
         // arc runs below the chord, through (50, 10); clockwise above,
         // through (50, 50).
         b.with({.colorIndex = 1}).polyline({{30, 30, -1, 4, 4}, {70, 30, 0, 4, 4}});
       },
       kRed},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    DrawingBuilder b;
    row.build(b);
    const PixelCanvas canvas = Paint(b.db());
    EXPECT_EQ(Hex(At(canvas, 50, 50)), Hex(row.expected));
  }
}

// PDSIZE 20 (drawing units): arms of 10 pixels, a circle of radius 10 and
// a square of side 20, all about (50, 50). Each row says which of six
// probes is lit: the centre, the right arm, the cross's arm, the upper arm,
// the circle at 45 degrees (the cross passes there too), the square's top
// side.
TEST(DrawingPainter, PointsDrawThePdmodeSymbolAtPdsize) {
  struct Row {
    const char* name;
    int pdmode;
    const char* lit;
  };
  const Row rows[] = {
      {"0: a dot", 0, "100000"},
      {"1: nothing", 1, "000000"},
      {"2: a plus", 2, "110100"},
      {"3: a cross", 3, "101010"},
      {"4: a tick upwards", 4, "100100"},
      {"33: a circle alone", 33, "000010"},
      {"66: a plus in a square", 66, "110101"},
      {"98: a plus, circle and square", 98, "110111"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    DrawingBuilder b;
    ASSERT_EQ(b.db().variables().setPdmode(static_cast<Adesk::Int16>(row.pdmode)), Acad::eOk);
    ASSERT_EQ(b.db().variables().setPdsize(20.0), Acad::eOk);
    b.with({.colorIndex = 1}).point({50, 50, 0});
    const PixelCanvas canvas = Paint(b.db());
    bool circle = false;
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy) circle = circle || At(canvas, 57 + dx, 57 + dy) == kRed;
    const bool probes[] = {At(canvas, 50, 50) == kRed, At(canvas, 57, 50) == kRed, At(canvas, 55, 55) == kRed,
                           At(canvas, 50, 57) == kRed, circle, At(canvas, 45, 60) == kRed};
    std::string lit;
    for (bool p : probes) lit += p ? '1' : '0';
    EXPECT_EQ(lit, row.lit);
  }
}

TEST(DrawingPainter, PatternHatchDrawsLinesInsideItsBoundaryOnly) {
  DrawingBuilder b;
  // ANSI31 at scale 40: lines 5 pixels apart at 45 degrees.
  const AcDbObjectId id = b.with({.colorIndex = 1}).hatch("ANSI31", {{{30, 30}, {70, 30}, {70, 70}, {30, 70}}});
  AcDbHatch* hatch = nullptr;
  ASSERT_EQ(acdbOpenObject(hatch, id, AcDb::kForWrite), Acad::eOk);
  ASSERT_EQ(hatch->setPatternScale(40.0), Acad::eOk);
  hatch->close();
  const PixelCanvas canvas = Paint(b.db());
  int inside = 0, outside = 0, insideCount = 0;
  for (int y = 1; y <= 100; ++y) {
    for (int x = 0; x < 100; ++x) {
      const bool lit = At(canvas, x, y) == kRed;
      const bool within = x > 31 && x < 69 && y > 31 && y < 69;
      const bool beyond = x < 28 || x > 72 || y < 28 || y > 72;
      if (within) {
        ++insideCount;
        inside += lit ? 1 : 0;
      }
      if (beyond) outside += lit ? 1 : 0;
    }
  }
  EXPECT_EQ(outside, 0);
  // One pixel in five along each row is a line: neither empty nor solid.
  EXPECT_GT(inside, insideCount / 8);
  EXPECT_LT(inside, insideCount / 3);
}

// The pixels a vertical line at x = 50 covers across the row y = 50.
int WidthAcross(const PixelCanvas& canvas) {
  int width = 0;
  for (int x = 30; x < 70; ++x) width += At(canvas, x, 50) == kWhite ? 1 : 0;
  return width;
}

TEST(DrawingPainter, LineweightsShowOnlyWithLwdisplay) {
  struct Row {
    const char* name;
    int lwdisplay;
    int lineWeight;
    int pixels;
  };
  const Row rows[] = {
      {"off: one pixel whatever the weight", 0, 100, 1},
      {"on, 0.25 mm: one pixel", 1, 25, 1},
      {"on, 0.50 mm: two pixels", 1, 50, 2},
      {"on, 1.00 mm: four pixels", 1, 100, 4},
      {"on, 2.11 mm: eight pixels", 1, 211, 8},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    DrawingBuilder b;
    ASSERT_EQ(b.db().variables().setLwdisplay(static_cast<Adesk::Int16>(row.lwdisplay)), Acad::eOk);
    b.with({.lineWeight = row.lineWeight}).line({50, 10, 0}, {50, 90, 0});
    EXPECT_EQ(WidthAcross(Paint(b.db())), row.pixels);
  }
}

TEST(DrawingPainter, LinetypesDashTheLineAtLtscaleAndTheEntitysScale) {
  struct Row {
    const char* name;
    double ltscale;
    double entityScale;
    int period;  // pixels of one dash and its gap; 0: continuous
  };
  const Row rows[] = {
      {"the pattern as defined", 1.0, 1.0, 15},
      {"LTSCALE doubles it", 2.0, 1.0, 30},
      {"the entity's scale on top", 2.0, 0.5, 15},
      {"too fine to see: continuous", 0.1, 1.0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    DrawingBuilder b;
    b.linetype("DASH10", "10 on, 5 off", {10.0, -5.0});
    ASSERT_EQ(b.db().variables().setLtscale(row.ltscale), Acad::eOk);
    const AcDbObjectId id = b.with({.linetype = "DASH10"}).line({0, 50, 0}, {100, 50, 0});
    AcDbEntity* line = nullptr;
    ASSERT_EQ(acdbOpenObject(line, id, AcDb::kForWrite), Acad::eOk);
    ASSERT_EQ(line->setLinetypeScale(row.entityScale), Acad::eOk);
    line->close();
    const PixelCanvas canvas = Paint(b.db());
    std::string row50;
    for (int x = 0; x < 100; ++x) row50 += At(canvas, x, 50) == kWhite ? '#' : '.';
    if (row.period == 0) {
      EXPECT_EQ(row50.find('.'), std::string::npos) << row50;
      continue;
    }
    // Dashes start at the line's start: on for two thirds of each period.
    for (int x = 0; x + row.period <= 100; x += row.period) {
      EXPECT_EQ(row50[x + 1], '#') << row50;
      EXPECT_EQ(row50[x + row.period * 2 / 3 - 2], '#') << row50;
      EXPECT_EQ(row50[x + row.period * 2 / 3 + 2], '.') << row50;
    }
  }
}

TEST(DrawingPainter, TextDrawsItsCharactersWithinItsBoxInItsStylesFace) {
  DrawingBuilder b;
  b.textStyle("Plain", 0.0, "arial.ttf");
  // Ten units high: capitals from y = 40 to 50, from x = 20 onwards.
  b.with({.colorIndex = 2}).text({20, 40, 0}, "HELLO", 10.0, "Plain");
  const PixelCanvas canvas = Paint(b.db());
  int within = 0, beyond = 0;
  for (int y = 1; y <= 100; ++y)
    for (int x = 0; x < 100; ++x) {
      if (At(canvas, x, y) == kBlack) continue;
      (x >= 19 && x <= 70 && y >= 39 && y <= 51 ? within : beyond) += 1;
    }
  EXPECT_GT(within, 60);
  EXPECT_EQ(beyond, 0);

  // The H's left stem stands at the start, full height.
  EXPECT_NE(At(canvas, 21, 45), kBlack);
  EXPECT_NE(At(canvas, 21, 49), kBlack);
}

TEST(DrawingPainter, TextTurnsWithItsRotationAndMultilineTextBreaksIntoLines) {
  struct Range {
    int minX, minY, maxX, maxY;  // world units, inclusive
    bool holds(int x, int y) const { return x >= minX && x <= maxX && y >= minY && y <= maxY; }
  };
  struct Row {
    const char* name;
    std::function<void(DrawingBuilder&)> build;
    Range lit;    // holds every lit pixel
    Range empty;  // holds none
  };
  const Row rows[] = {
      {"text turned a quarter: it runs upwards, left of its start",
       [](DrawingBuilder& b) { b.text({60, 20, 0}, "TURN", 10.0, nullptr, M_PI / 2); }, {48, 18, 62, 70}, {62, 0, 99, 100}},
      {"two paragraphs: two lines, a line spacing apart",
       [](DrawingBuilder& b) { b.mtext({20, 80, 0}, "AB\\PCD", 8.0); }, {18, 57, 45, 81}, {0, 68, 99, 71}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    DrawingBuilder b;
    row.build(b);
    const PixelCanvas canvas = Paint(b.db());
    int lit = 0, stray = 0, inEmpty = 0;
    for (int y = 1; y <= 100; ++y)
      for (int x = 0; x < 100; ++x) {
        if (At(canvas, x, y) == kBlack) continue;
        ++lit;
        if (!row.lit.holds(x, y)) ++stray;
        if (row.empty.holds(x, y)) ++inEmpty;
      }
    EXPECT_GT(lit, 40);
    EXPECT_EQ(stray, 0);
    EXPECT_EQ(inEmpty, 0);
  }
}

// A viewport in paper space shows model space through its frame, at its
// own view, and nothing of it beyond the frame.
TEST(DrawingPainter, PaperSpaceViewportsShowModelSpaceInsideTheirFrames) {
  DrawingBuilder b;
  b.with({.colorIndex = 1}).line({0, 10, 0}, {20, 10, 0});
  b.with({.colorIndex = 3}).line({10, -100, 0}, {10, 100, 0});
  // 60 x 40 paper units about (50, 50), showing model (10, 10) 20 units high.
  b.with({.colorIndex = 7}).viewport({50, 50, 0}, 60, 40, {10, 10}, 20);
  PixelCanvas canvas(RECT{0, 0, 100, 100});
  paint_drawing(b.db(), b.db().paperSpaceId(), TestView(), canvas);
  EXPECT_EQ(Hex(At(canvas, 60, 50)), Hex(kRed));    // model (15, 10)
  EXPECT_EQ(Hex(At(canvas, 50, 40)), Hex(kGreen));  // model (10, 5)
  EXPECT_EQ(Hex(At(canvas, 50, 85)), Hex(kBlack));  // beyond the frame
  EXPECT_EQ(Hex(At(canvas, 20, 60)), Hex(kWhite));  // the frame's left side
}

// Repainting a part of the view gives that part of the whole picture: the
// index finds what crosses into the part, and every shape is cut at its
// edge the same way.
TEST(DrawingPainter, APartPaintedAloneMatchesTheWholePicture) {
  DrawingBuilder b;
  ASSERT_EQ(b.db().variables().setPdmode(3), Acad::eOk);
  ASSERT_EQ(b.db().variables().setPdsize(8.0), Acad::eOk);
  b.layer("Walls", 1);
  b.with({.layer = "Walls"}).line({5, 5, 0}, {95, 80, 0});
  b.with({.colorIndex = 3}).circle({50, 50, 0}, 30);
  b.with({.colorIndex = 4}).hatch("SOLID", {{{40, 10}, {90, 10}, {65, 45}}});
  b.with({.colorIndex = 5}).point({48, 52, 0});
  b.with({.colorIndex = 6}).polyline({{10, 90, 0.5, 3, 3}, {60, 60}});
  b.with({.colorIndex = 2}).text({30, 55, 0}, "Part", 12.0);
  const PixelCanvas whole = Paint(b.db());
  const RECT part{37, 41, 71, 77};
  const PixelCanvas alone = Paint(b.db(), part);
  int differing = 0;
  for (int y = part.top; y < part.bottom; ++y)
    for (int x = part.left; x < part.right; ++x)
      differing += whole.pixels()[static_cast<std::size_t>(y) * 100 + x] !=
                           alone.pixels()[static_cast<std::size_t>(y - part.top) * alone.width() + (x - part.left)]
                       ? 1
                       : 0;
  EXPECT_EQ(differing, 0);
  EXPECT_GT(CountOf(alone, kBlack), 0);
  EXPECT_LT(CountOf(alone, kBlack), alone.width() * alone.height());
}

TEST(DrawingPainter, WhatLiesOutsideTheViewLeavesTheBackground) {
  DrawingBuilder b;
  b.with({.colorIndex = 1}).line({200, 200, 0}, {300, 300, 0});
  b.with({.colorIndex = 1}).circle({-500, 50, 0}, 100);
  const PixelCanvas canvas = Paint(b.db());
  EXPECT_EQ(CountOf(canvas, kBlack), 100 * 100);
}

}  // namespace
}  // namespace standin::internal
